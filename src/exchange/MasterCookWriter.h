#pragma once

#include "editor/RecipeDraft.h"
#include "editor/RecipeView.h"
#include "units/IngredientRow.h"

#include <QString>

namespace exchange {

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

// The whole block of one recipe, every line ended by CR LF, ready for encoding:
// the stored title, servings, preparation time and nutrition values, the names
// of the category and style, the ingredient rows and directions as the view
// shows them. Numbers are written with a "." whatever the locale.
QString MasterCookBlock(const editor::RecipeView& recipe);

} // namespace exchange
