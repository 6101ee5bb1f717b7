// zestra-cli import: Meal-Master and MasterCook files, and the recipes of web
// pages, imported as the program's import windows do.

#include "cli/CommandTable.h"
#include "cli/WebCommands.h"
#include "exchange/ImportDriver.h"
#include "exchange/ImportMessages.h"
#include "store/Connection.h"
#include "store/RecipeDatabase.h"

namespace cli {
namespace {

// Handles three kinds of source. The web kind shares the checks and the loaded state with the file
// kinds, then leaves for runImportWeb; mm and mxp go on to importRecipeFile.
int runImport(const Args& args, core::Settings& settings)
{
    const QString kind = args.positional.value(0).toLower();
    const QString file = args.positional.value(1);
    const bool web = kind == QLatin1String("web");
    // `import mm` without a file and `import pdf x` are both refused here. `import web` passes
    // even without an address, as its words are left to runImportWeb.
    if (!web && ((kind != QLatin1String("mm") && kind != QLatin1String("mxp")) || file.isEmpty())) {
        err() << "import needs mm or mxp and a file\n";
        return 2;
    }
    // Decided from the path alone, before the database is opened, and for all three kinds.
    if (store::isMyRecipesPath(databasePath(args, settings))) {
        err() << exchange::messages::NotIntoMyRecipes << "\n";
        return 1;
    }
    const auto state = loadState(settings);
    store::Connection db = openDatabase(args, settings);
    const units::NotationSettings notation = units::NotationSettings::from(state->app);
    const bool mark = !args.has(QStringLiteral("no-mark"));
    // Everything after the word `web` is passed on, so one call can take several pages. Its return
    // value becomes the exit code, and the progress handling below does not apply to it.
    if (web)
        return app::runImportWeb(args.positional.mid(1), db,
                                 {state->lists, notation, state->app.handheldKind, mark},
                                 state->app.installFolder, {out(), err()});
    exchange::ImportOptions options;
    // Only mm and mxp get this far, so whatever is not mm is MasterCook.
    options.kind = kind == QLatin1String("mm") ? exchange::ImportKind::MealMaster
                                               : exchange::ImportKind::MasterCook;
    options.markImported = mark;
    exchange::ImportProgress progress;
    // The callback stays unset without --progress. Its counts go to the error stream, one a line
    // and flushed at once, which keeps the standard output to the closing report.
    if (args.has(QStringLiteral("progress")))
        progress.saved = [](int count) { err() << count << '\n' << Qt::flush; };
    const exchange::ImportResult result = exchange::importRecipeFile(
        file, db, state->lists, notation, state->app.handheldKind, options, progress);
    // Printed for a failed import as well, ahead of the failure text. Skipped recipes are reported
    // with the place of their list but do not change the exit code; only a failure makes it 1.
    out() << exchange::importClosingMessage(result) << "\n";
    if (!result.skipped.isEmpty())
        out() << result.skipped.size() << " skipped, listed in " << result.reportPath << "\n";
    if (result.failure) {
        err() << *result.failure << "\n";
        return 1;
    }
    return 0;
}

// The choices of KIND must stay in step with the words runImport compares against.
const Registration registered{{
    .name = QStringLiteral("import"),
    .summary = QStringLiteral("Imports the recipes of a Meal-Master or MasterCook file, or of web "
                              "pages"),
    .forms = {QStringLiteral("mm|mxp FILE [--db PATH] [--no-mark] [--progress]"),
              QStringLiteral("web (URL | FILE.html)... [--db PATH] [--no-mark]")},
    .options = {dbOption(),
                {QStringLiteral("no-mark"), {},
                 QStringLiteral("leaves the imported recipes unmarked")},
                {QStringLiteral("progress"), {},
                 QStringLiteral("prints the number of recipes saved so far, a line per recipe, on "
                                "the error stream (mm and mxp)")}},
    .positionals = {{QStringLiteral("KIND"),
                     QStringLiteral("mm (Meal-Master), mxp (MasterCook) or web"),
                     {QStringLiteral("mm"), QStringLiteral("mxp"), QStringLiteral("web")}},
                    {QStringLiteral("FILE"),
                     QStringLiteral("the file; for web, addresses or saved pages"),
                     {}}},
    .run = runImport,
}};

} // namespace
} // namespace cli
