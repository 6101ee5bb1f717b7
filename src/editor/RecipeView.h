#pragma once

#include "core/AppState.h"
#include "editor/RecipeDraft.h"
#include "units/IngredientRow.h"
#include "units/QuantityNotation.h"

#include <QString>

#include <functional>
#include <optional>

namespace classify {
class ClassificationLists;
}
namespace store {
class Connection;
}

namespace editor {

// One stored recipe as the detail form shows it: texts ready for the controls,
// the ingredient grid's rows with quantities shown for the Units setting, and
// what rescaling, printing, mailing and export need besides. Filled by
// loadRecipeView; holds no connection.
struct RecipeView
{
    qint64 recipeId = 0;
    QString title;
    QString categoryName;    // the entry the category code names; empty when none
    QString styleName;       // empty for no selection (no entry, or the style "NONE")
    QString servingsText;    // the Servings setting when it is not 0, else the stored servings
    double baseServings = 0; // the stored servings; rescaling divides by it
    QString prepTime;
    QString ovenText; // in the units of the Units setting; empty when none
    QString ovenUnit; // "°F" or "°C", the end of the Oven frame's caption
    bool favourite = false;
    bool ignored = false;              // the Ignore box: "1" only
    bool imported = false;             // Ignore "2": imported and not yet checked
    QString directions;                // without the stored "!!" marker
    units::IngredientRows ingredients; // grid rows, ending with the empty row for typing
    QString ingredientText;            // as stored, for the nutrition analysis
    NutritionValues nutrition{};       // as stored; an empty field reads 0
    QString pictureKey;                // the key of the recipe's picture
};

// What loading needs besides the database.
struct ViewContext
{
    const classify::ClassificationLists& lists;
    core::DisplaySettings display;    // Units and Servings settings
    units::NotationSettings notation; // separator, Units and IngredCap settings

    static ViewContext from(const core::AppState& state,
                            const classify::ClassificationLists& lists);
};

// The end of the Oven frame's caption: the degree sign and "F" or "C".
QString ovenUnitText(bool metric);
// The Oven frame's caption, "Oven °F" or "Oven °C".
QString ovenCaption(bool metric);

// The oven box's text for a stored temperature (degrees Fahrenheit): empty for
// none (null, 0 or not a number); in Celsius when `metric`; rounded through 2
// significant digits of twentieths (350 °F is 175 °C).
QString ovenDisplay(const QVariant& stored, bool metric);

// The directions box's text: the stored text without its "!!" marker.
QString shownDirections(const QString& stored);

// Loads recipe `recipeId` from `CRecipe`; nothing when no row has that number.
// Failures of the database throw store::DbError.
std::optional<RecipeView> loadRecipeView(const store::Connection& connection, qint64 recipeId,
                                         const ViewContext& context);

// A recipe's stored ingredient text and servings, as the nutrition analysis
// reads them (the same as the view's `ingredientText` and `baseServings`).
struct RecipeIngredients
{
    qint64 recipeId = 0;
    QString title;
    QString text;
    double servings = 0;
};

// Hands every recipe's ingredients to `visit`, in the engine's order.
void forEachRecipeIngredients(const store::Connection& connection,
                              const std::function<void(const RecipeIngredients&)>& visit);

// The draft that saving the view unchanged would write: what the detail form
// holds right after loading.
RecipeDraft draftFromView(const RecipeView& view);

} // namespace editor
