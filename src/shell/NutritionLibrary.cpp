/*
 * Adapts the nutrition library to the calculator interface the recipe forms call, passing totals
 * and status through unchanged and copying the shorter line status list in and out.
 */
#include "shell/NutritionLibrary.h"

#include "nutrition/NutriDLL.h"

#include <algorithm>
#include <type_traits>

namespace shell {

// These checks let totals and status pass without conversion, and make sure the library's line
// list fits inside the caller's.
static_assert(std::is_same_v<editor::NutritionValues, nutrition::NutrientTotals>);
static_assert(editor::nutritionStatus::AllMatched == nutrition::status::AllMatched);
static_assert(editor::nutritionStatus::SomeUnmatched == nutrition::status::SomeUnmatched);
static_assert(editor::nutritionStatus::DatabaseFailure == nutrition::status::DatabaseFailure);
static_assert(editor::nutritionStatus::DatabaseMissing == nutrition::status::DatabaseMissing);
static_assert(editor::kNutritionLineEntries > nutrition::kLineStatusEntries);

qint16 NutritionLibrary::analyse(const QString& ingredients, editor::NutritionValues& totals,
                                 float servings, editor::NutritionLineStatus& lines,
                                 const QString& recipeName)
{
    // The library writes the first ten entries of the caller's list.
    nutrition::LineStatusList written{};
    // Copied in first, so an entry the library leaves alone returns with the caller's value.
    std::copy_n(lines.begin(), written.size(), written.begin());
    nutrition::NutriDLL library;
    const qint16 status =
        library.Analyse_Nutrients(ingredients, totals, servings, written, recipeName);
    // Entries beyond the library's list stay untouched.
    std::copy(written.begin(), written.end(), lines.begin());
    return status;
}

} // namespace shell
