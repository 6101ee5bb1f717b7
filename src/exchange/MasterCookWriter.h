#pragma once

#include "editor/RecipeDraft.h"
#include "units/IngredientRow.h"

#include <QString>

namespace exchange {

// What the MasterCook writer needs of one recipe: the stored title, servings,
// preparation time and nutrition values, the category and style names of its
// codes, and the ingredient rows and directions as the recipe view shows them.
struct ExportRecipe
{
    QString title;
    double servings = 0;
    QString prepTime;
    QString categoryName;
    QString styleName;
    units::IngredientRows rows; // quantity notation, unit code, words
    QString directions;
    editor::NutritionValues
        nutrition{}; // energy, protein, fat, sat. fat, carb., fibre, sodium, chol.
};

// The author line every exported recipe carries.
inline const QString kExportAuthor = QStringLiteral("Recipe By     : Saporia v5");

// One ingredient row as a table line: two spaces, the quantity with plain
// fractions (ExpandQty) padded to 8, the unit padded to 14 (so that with a short
// quantity the unit starts in column 11 and the words in column 25), the words
// with "," written as " -- ".
QString masterCookIngredientLine(const units::IngredientRow& row);

// "Categories    : " with the category name padded so that the style name starts
// in column 50; no style name for "NONE".
QString masterCookCategoriesLine(const QString& category, const QString& style);

// The energy line and the nutrient line of the notes.
QString masterCookEnergyLine(const editor::NutritionValues& nutrition);
QString masterCookNutrientLine(const editor::NutritionValues& nutrition);

// The whole block of one recipe, every line ended by CR LF, ready for encoding.
// Numbers are written with a "." whatever the locale.
QString MasterCookBlock(const ExportRecipe& recipe);

} // namespace exchange
