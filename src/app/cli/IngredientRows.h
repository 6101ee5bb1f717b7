#pragma once

#include "cli/CommandTable.h"
#include "units/IngredientRow.h"
#include "units/QuantityNotation.h"

// What show and scale share: the unit system a command shows quantities in,
// and the printing of ingredient rows.
namespace cli {

// --units us|metric.
Option unitsOption();

// The notation of the command's --units, else of the Units setting.
units::NotationSettings notationFor(const Args& args, const core::Settings& settings);

// The ingredient rows as the detail form shows them, one a line (or as JSON
// with --json). Returns 0.
int printIngredientRows(const Args& args, const units::IngredientRows& rows);

} // namespace cli
