#pragma once

#include "units/IngredientRow.h"
#include "units/QuantityNotation.h"

#include <QString>

namespace units {

// Shows the detail form's rows in the units of the Units setting: every row but
// the last (the empty one for typing) gets its base quantity converted where the
// display table converts its unit, and its quantity cell written in the notation.
// The stored recipe is not touched.
void FormatGridQuantities(IngredientRows& rows, const NotationSettings& settings);

// What rescaling did with the rows.
enum class Rescale
{
    Done,
    // The servings asked for come to 0 or fewer (after rounding to a whole
    // number): every quantity would be blanked, so nothing is changed.
    NoServingsWanted,
    // No number to scale to, or no stored servings to scale from (imported
    // recipes often have none): nothing is changed.
    NotScalable,
};

// Rescales the detail form's rows from their base quantities (the quantities at
// `storedServings`) to the servings typed in the servings box, moving each to a
// handier unit where it passes a limit. Rows without a base quantity are left
// with an empty quantity; a quantity cell that reads "Err" stays so.
Rescale rescaleIngredients(IngredientRows& rows, const QString& servingsText, double storedServings,
                           const NotationSettings& settings);

// The base quantity of a quantity typed while the servings box held
// `servingsText`: the typed value taken back from those servings to the stored
// ones, so that rescaling treats the row like its neighbours. When either
// servings figure is of no use (not a number, not above 0) the typed value is
// its own base.
double typedBaseQuantity(double typed, const QString& servingsText, double storedServings,
                         QChar separator);

} // namespace units
