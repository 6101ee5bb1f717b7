// zestra-cli copy: copies or moves recipes into another database through the
// main window's copy batch.

#include "browser/CopyMessages.h"
#include "browser/Messages.h"
#include "cli/CommandTable.h"
#include "core/Settings.h"
#include "store/Connection.h"
#include "store/RecipeCopy.h"

#include <QFileInfo>

namespace cli {
namespace {

// Settles which recipes are meant, opens the batch, then copies one recipe at a time. A refused
// command line answers 2, an unknown recipe or a refused batch 1.
int runCopy(const Args& args, core::Settings& settings)
{
    const QString target = args.option(QStringLiteral("to"));
    const bool marked = args.has(QStringLiteral("marked"));
    const std::optional<qint64> id = recipeNumber(args.positional.value(0));
    // Exactly one of --marked and a recipe number must be given. The two flags are equal when both
    // are present (true == true) or both absent (false == false), and either case is refused. This
    // also guarantees that id holds a value wherever marked is false.
    if (target.isEmpty() || marked == id.has_value()) {
        err() << "copy needs --to PATH and either --marked or a recipe number\n";
        return 2;
    }
    const QString sourcePath = databasePath(args, settings);
    store::Connection source = openDatabase(args, settings);

    // The batch works on database rows, not on recipe numbers: a typed number is first looked up
    // with recipeRow, while the marked recipes already come as rows. The numbers printed later
    // come from the batch's results.
    QList<qint64> rows;
    if (marked) {
        rows = store::markedRecipeRows(source);
    } else if (const auto row = store::recipeRow(source, *id)) {
        rows << *row;
    } else {
        err() << browser::text::kRecipeNotFound << "\n";
        return 1;
    }

    const auto state = loadState(settings);
    store::CopyOptions options;
    options.kind = state->app.handheldKind;
    options.pcNumber = state->app.pcNumber;
    options.recipePassword = state->app.recipePassword;
    options.ignoreDuplicates = args.has(QStringLiteral("ignore-duplicates"));
    // With no install folder set, picturesPath keeps the default of CopyOptions instead of getting
    // a path built on an empty folder.
    if (!state->app.installFolder.isEmpty())
        options.picturesPath = state->app.installPath(QStringLiteral("pictures.mdb"));

    // Declared before the batch, whose notices go to it, so it is destroyed after the batch.
    ConsolePrompter prompter;
    const bool move = args.has(QStringLiteral("move"));
    store::CopyBatch batch(source, QFileInfo(sourcePath).absoluteFilePath(),
                           QFileInfo(target).absoluteFilePath(), move, options,
                           browser::copyNoticesTo(prompter));
    // The batch has to open before the first copy. A refusal ends the command here, with no recipe
    // handed over.
    if (const store::CopyRefusal refusal = batch.open(); refusal != store::CopyRefusal::None) {
        browser::tellCopyRefusal(prompter, refusal);
        return 1;
    }
    int copied = 0;
    int skipped = 0;
    // A skipped recipe does not end the loop; the remaining rows are still tried.
    for (const qint64 row : rows) {
        const store::CopyResult result = batch.copy(row);
        if (result.kind == store::CopyResult::Kind::Copied) {
            ++copied;
            out() << (move ? "moved " : "copied ") << result.sourceId << " -> " << result.newId
                  << "\t" << result.title << "\n";
        } else {
            ++skipped;
            out() << "skipped " << result.sourceId << "\t" << result.title << "\t(" << result.reason
                  << ")\n";
        }
        // Flushed for each recipe, so that a reader of the output sees a line before the next copy
        // begins.
        out().flush();
    }
    // Runs once after the last row, also when no recipe was marked and the loop did nothing.
    // Skipped recipes show in the closing counts but leave the exit code at 0.
    batch.finish();
    out() << copied << (move ? " moved, " : " copied, ") << skipped << " skipped\n";
    return 0;
}

const Registration registered{{
    .name = QStringLiteral("copy"),
    .summary = QStringLiteral("Copies or moves recipes, with their pictures, into another "
                              "database"),
    .forms = {QStringLiteral("(--marked | ID) --to PATH [--move] [--ignore-duplicates] "
                             "[--db PATH]")},
    .options = {dbOption(),
                {QStringLiteral("to"), QStringLiteral("PATH"),
                 QStringLiteral("the database to copy into")},
                {QStringLiteral("marked"), {}, QStringLiteral("the marked recipes")},
                {QStringLiteral("move"), {},
                 QStringLiteral("deletes each recipe from its database once copied")},
                {QStringLiteral("ignore-duplicates"), {},
                 QStringLiteral("copies a recipe whose title is there already")}},
    .positionals = {{QStringLiteral("ID"), QStringLiteral("the recipe's number"), {}}},
    .run = runCopy,
}};

} // namespace
} // namespace cli
