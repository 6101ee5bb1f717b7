#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <optional>

namespace units {

// The side a whole recipe database is converted to; the values are those of the
// menu commands (1 US or Imperial, 2 metric).
enum class UnitTarget
{
    US = 1,
    Metric = 2
};

// A quantity and its unit code.
struct Measure
{
    double quantity = 0;
    QString unit;
};

// Rounds a value of 1 or more to `digits` significant digits (values of five
// integer digits or more stay as they are) and a value below 1 to `digits`
// decimals; halves go to the even digit. RoundSignificant(1234, 2) is 1200,
// RoundSignificant(0.1234, 2) is 0.12.
double RoundSignificant(double value, int digits);

// The conversion that shows a quantity in the other system (detail form), or
// nothing when the unit is not converted. `metric` is the Units setting.
std::optional<Measure> displayConversion(double quantity, QStringView unit, bool metric);

// The conversion that rewrites a stored quantity (database conversion); the same
// factors as the display, except pints, which go to litres.
std::optional<Measure> storedConversion(double quantity, QStringView unit, UnitTarget target);

// Converts one quantity text and unit code in place for the database conversion:
// a number in a converted unit becomes the converted value with two decimals and
// the new unit; anything else stays as it is.
void ConvertRecipeUnits(QString& quantity, QString& unit, UnitTarget target, QChar separator);

// Moves a quantity to a handier unit when it passes a limit (teaspoons to
// tablespoons to cups, ounces to pounds, grams to kilograms, and back). Applies
// at most one rule; `quantity` and `base` are scaled together. True when a rule
// applied.
bool NormaliseUnit(QString& unit, double& quantity, double& base);

// The largest quantity the stored quantity field holds (19980 twentieths).
inline constexpr double kMaxStoredQuantity = 999;

// Makes a quantity fit the stored field: above 999 it moves up to larger units
// while one exists (1140 ml becomes 1.14 l, 1500 g 1.5 kg). Returns false when it
// is still above 999 afterwards.
bool fitStoredQuantity(double& quantity, QString& unit);

} // namespace units
