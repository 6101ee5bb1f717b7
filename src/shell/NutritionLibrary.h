#pragma once

#include "editor/NutritionPanel.h"

namespace shell {

// The recipe forms' nutrition analysis over the nutrition library: every call
// makes a fresh NutriDLL, calls Analyse_Nutrients once and releases it.
class NutritionLibrary final : public editor::NutritionCalculator
{
public:
    qint16 analyse(const QString& ingredients, editor::NutritionValues& totals, float servings,
                   editor::NutritionLineStatus& lines, const QString& recipeName) override;
};

} // namespace shell
