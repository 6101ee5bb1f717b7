// A stored ingredient text (the ingredients column of a recipe, which any SQLite
// tool may have written) read as every part of the program reads it: the line
// reader, the detail form's grid, rescaling, the database conversion, and the
// grid saved back.

#include "support/FuzzInput.h"
#include "units/IngredientText.h"
#include "units/Scaling.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzzing::textOf(data, size);
    units::IngredientLineReader reader(text);
    units::IngredientLineView view;
    while (reader.next(view)) {
    }
    for (const units::IngredientLine& line : units::parseIngredientText(text).lines)
        line.quantity();
    units::convertIngredientText(text, units::UnitTarget::Metric);
    units::convertIngredientText(text, units::UnitTarget::US);
    for (const units::NotationSettings& settings : fuzzing::notations()) {
        units::IngredientRows rows = units::LoadIngredientGrid(text, settings);
        units::quantityErrorRow(rows, settings);
        // The grid saved as it was loaded must read back whole.
        if (!units::parseIngredientText(units::CompressIngredients(rows, settings)).complete)
            std::abort();
        units::rescaleIngredients(rows, QStringLiteral("7"), 3, settings);
        units::CompressIngredients(rows, settings);
    }
    return 0;
}
