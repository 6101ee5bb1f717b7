// Pasted text through smart paste into ingredient rows, as the new-recipe form
// receives them, and the rows into the stored ingredient text the form saves.

#include "exchange/SmartPaste.h"
#include "support/FuzzInput.h"
#include "units/IngredientText.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzzing::textOf(data, size);
    for (const units::NotationSettings& settings : fuzzing::notations()) {
        units::IngredientRows rows = exchange::pasteIngredients(text, settings);
        exchange::rowsToJson(rows);
        // The grid keeps its empty row for typing at the end.
        rows << units::IngredientRow{};
        units::quantityErrorRow(rows, settings);
        const QString stored = units::CompressIngredients(rows, settings);
        // What the form stores must read back whole.
        if (!units::parseIngredientText(stored).complete)
            std::abort();
    }
    return 0;
}
