// zestra-cli delete: deletes the marked recipes as the main window's batch
// delete does, pictures included.

#include "browser/BatchOperations.h"
#include "cli/CommandTable.h"
#include "store/Connection.h"
#include "store/RecipeCopy.h"
#include "store/RecipeDatabase.h"

namespace cli {
namespace {

// Gathers what the deletion needs into a DeleteContext, runs it over all marked recipes in one
// call and sums up the results.
int runDelete(const Args& args, core::Settings& settings)
{
    // Both switches are required, and this is tested before the settings or the database are
    // touched.
    if (!args.has(QStringLiteral("marked")) || !args.has(QStringLiteral("yes"))) {
        err() << "delete takes --marked and --yes (it deletes every marked recipe)\n";
        return 2;
    }
    const auto state = loadState(settings);
    store::Connection db = openDatabase(args, settings);
    // The context only keeps pointers to db and to this connection, so both must outlive the
    // deleteRecipes call. Where there is no pictures database to open, the optional is empty and
    // the context gets a null pointer.
    std::optional<store::Connection> pictures = store::availablePictures(state->app.installFolder);
    store::DeleteContext context;
    context.recipes = &db;
    context.databasePath = databasePath(args, settings);
    context.inMyRecipes = store::isMyRecipesPath(context.databasePath);
    context.kind = state->app.handheldKind;
    context.pictures = pictures ? &*pictures : nullptr;
    ProgressLines lines;
    const QList<store::Removal> results =
        store::deleteRecipes(context, store::markedRecipeRows(db),
                             args.has(QStringLiteral("progress")) ? &lines : nullptr);
    int deleted = 0;
    int marked = 0;
    int failed = 0;
    // Missing counts as failed. Results of Removed, Removed, MarkedForHandheld and Missing give 2
    // deleted, 1 marked and 1 failed.
    for (const store::Removal d : results) {
        deleted += d == store::Removal::Removed ? 1 : 0;
        marked += d == store::Removal::MarkedForHandheld ? 1 : 0;
        failed += d == store::Removal::Failed || d == store::Removal::Missing ? 1 : 0;
    }
    out() << deleted << " deleted, " << marked << " marked for deletion at the next HotSync, "
          << failed << " failed\n";
    // A recipe only marked for the handheld is no failure; a single failed or missing one makes
    // the exit code 1.
    return failed == 0 ? 0 : 1;
}

const Registration registered{{
    .name = QStringLiteral("delete"),
    .summary = QStringLiteral("Deletes every marked recipe and its picture"),
    .forms = {QStringLiteral("--marked --yes [--db PATH] [--progress]")},
    .options = {dbOption(),
                {QStringLiteral("marked"), {}, QStringLiteral("the marked recipes")},
                {QStringLiteral("yes"), {}, QStringLiteral("goes ahead without asking")},
                progressOption()},
    .run = runDelete,
}};

} // namespace
} // namespace cli
