/*
 * Splits an ingredient text into parallel tables, converting each line's quantity from twentieths
 * on the way.
 */
#include "nutrition/IngredientTables.h"

#include "units/IngredientText.h"
#include "units/Number.h"

#include <cmath>

namespace nutrition {

float quantityFromField(const QString& field)
{
    // A field of "30" gives 30 / 20 = 1.5 of the line's unit.
    const float twentieths = float(units::leadingNumber(field));
    if (!std::isfinite(twentieths))
        return 0;
    // Seven significant digits: the text form of a single-precision number.
    return QString::number(twentieths / 20.0f, 'g', 7).toFloat();
}

void IngredientTables::load(const QString& Ingredients)
{
    // Every entry is reset first, so lines of an earlier, longer text cannot survive behind a
    // shorter one.
    quantity.fill(0);
    unit.fill(QStringLiteral("  "));
    words.fill(QString());

    units::IngredientLineReader reader(Ingredients);
    units::IngredientLineView line;
    for (size_t entry = 0; entry < size_t(kIngredientEntries) && reader.next(line); ++entry) {
        quantity[entry] = quantityFromField(line.quantityField.toString());
        unit[entry] = line.unit.toString();
        words[entry] = line.words.toString();
    }
}

} // namespace nutrition
