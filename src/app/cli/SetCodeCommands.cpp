// zestra-cli set-category and set-style: file the marked recipes under a
// category or style of the install folder's lists. The two commands differ
// only in the list and the column, so they share this file.

#include "browser/BatchOperations.h"
#include "cli/CommandTable.h"
#include "store/Connection.h"
#include "store/RecipeCopy.h"

namespace cli {
namespace {

// Looks a name up in the category or style list and writes its code into the matching column of
// the marked recipes. One function serves both commands: setCodeCommand binds the list kind into
// the run function, and the kind then picks the list for the lookup and the column for the write.
// The name is resolved before the database is opened, so an unknown name leaves the database
// alone.
int setCode(const Args& args, core::Settings& settings, classify::ListKind kind)
{
    const QString name = args.positional.value(0);
    if (name.isEmpty() || !args.has(QStringLiteral("marked"))) {
        err() << "give the name and --marked\n";
        return 2;
    }
    const auto state = loadState(settings);
    const QString code = state->lists.ConvertCat(name, kind);
    if (code.isEmpty()) {
        err() << name << " is not in the list\n";
        return 1;
    }
    store::Connection db = openDatabase(args, settings);
    const QList<qint64> rows = store::markedRecipeRows(db);
    ProgressLines lines;
    // The rows are first written together; if a recipe refuses, they are written one by one and
    // the refusing ones come back here. An error of the whole file is thrown instead, with nothing
    // committed.
    const QList<qint64> skipped = browser::setCodeOnRows(
        db, rows,
        kind == classify::ListKind::Category ? QStringLiteral("Category") : QStringLiteral("Style"),
        code, args.has(QStringLiteral("progress")) ? &lines : nullptr);
    // With 10 marked recipes of which 2 refuse, this reports 8; the exit code is still 0.
    out() << rows.size() - skipped.size() << " recipes set to " << name << " (" << code << ")\n";
    if (!skipped.isEmpty())
        err() << skipped.size() << " recipes could not be written and were skipped\n";
    return 0;
}

Command setCodeCommand(const QString& name, const QString& what, classify::ListKind kind)
{
    return {
        .name = name,
        .summary = QStringLiteral("Sets the %1 of every marked recipe").arg(what),
        .forms = {QStringLiteral("NAME --marked [--db PATH] [--progress]")},
        .options = {dbOption(), {QStringLiteral("marked"), {}, QStringLiteral("the marked recipes")},
                    progressOption()},
        .positionals = {{QStringLiteral("NAME"),
                         QStringLiteral("a %1 of the install folder's list").arg(what),
                         {}}},
        .run = [kind](const Args& args, core::Settings& settings) {
            // The kind is captured by value because this function is called long after
            // setCodeCommand has returned.
            return setCode(args, settings, kind);
        },
    };
}

const Registration category{setCodeCommand(QStringLiteral("set-category"),
                                           QStringLiteral("category"),
                                           classify::ListKind::Category)};
const Registration style{setCodeCommand(QStringLiteral("set-style"), QStringLiteral("style"),
                                        classify::ListKind::Style)};

} // namespace
} // namespace cli
