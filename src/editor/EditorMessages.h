#pragma once

#include <QString>

// The texts the recipe forms show, word for word.
namespace editor::messages {

// Window captions.
inline const QString DetailCaption = QStringLiteral("Recipe Details");
inline const QString NewCaption = QStringLiteral("New Recipe");

// Saving (both forms). The leading space of the title message is part of it.
inline const QString NoTitle = QStringLiteral(" You must give this recipe a title before saving.");
inline const QString QuantityError = QStringLiteral("Please correct the quantity error - line ");

// Close, the close box or Escape with unsaved changes; %1 is the title.
inline const QString SaveChanges = QStringLiteral("Save changes to %1?");
// Paste Ingredients over rows the user typed.
inline const QString ReplaceTypedIngredients =
    QStringLiteral("Replace the ingredients you have typed with the pasted ones?");

// Recalculate with servings that come to none (0, fewer, or under a half).
inline const QString NoServingsToScale =
    QStringLiteral("Please enter a number of servings above 0 to recalculate the quantities.");

// Deleting.
inline const QString ConfirmDelete =
    QStringLiteral("Please confirm you wish to delete this recipe.");
inline const QString DeleteAtHotSync =
    QStringLiteral(" The recipe will be deleted at the next HotSync.");

// The new-recipe form in MyRecipes.
inline const QString NotInMyRecipes =
    QStringLiteral("Please add the recipe into another database other than MyRecipes");
inline const QString NotInMyRecipesTitle = QStringLiteral("Adding to MyRecipes not permitted");

// Calculate without a nutrient database, and with one that could not be read.
inline const QString NutritionNotInstalled =
    QStringLiteral("The Nutritional Database is not installed.\n"
                   "Please re-run Setup and select Nutrition under Custom Setup Type.");
inline const QString NutritionFailed =
    QStringLiteral("The nutrition could not be calculated: the Nutritional Database could not "
                   "be read. Please re-run Setup and select Nutrition under Custom Setup Type.");

// A database write that failed; the stored recipe is left as it was.
inline const QString SaveFailed = QStringLiteral("The recipe could not be saved.");
inline const QString DeleteFailed = QStringLiteral("The recipe could not be deleted.");
inline const QString RecipeGone =
    QStringLiteral("This recipe is no longer in the recipe database.");
// The form still shows a recipe that it no longer holds open (another recipe
// database was opened, or the database converted, since it was loaded).
inline const QString RecipeNotOpen =
    QStringLiteral("This recipe is no longer open, as another recipe database has been opened "
                   "since. Nothing was changed; please open the recipe again.");

} // namespace editor::messages
