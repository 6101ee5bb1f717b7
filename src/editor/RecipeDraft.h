#pragma once

#include "units/IngredientRow.h"

#include <QString>
#include <array>

namespace editor {

// The eight nutrition values in their fixed order: energy (kcal), protein, total
// fat, saturated fat, carbohydrate, fibre, sodium, cholesterol, per serving.
using NutritionValues = std::array<double, 8>;

// What a recipe form (or an importer, which fills it the same way) holds before
// the save sequence turns it into a record: the texts as typed, the category and
// style by name and the ingredient grid's rows.
struct RecipeDraft
{
    QString recipeId;     // the number a new record gets (txtRecipeID)
    QString title;        // txtTitle
    QString categoryName; // category drop-down text
    QString styleName;    // style drop-down text
    QString servingsText; // txtServings
    QString prepTime;     // txtPrepTime
    QString ovenText;     // txtOven, in the units of the Units setting
    QString directions;   // txtDirections, without the stored "!!" prefix
    units::IngredientRows ingredients;
    NutritionValues nutrition{};
    bool favourite = false; // new-recipe form's Favorite box

    bool operator==(const RecipeDraft&) const = default;
};

} // namespace editor
