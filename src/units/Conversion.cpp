/*
 * Converts recipe quantities between US and metric units and moves them to larger or smaller units
 * of the same system. The display and the stored conversion share toMetric and toUS, which pick a
 * factor by unit code and round to kitchen-sized steps. Unit changes within a system come from the
 * table kRules: NormaliseUnit applies the first matching rule once, while fitStoredQuantity
 * repeats the upward rules until the quantity fits. Codes are compared as exactly two characters,
 * so they are padded before a lookup.
 */
#include "units/Conversion.h"

#include "units/Number.h"
#include "units/UnitCode.h"

#include <cmath>

namespace units {

namespace {

// Int(x): the integer part, rounding down.
double intPart(double x)
{
    return std::floor(x);
}

// Adding a half before rounding down gives the nearest step of 0.05: 1 lb is 20 * 0.4536 + 0.5 =
// 9.572, cut to 9, so 0.45 kg.
double nearestTwentieth(double quantity, double factor)
{
    return intPart(20 * quantity * factor + 0.5) / 20;
}

// Case matters and the trailing space counts: "t " and "T " are different units, and an unpadded
// "g" matches nothing.
bool is(QStringView unit, const char* code)
{
    return unit.size() == 2 && unit[0] == QLatin1Char(code[0]) && unit[1] == QLatin1Char(code[1]);
}

// Millilitres in US kitchen measures: cups above 60 ml, tablespoons above 20 ml,
// teaspoons below.
Measure millilitresToUS(double ml)
{
    // Both limits are exclusive: 60 ml gives 60 / 15 = 4 tb, while 75 ml gives 75 / 250 = 0.3 c.
    if (ml > 60)
        return {RoundSignificant(ml / 250, 2), QStringLiteral("c ")};
    if (ml > 20)
        return {RoundSignificant(ml / 15, 1), QStringLiteral("tb")};
    return {RoundSignificant(ml / 5, 1), QStringLiteral("ts")};
}

std::optional<Measure> toMetric(double q, QStringView unit, bool stored)
{
    if (is(unit, "lb"))
        return Measure{nearestTwentieth(q, 0.4536), QStringLiteral("kg")};
    if (is(unit, "oz")) {
        // Rounds to the nearest 5 g first, and the choice of unit then looks at the rounded value:
        // 35 oz is 992.2 g and becomes 990 g, 36 oz becomes 1020 g and so 1.02 kg.
        const double grams = intPart((q * 28.3495 + 2.5) / 5) * 5;
        if (grams < 1000)
            return Measure{grams, QStringLiteral("g ")};
        return Measure{grams / 1000, QStringLiteral("kg")};
    }
    if (is(unit, "pt")) {
        // The same volume in two forms: 2 pt is stored as 1.14 l but shown as 1140 ml, a number
        // above kMaxStoredQuantity.
        if (stored)
            return Measure{intPart(100 * q * 0.5683 + 0.5) / 100, QStringLiteral("l ")};
        return Measure{intPart((q * 568.3 + 5) / 10) * 10, QStringLiteral("ml")};
    }
    if (is(unit, "qt"))
        return Measure{nearestTwentieth(q, 1.1366), QStringLiteral("l ")};
    if (is(unit, "ga"))
        return Measure{nearestTwentieth(q, 3.7853), QStringLiteral("l ")};
    if (is(unit, "fl"))
        return Measure{intPart((q * 31.25 + 2.5) / 5) * 5, QStringLiteral("ml")};
    return std::nullopt;
}

std::optional<Measure> toUS(double q, QStringView unit)
{
    if (is(unit, "g "))
        return Measure{RoundSignificant(q / 28.3495, 2), QStringLiteral("oz")};
    if (is(unit, "kg"))
        return Measure{nearestTwentieth(q, 2.20459), QStringLiteral("lb")};
    if (is(unit, "l "))
        return Measure{nearestTwentieth(q, 1.75963), QStringLiteral("pt")};
    if (is(unit, "ml"))
        return millilitresToUS(q);
    if (is(unit, "cl"))
        return millilitresToUS(q * 10);
    if (is(unit, "dl"))
        return Measure{RoundSignificant(q / 2.5, 2), QStringLiteral("c ")};
    return std::nullopt;
}

// One step from a unit to another: when the quantity passes the test against the limit, it is
// multiplied by multiplier / divisor and takes the unit `to`.
struct Rule
{
    const char* unit;
    const char* oneLetter; // the one-letter form of the same unit, if any
    enum
    {
        AtLeast,
        // Used with 0.3335, so that a third held as 0.333 or 0.3333 still passes. Below leaves out
        // the limit itself: exactly 1 lb stays in pounds.
        AtMost,
        Below
    } test;
    double limit;
    double multiplier;
    double divisor;
    const char* to;
};

// Checked in this order; rules 7 to 14 only when none of 1 to 6 applied.
constexpr Rule kRules[] = {
    {"ts", "t ", Rule::AtLeast, 6, 1, 3, "tb"},
    {"tb", "T ", Rule::AtLeast, 8, 1, 16, "c "},
    {"oz", nullptr, Rule::AtLeast, 16, 1, 16, "lb"},
    {"g ", nullptr, Rule::AtLeast, 1000, 1, 1000, "kg"},
    {"fl", nullptr, Rule::AtLeast, 20, 1, 20, "pt"},
    {"ml", nullptr, Rule::AtLeast, 1000, 1, 1000, "l "},
    {"ts", "t ", Rule::AtMost, 0.3335, 3, 1, "ds"},
    {"tb", "T ", Rule::Below, 1, 3, 1, "ts"},
    {"c ", nullptr, Rule::AtMost, 0.3335, 16, 1, "tb"},
    {"lb", nullptr, Rule::Below, 1, 16, 1, "oz"},
    {"kg", nullptr, Rule::Below, 1, 1000, 1, "g "},
    {"pt", nullptr, Rule::Below, 1, 20, 1, "fl"},
    {"qt", nullptr, Rule::Below, 1, 40, 1, "fl"},
    {"l ", nullptr, Rule::Below, 1, 1000, 1, "ml"},
};
// The number of leading kRules entries that lead to a larger unit. It must change along with the
// table, because fitStoredQuantity looks no further than this.
constexpr int kUpRules = 6;

bool matches(const Rule& rule, QStringView unit, double q)
{
    if (!is(unit, rule.unit) && !(rule.oneLetter && is(unit, rule.oneLetter)))
        return false;
    switch (rule.test) {
    case Rule::AtLeast:
        return q >= rule.limit;
    case Rule::AtMost:
        return q <= rule.limit;
    case Rule::Below:
        return q < rule.limit;
    }
    return false;
}

} // namespace

double RoundSignificant(double value, int digits)
{
    if (value >= 1) {
        // Counts the integer digits, then shifts them behind the decimal point so that rounding to
        // decimals rounds significant digits: 37.8 with 2 digits has length 2, becomes 0.378, then
        // 0.38, then 38.
        const double integerPart = std::floor(value);
        int length = 1;
        for (double limit = 10; integerPart >= limit && length < 5; limit *= 10)
            ++length;
        if (length >= 5)
            return value;
        const double scale = std::pow(10.0, length);
        return roundDecimals(value / scale, digits, Halves::ToEven) * scale;
    }
    return roundDecimals(value, digits, Halves::ToEven);
}

std::optional<Measure> displayConversion(double quantity, QStringView unit, bool metric)
{
    // toMetric and toUS need the padded code. storedConversion does not pad, so its callers pass a
    // two-character code.
    const QString code = padUnitCode(unit);
    return metric ? toMetric(quantity, code, false) : toUS(quantity, code);
}

std::optional<Measure> storedConversion(double quantity, QStringView unit, UnitTarget target)
{
    return target == UnitTarget::Metric ? toMetric(quantity, unit, true) : toUS(quantity, unit);
}

void ConvertRecipeUnits(QString& quantity, QString& unit, UnitTarget target, QChar separator)
{
    const auto q = readNumber(quantity, separator);
    if (!q)
        return;
    // Both texts are assigned only after the number has been read and the unit converted, so a
    // failure at either step leaves the pair unchanged.
    const auto converted = storedConversion(*q, padUnitCode(unit), target);
    if (!converted)
        return;
    quantity = formatFixed(converted->quantity, 2, separator);
    unit = converted->unit;
}

bool NormaliseUnit(QString& unit, double& quantity, double& base)
{
    const QString code = padUnitCode(unit);
    for (const Rule& rule : kRules) {
        // Returning at the first match keeps this to one step: 48 ts becomes 16 tb, and it takes
        // another call to reach 1 c.
        if (matches(rule, code, quantity)) {
            quantity = quantity * rule.multiplier / rule.divisor;
            base = base * rule.multiplier / rule.divisor;
            unit = QString::fromLatin1(rule.to);
            return true;
        }
    }
    return false;
}

bool fitStoredQuantity(double& quantity, QString& unit)
{
    // Each upward rule divides by more than it multiplies, so the loop ends: 6000 ts becomes 2000
    // tb, then 125 c. Steps already made stay when no further rule exists: 60000 ts returns false
    // as 1250 c.
    while (std::fabs(quantity) > kMaxStoredQuantity) {
        const QString code = padUnitCode(unit);
        const Rule* up = nullptr;
        for (int i = 0; i < kUpRules && !up; ++i) {
            // The absolute value lets a negative quantity meet the AtLeast limits too.
            if (matches(kRules[i], code, std::fabs(quantity)))
                up = &kRules[i];
        }
        if (!up)
            return false;
        quantity = quantity * up->multiplier / up->divisor;
        unit = QString::fromLatin1(up->to);
    }
    return true;
}

} // namespace units
