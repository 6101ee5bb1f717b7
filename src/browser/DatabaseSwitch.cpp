/*
 * Puts file dialogs, questions and messages around the switching and creating of databases that
 * store::CurrentDatabase carries out. Most paths go from a dialog to a CurrentDatabase call, then
 * to tellRefusal, and finally to the caller's rebuild function if one was given. The dialogs share
 * the DialogMemory kept by the database, so the name and filter left by one can be the starting
 * point of another. An EndProgram outcome is handed back without a rebuild, and the caller must
 * act on it.
 */
#include "browser/DatabaseSwitch.h"

#include "core/AppState.h"
#include "core/Prompter.h"
#include "store/RecipeDatabase.h"

#include <QFileInfo>

namespace browser {

namespace {

namespace text {
const QString kNotRecipeDatabase =
    QStringLiteral(" This is not a recipe database. Please select another file");
const QString kSameAsCurrent =
    QStringLiteral("You are trying to create a database with the same name as the current one.") +
    QLatin1Char('\n') +
    QStringLiteral("Please open another database, then you can (re)create this one.");
const QString kOpenTitle = QStringLiteral("Open a Recipe Database");
const QString kCreateTitle = QStringLiteral("Create New Recipe Database");
const QString kDefaultTitle = QStringLiteral("Choose Default Recipe Database");
const QString kTargetTitle = QStringLiteral("Please select Recipe Database to use");
const QString kFilter = QStringLiteral("Recipe Databases (*.mdb)");
const QString kMainName = QStringLiteral("Recipes.mdb");
const QString kNewName = QStringLiteral("New Recipes.mdb");
const QString kMyRecipesName = QStringLiteral("MyRecipes.mdb");
} // namespace text

// The main window's one file dialog for opening: it starts in the install
// folder with the file name chosen; a full path kept from the last use starts
// there instead. The name and filter are remembered for the next use.
std::optional<QString> chooseFileToOpen(store::CurrentDatabase& database, core::Prompter& prompter,
                                        const QString& title, const QString& fileName,
                                        const QString& filter)
{
    // A reference into the database, so name and filter are kept even if the user cancels; only a
    // non-empty choice then replaces the name.
    store::DialogMemory& memory = database.dialog();
    memory.fileName = fileName;
    memory.filter = filter;
    const core::AppState& app = database.app();
    // Three cases: an absolute path is used as it stands, an empty name gives the install folder,
    // and a bare name such as Recipes.mdb is placed in the install folder.
    const QString start =
        QFileInfo(fileName).isAbsolute()
            ? fileName
            : (fileName.isEmpty() ? app.installFolder : app.installPath(fileName));
    // No value and an empty name are different answers here, and openChosenDatabase treats them
    // differently.
    std::optional<QString> chosen =
        prompter.openFileNameHiding(title, start, filter, store::notRecipeFiles());
    if (chosen && !chosen->isEmpty())
        memory.fileName = *chosen;
    return chosen;
}

} // namespace

// `detail` depends on the refusal: for ReservedName it goes into reservedNameText, while for
// CouldNotCreate it is shown as the whole message.
void tellRefusal(core::Prompter& prompter, const store::DbResult& result)
{
    switch (result.refusal) {
    case store::DbRefusal::None:
        break;
    case store::DbRefusal::ShoppingList:
        prompter.inform(text::kNotRecipeDatabase);
        break;
    case store::DbRefusal::InvalidDatabase:
        prompter.inform(store::kInvalidDatabaseText, store::kInvalidDatabaseTitle,
                        core::Icon::Critical);
        break;
    case store::DbRefusal::ReservedName:
        prompter.inform(store::reservedNameText(result.detail));
        break;
    case store::DbRefusal::SameAsCurrent:
        prompter.inform(text::kSameAsCurrent);
        break;
    case store::DbRefusal::CouldNotCreate:
        prompter.inform(result.detail, {}, core::Icon::Critical);
        break;
    }
}

// The shared step for opening a path. Only the outcome is returned, since the refusal has been
// told by then.
store::DbOutcome openRecipeDatabase(store::CurrentDatabase& database, const QString& path,
                                    core::Prompter& prompter)
{
    const store::DbResult result = database.OpenRecipeDatabase(path);
    tellRefusal(prompter, result);
    return result.outcome;
}

store::DbOutcome openChosenDatabase(store::CurrentDatabase& database, core::Prompter& prompter,
                                    const store::RebuildListing& rebuild)
{
    const std::optional<QString> chosen =
        chooseFileToOpen(database, prompter, text::kOpenTitle, text::kMainName, text::kFilter);
    // Without a value nothing happens at all. An empty name opens nothing but still goes on to the
    // rebuild below.
    if (!chosen)
        return store::DbOutcome::Unchanged;
    store::DbOutcome outcome = store::DbOutcome::Unchanged;
    if (!chosen->isEmpty()) {
        outcome = openRecipeDatabase(database, store::forceMdbExtension(*chosen), prompter);
        if (outcome == store::DbOutcome::EndProgram)
            return outcome;
    }
    // Also runs after a refused open, so the rebuild function must cope with a database that did
    // not change. An empty function is skipped.
    if (rebuild)
        rebuild();
    return outcome;
}

// Opens MyRecipes.mdb from the install folder without a dialog. As with a chosen file, a refusal
// does not prevent the rebuild.
store::DbOutcome openMyRecipes(store::CurrentDatabase& database, core::Prompter& prompter,
                               const store::RebuildListing& rebuild)
{
    const store::DbOutcome outcome =
        openRecipeDatabase(database, database.app().installPath(text::kMyRecipesName), prompter);
    if (outcome != store::DbOutcome::EndProgram && rebuild)
        rebuild();
    return outcome;
}

store::DbOutcome createNewDatabase(store::CurrentDatabase& database, core::Prompter& prompter,
                                   const store::RebuildListing& rebuild)
{
    store::DialogMemory& memory = database.dialog();
    // Set before the dialog, so even a cancelled creation leaves New Recipes.mdb as the remembered
    // name. The filter passed below is the one already in the memory.
    memory.fileName = text::kNewName;
    const std::optional<QString> chosen = prompter.saveFileName(
        text::kCreateTitle, database.app().installFolder, text::kNewName, memory.filter, true);
    if (!chosen || chosen->isEmpty())
        return store::DbOutcome::Unchanged;
    memory.fileName = *chosen;

    // The question goes in as a callback because only createDatabase knows when an existing file
    // is in the way, and it supplies the name to show.
    const store::DbResult result = database.createDatabase(*chosen, [&](const QString& name) {
        return prompter.confirm(name + QStringLiteral(" already exists.") + QLatin1Char('\n') +
                                    QStringLiteral("Do you want to replace it?"),
                                {}, core::Icon::Warning);
    });
    // Told before the outcome is checked, so the user sees the message even when the program is
    // about to end.
    tellRefusal(prompter, result);
    // The listing is rebuilt once the database was made, whether it then opened
    // or was refused; a refusal before the creation leaves it as it was.
    if (result.outcome == store::DbOutcome::EndProgram)
        return result.outcome;
    // InvalidDatabase and ShoppingList count as made because they come from opening the new file.
    // With ReservedName, SameAsCurrent or CouldNotCreate and no Done outcome, `made` is false and
    // the listing stays.
    const bool made = result.outcome == store::DbOutcome::Done ||
                      result.refusal == store::DbRefusal::InvalidDatabase ||
                      result.refusal == store::DbRefusal::ShoppingList;
    if (made && rebuild)
        rebuild();
    return result.outcome;
}

// `database` lends only its dialog memory and folders. The choice goes to a static function
// together with the settings, so the current database stays open and no rebuild is needed.
store::DbOutcome setDefaultDatabase(store::CurrentDatabase& database, core::Prompter& prompter,
                                    core::Settings& settings)
{
    const std::optional<QString> chosen =
        chooseFileToOpen(database, prompter, text::kDefaultTitle, text::kMainName, text::kFilter);
    if (!chosen)
        return store::DbOutcome::Unchanged;
    return store::CurrentDatabase::setDefaultDatabase(*chosen, settings);
}

QString chooseTargetDatabase(store::CurrentDatabase& database, core::Prompter& prompter)
{
    // A copy, because chooseFileToOpen writes to the same memory while it still uses the name and
    // filter passed by reference. If C:/Books/Soups.mdb was the last file chosen, the dialog
    // starts at that path.
    const store::DialogMemory memory = database.dialog();
    const std::optional<QString> chosen =
        chooseFileToOpen(database, prompter, text::kTargetTitle, memory.fileName, memory.filter);
    // A cancelled dialog becomes an empty string, which copySelected and copyRecipe take as the
    // sign to stop before a batch starts.
    return chosen ? store::CurrentDatabase::targetDatabase(*chosen) : QString();
}

} // namespace browser
