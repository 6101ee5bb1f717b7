#pragma once

#include "units/IngredientRow.h"
#include "units/QuantityNotation.h"

#include <QString>
#include <QStringList>

namespace exchange::web {

// The ingredient row of one line as recipe pages write it, read as smart paste
// reads a pasted line after the line has been brought into the form paste
// reads: fraction characters ("1½", "1 ½", "⅜") and hyphenated whole numbers
// ("1-1/2") become "1 1/2"; a number written against its unit ("250g") is
// parted; a size in brackets before the unit ("1 (14-ounce) can") follows the
// unit; units written in full, in the plural or with a period ("tablespoons",
// "pinches", "oz.", "fl. oz.") are known; of two measures ("2 cups/250 g") the
// first is the row's, the second stays in the words. A range ("1-2", "2 to 3"),
// a line without a leading quantity and a quantity the notation cannot hold keep
// the whole line in the words: nothing of a line is lost.
units::IngredientRow ingredientRow(const QString& line, const units::NotationSettings& settings);

units::IngredientRows ingredientRows(const QStringList& lines,
                                     const units::NotationSettings& settings);

// The unit code of a unit word as pages write it ("Tbsp.", "pinches", "lbs"),
// or two spaces for a word that is no unit.
QString webUnitCode(QStringView word);

} // namespace exchange::web
