#pragma once

#include "nutrition/NutrientRecord.h"

#include <QString>

namespace nutrition {

// Turning a line's quantity and unit code into grams through the chosen record's
// household measures (GMWT_1/GMWT_DESC1, GMWT_2/GMWT_DESC2) and its refuse.
// Each unit routine returns the grams in one unit of the line: -1 when the record
// has no first household weight (misc1: 0), 0 when it finds no usable measure.
// All weights are single precision, as the stored results were computed.

// Grams for the whole line; the unit code is compared exactly ("T " is a
// tablespoon, "t " a teaspoon). A unit routine's answer of no weight is passed
// on as it stands, never multiplied by the quantity.
float grams(const NutrientRecord& record, float qty, const QString& unit, const QString& Ingred);

// Which measure weighs the line, in words: the household measure's description
// and grams ("1 cup, chopped = 177.78 g, less 10 % refuse"), the fixed rate used
// instead ("28.4 g to the ounce"), or why nothing weighs it.
QString explainGrams(const NutrientRecord& record, float qty, const QString& unit,
                     const QString& Ingred);

float cups(const NutrientRecord& record, const QString& Ingred);
float tbl(const NutrientRecord& record, const QString& Ingred);
float tsp(const NutrientRecord& record, const QString& Ingred);
float capacity(const NutrientRecord& record, const QString& unit, const QString& Ingred);
float weight(const NutrientRecord& record, const QString& unit);
float misc1(const NutrientRecord& record, const QString& unit, const QString& Ingred);
float eachx(const NutrientRecord& record, const QString& unit);

} // namespace nutrition
