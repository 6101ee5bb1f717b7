#include "units/Scaling.h"

#include "units/Conversion.h"
#include "units/Number.h"

namespace units {

void FormatGridQuantities(IngredientRows& rows, const NotationSettings& settings)
{
    const QChar separator = settings.decimalSeparator;
    for (qsizetype i = 0; i + 1 < rows.size(); ++i) {
        IngredientRow& row = rows[i];
        QString shown;
        if (row.base) {
            const auto converted = displayConversion(*row.base, row.unit, settings.metric);
            // A quantity the conversion rounds away to nothing (0.05 oz is 0 g)
            // stays in its own unit, so that saving the shown rows keeps it.
            if (converted && (converted->quantity != 0 || *row.base == 0)) {
                shown = formatFixed(converted->quantity, 2, separator);
                row.base = converted->quantity;
                row.unit = converted->unit;
            } else {
                shown = formatPlain(*row.base, separator);
            }
        }
        row.quantity = Converttofraction(row.unit, shown, settings);
    }
}

namespace {

// The servings the box asks for, rounded to a whole number (halves to even).
std::optional<double> servingsWanted(const QString& servingsText, QChar separator)
{
    const auto servings = readNumber(servingsText, separator);
    if (!servings)
        return std::nullopt;
    return roundDecimals(*servings, 0, Halves::ToEven);
}

} // namespace

Rescale rescaleIngredients(IngredientRows& rows, const QString& servingsText, double storedServings,
                           const NotationSettings& settings)
{
    const QChar separator = settings.decimalSeparator;
    const auto servings = servingsWanted(servingsText, separator);
    if (!servings || !(storedServings > 0))
        return Rescale::NotScalable;
    if (!(*servings > 0))
        return Rescale::NoServingsWanted;
    const double s = *servings;
    for (qsizetype i = 0; i + 1 < rows.size(); ++i) {
        IngredientRow& row = rows[i];
        // A refused entry stays for the user to correct; saving names its line.
        if (row.quantity == kErrorCell)
            continue;
        double base = row.base.value_or(0);
        QString shown = QStringLiteral("  ");
        if (base > 0) {
            double q = base * s / storedServings;
            NormaliseUnit(row.unit, q, base);
            row.base = base;
            shown = formatFixed(RoundSignificant(q, 2), 2, separator);
        }
        row.quantity = Converttofraction(row.unit, shown, settings);
    }
    return Rescale::Done;
}

double typedBaseQuantity(double typed, const QString& servingsText, double storedServings,
                         QChar separator)
{
    const auto servings = servingsWanted(servingsText, separator);
    if (!servings || !(*servings > 0) || !(storedServings > 0))
        return typed;
    return typed * storedServings / *servings;
}

} // namespace units
