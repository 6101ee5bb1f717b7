// zestra-cli create-db: a new, empty recipe database.

#include "cli/CommandTable.h"
#include "core/Settings.h"
#include "store/CurrentDatabase.h"
#include "store/RecipeDatabase.h"

#include <QFileInfo>

namespace cli {
namespace {

// Each check ends the command before anything is created: a missing path answers 2, a reserved
// name or an existing file 1.
int runCreateDb(const Args& args, core::Settings& settings)
{
    const QString given = args.positional.value(0);
    if (given.isEmpty()) {
        err() << "create-db needs the path of the new database\n";
        return 2;
    }
    // The final path is settled first, because the checks below must judge the file that would
    // really be created: `soup` may be free while `soup.mdb` exists.
    const QString path = store::forceMdbExtension(QFileInfo(given).absoluteFilePath());
    if (store::isReservedDatabaseName(path, settings.value(core::keys::Install))) {
        err() << store::reservedNameText(path).trimmed() << "\n";
        return 1;
    }
    // An existing file is never passed on to createRecipeDatabase.
    if (QFileInfo::exists(path)) {
        err() << path << " already exists; nothing created.\n";
        return 1;
    }
    // Without --pda the stored PDA setting decides; both go through the same conversion.
    const core::HandheldKind kind = core::handheldKindFromSetting(
        args.option(QStringLiteral("pda"), settings.value(core::keys::PDA)));
    // The optional carries the text of a failure, so an empty one means that the database was
    // created.
    const std::optional<QString> failure =
        store::createRecipeDatabase(path, kind, settings.value(core::keys::RecipePassword),
                                    settings.value(core::keys::Install));
    if (failure) {
        err() << *failure << "\n";
        return 1;
    }
    out() << "created " << path << "\n";
    return 0;
}

const Registration registered{{
    .name = QStringLiteral("create-db"),
    .summary = QStringLiteral("Creates an empty recipe database"),
    .forms = {QStringLiteral("PATH [--pda 1|2|3]")},
    .options = {{QStringLiteral("pda"), QStringLiteral("1|2|3"),
                 QStringLiteral("the handheld whose layout it gets (default: the PDA setting)")}},
    .positionals = {{QStringLiteral("PATH"),
                     QStringLiteral("the new database; its extension becomes .mdb"),
                     {}}},
    .run = runCreateDb,
}};

} // namespace
} // namespace cli
