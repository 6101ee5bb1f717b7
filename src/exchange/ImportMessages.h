#pragma once

#include <QString>

namespace exchange::messages {

// Captions of the progress window and the file chooser, set by the menu command.
inline const QString ImportingMealMaster = QStringLiteral("Importing Meal-Master Recipes ...");
inline const QString ImportingMasterCook = QStringLiteral("Importing MasterCook Recipes ...");
inline const QString ChooserCaption = QStringLiteral("Import recipes");
inline const QString ProgressCaption = QStringLiteral("Importing recipes ...");
inline const QString ChooserExplanation = QStringLiteral(
    "This function requires a file containing recipes formatted to the MealMaster or MasterCook "
    "(mxp) specification. See the help menu for full details.");

// The progress window.
inline const QString MarkImported = QStringLiteral("Mark Recipes as Imported");
inline const QString MarkExplanation = QStringLiteral(
    "Ticking the box above marks recipes as imported and they are not searchable until they "
    "have been checked and Updated.  Uncheck this box if you do not want to check individual "
    "recipes.");
inline const QString NumberImported = QStringLiteral("Number of recipes Imported");
inline const QString ImportingFrom = QStringLiteral("Importing Recipes from ");
inline const QString ImportButton = QStringLiteral("Import Recipes");
inline const QString CancelButton = QStringLiteral("Cancel");
// Shown in place of the recipe title while the word index is built again.
inline const QString BuildingWordIndex = QStringLiteral("Updating the word search index ... %1%");

// Importing into MyRecipes is refused.
inline const QString NotIntoMyRecipes =
    QStringLiteral("Please import the recipes into another database other than MyRecipes");
inline const QString NotIntoMyRecipesTitle = QStringLiteral("Adding to MyRecipes not permitted");

// The closing message: the count followed by this text ("3 Recipes imported.").
inline const QString RecipesImported = QStringLiteral(" Recipes imported.");
// Added to the closing message: where the imported recipes are.
inline const QString ShownAsImported = QStringLiteral(
    "The list now shows the imported recipes (\"Imported\" is ticked). Open each one, check it "
    "and click Update; untick \"Imported\" to see your other recipes again.");
inline const QString ShownInCategories =
    QStringLiteral("The imported recipes are listed under their categories; search their titles "
                   "to find them.");
// The import file choosers: the kind's files first, every file second.
inline const QString MealMasterFilter =
    QStringLiteral("Meal-Master files (*.mmf *.mm *.txt);;All files (*)");
inline const QString MasterCookFilter =
    QStringLiteral("MasterCook files (*.mxp);;All files (*)");
// Added to the closing message when the file held no recipe.
inline const QString NoRecipeFound = QStringLiteral("No recipe was found in %1.");
inline const QString TheFile = QStringLiteral("the file");
// Added to the closing message when titles were longer than the Title column.
inline const QString TitlesShortened = QStringLiteral(
    "%1 titles were longer than %2 characters and were cut; they are listed in full in %3");
inline const QString TitleShortened = QStringLiteral(
    "1 title was longer than %1 characters and was cut; it is listed in full in %2");
// Added to the closing message when recipes named categories that match no
// category or style of the lists.
inline const QString CategoryNamesKept = QStringLiteral(
    "%1 recipes name categories that match no category or style; the names are kept at the "
    "end of their directions, and the recipes are listed in %2");
inline const QString CategoryNamesKeptOne = QStringLiteral(
    "1 recipe names categories that match no category or style; the names are kept at the "
    "end of its directions, and the recipe is listed in %1");
// Added to the closing message when the report beside the database could not
// be written (the lines before it name a file that is not there).
inline const QString ReportNotWritten = QStringLiteral(
    "The list could not be written to %1 (the disk may be full or read-only); the "
    "recipes imported are kept.");
// Added to the closing message when recipes could not be saved.
inline const QString RecipesSkipped =
    QStringLiteral("%1 recipes could not be saved and were skipped; they are listed in %2");
inline const QString RecipeSkipped =
    QStringLiteral("1 recipe could not be saved and was skipped; it is listed in %1");
// The import stopped because the database cannot be written.
inline const QString ImportStopped = QStringLiteral(
    "The import stopped because the recipe database cannot be written (%1). The recipes "
    "imported before that are kept.");
// The same for a failure that says what to do (a full disk, a read-only file).
inline const QString ImportStoppedBecause =
    QStringLiteral("The import stopped. %1 The recipes imported before that are kept.");
inline const QString CannotOpenFile = QStringLiteral("The file %1 cannot be read.");

// MasterCook export.
inline const QString ExportConfirm =
    QStringLiteral("This option will export all recipes with a  +  next to them to a MasterCook "
                   "(mxp)compatible file.\r\n Note this applies to all such recipes and not just "
                   "the currently visible ones.\n\nAre you sure?");
inline const QString ExportConfirmTitle = QStringLiteral("Export all Selected Recipes");
inline const QString ExportFileName = QStringLiteral("*.mxp");
inline const QString ExportFilter = QStringLiteral("MasterCook (*.mxp)");
inline const QString ExportSuffix = QStringLiteral("mxp");
inline const QString ExportDialogTitle = QStringLiteral("Export Selected Recipes to MasterCook");
// The export file could not be written (a mended case: the user is told).
inline const QString ExportFailed = QStringLiteral("The file %1 could not be written: %2");

// The smart-paste window.
inline const QString PasteCaption = QStringLiteral("Paste Recipe");
inline const QString PasteTitle = QStringLiteral("Paste Title");
inline const QString PasteIngredients = QStringLiteral("Paste Ingredients");
inline const QString PasteDirections = QStringLiteral("Paste Directions");
inline const QString PasteClose = QStringLiteral("Close");
inline const QString PasteInstruction = QStringLiteral(
    "Select one of Title, Ingredients or Directions on your recipe and copy it to the "
    "Clipboard.  Then click on the corresponding button to paste that information to the new "
    "recipe. Then just add the category, style, servings etc. and click on Save.");

} // namespace exchange::messages
