// zestra-cli picture: attaches, removes or saves a recipe's picture through
// the picture window's store.

#include "browser/Messages.h"
#include "cli/CommandTable.h"
#include "editor/RecipeView.h"
#include "output/PictureStore.h"
#include "store/Connection.h"

namespace cli {
namespace {

// Attaches, removes or exports the picture of one recipe. Two connections are involved: the recipe
// is loaded from the recipe database, and its pictureKey then selects the record in the separate
// picture store. The arguments are checked before either is opened, and a missing recipe or
// picture store ends the run with 1 before any picture is touched. Attach and detach return from
// their own branches, so the code after them is the export.
int runPicture(const Args& words, core::Settings& settings)
{
    const QString action = words.positional.value(0);
    const auto id = recipeNumber(words.positional.value(1));
    const QString file = words.positional.value(2);
    // Detach is the one action that needs no file. Rejecting unknown actions here lets the last
    // part of the function assume "export" without testing for it.
    if (!id || (action != QLatin1String("detach") && file.isEmpty()) ||
        !QStringList{QStringLiteral("attach"), QStringLiteral("detach"), QStringLiteral("export")}
             .contains(action)) {
        err() << "usage: picture attach ID FILE | detach ID | export ID FILE [--db PATH]\n";
        return 2;
    }
    const auto state = loadState(settings);
    // The path is kept beside the connection because picturesFor finds the picture store from the
    // path, not from the open database.
    const QString path = databasePath(words, settings);
    store::Connection database = openDatabase(words, settings);
    const auto recipe = loadRecipe(database, *id, *state);
    if (!recipe) {
        err() << browser::text::kRecipeNotFound << "\n";
        return 1;
    }
    std::optional<store::Connection> pictures = picturesFor(path, *state);
    if (!pictures) {
        err() << output::picturetext::NoPicturesInMyRecipes << "\n";
        return 1;
    }
    output::PictureRecords records(*pictures);
    if (action == QLatin1String("attach")) {
        const output::AttachResult result = output::attachPicture(records, recipe->pictureKey, file);
        if (result.outcome != output::AttachOutcome::Attached) {
            err() << result.message << "\n";
            return 1;
        }
        out() << "attached " << result.bytes << " bytes as " << recipe->pictureKey << "\n";
        return 0;
    }
    if (action == QLatin1String("detach")) {
        // Having nothing to remove is no failure: the text differs, but the exit status is 0
        // either way.
        const bool removed = output::detachPicture(records, recipe->pictureKey);
        out() << (removed ? "picture removed\n" : "no picture\n");
        return 0;
    }
    // The records must be opened on the recipe's key before count() and WriteBLOB, which work on
    // that selection.
    records.open(recipe->pictureKey);
    if (records.count() == 0) {
        err() << "Recipe " << *id << " has no picture.\n";
        return 1;
    }
    const qint64 written = output::WriteBLOB(file, records, output::kPhotoField);
    // The result carries both size and error: a positive value is the number of bytes written,
    // anything else a failure whose sign is turned for the message, so -5 is shown as error 5. A
    // result of 0 also counts as failure and reads as error 0.
    if (written <= 0) {
        err() << "The picture could not be written to " << file << " (error " << -written
              << ").\n";
        return 1;
    }
    out() << "wrote " << written << " bytes to " << file << "\n";
    return 0;
}

const Registration registered{{
    .name = QStringLiteral("picture"),
    .summary = QStringLiteral("Attaches a picture to a recipe, removes it, or saves it to a file"),
    .forms = {QStringLiteral("attach ID FILE | detach ID | export ID FILE   [--db PATH]")},
    .options = {dbOption()},
    .positionals = {{QStringLiteral("ACTION"), QStringLiteral("attach, detach or export"),
                     {QStringLiteral("attach"), QStringLiteral("detach"), QStringLiteral("export")}},
                    {QStringLiteral("ID"), QStringLiteral("the recipe's number"), {}},
                    {QStringLiteral("FILE"),
                     QStringLiteral("the picture to attach, or the file to save it to"),
                     {}}},
    .run = runPicture,
}};

} // namespace
} // namespace cli
