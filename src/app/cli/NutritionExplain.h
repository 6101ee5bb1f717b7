#pragma once

#include <QString>

namespace cli {

// zestra-cli nutrition --explain: analyses the ingredient text and prints, per
// analysed line, the food it matched (NDB number and description), the grams it
// weighed and the measure that gave them; as JSON with `json`. Returns the exit
// code: 0 when the analysis ran, 1 when the nutrient database is missing or
// cannot be read.
int runNutritionExplain(const QString& ingredients, float servings, bool json);

} // namespace cli
