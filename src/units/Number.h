#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <optional>

namespace units {

// How a value exactly halfway between two roundings goes.
enum class Halves
{
    ToEven,
    AwayFromZero
};

// Rounds to `decimals` places. A value whose decimal form lies halfway (1.005,
// 0.125) counts as halfway even where its binary form falls a hair short.
double roundDecimals(double value, int decimals, Halves halves);

// The text without the spaces at either end (other white space stays, as typed).
QStringView trimSpaces(QStringView text);

// Reads a whole quantity text as a number: optional surrounding spaces, an
// optional sign, digits with at most one `separator`, at least one digit.
// Values beyond the double range are refused.
std::optional<double> readNumber(QStringView text, QChar separator);
inline bool isNumber(QStringView text, QChar separator)
{
    return readNumber(text, separator).has_value();
}

// The leading number of a stored quantity field (digits with "." as the decimal
// point, after optional spaces and sign); anything else, a blank field included,
// reads as 0.
double leadingNumber(QStringView text);

// At least one integer digit and exactly `decimals` decimals, halves away from
// zero ("###0.00" for two).
QString formatFixed(double value, int decimals, QChar separator);

// A plain decimal number: no exponent, no trailing zeros, no trailing separator.
QString formatPlain(double value, QChar separator, int maxDecimals = 10);

} // namespace units
