/*
 * Reads, rounds and writes the decimal numbers of quantity cells and stored fields. readNumber
 * accepts a whole text or refuses it, while leadingNumber takes the number a field starts with;
 * both scan the characters first and hand the checked span to decimalValue. Writing runs the other
 * way: roundDecimals settles the digits, Qt prints them with a point, and withSeparator puts in
 * the caller's separator last. The functions share no state.
 */
#include "units/Number.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace units {

QStringView trimSpaces(QStringView text)
{
    // The result is a view into the same text, which has to outlive it; a text of spaces alone
    // gives an empty view.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

namespace {

constexpr double kPowers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};

double power10(int n)
{
    return n >= 0 && n <= 10 ? kPowers[n] : std::pow(10.0, n);
}

QString withSeparator(QString text, QChar separator)
{
    if (separator != QLatin1Char('.')) {
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            text[dot] = separator;
    }
    return text;
}

// The value of an already checked number text (sign, digits, one separator at
// most; possibly no digits at all, which reads as 0). Up to fifteen digits the
// digits are gathered exactly and divided once, which rounds correctly; longer
// texts go through the library's conversion.
double decimalValue(QStringView text, QChar separator)
{
    bool negative = false;
    qsizetype i = 0;
    // The sign is set aside and put back at the end, so both ways of converting below yield a
    // magnitude.
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) {
        negative = text[0] == u'-';
        ++i;
    }
    double mantissa = 0;
    int digits = 0;
    int decimals = 0;
    bool afterSeparator = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == separator) {
            afterSeparator = true;
            continue;
        }
        // Zeros after the separator do count: "0.05" gathers the digits 0 and 5 as mantissa 5 with
        // two decimals, and 5 / 100 gives 0.05.
        if (mantissa == 0 && c == u'0' && !afterSeparator)
            continue; // leading zeros count for nothing
        mantissa = mantissa * 10 + (c.unicode() - u'0');
        ++digits;
        if (afterSeparator)
            ++decimals;
    }
    double value;
    // Integers of fifteen digits lie below 2^53, so a double holds them exactly, as it does the
    // power of ten, and the division is the only rounding.
    if (digits <= 15) {
        value = decimals > 0 ? mantissa / power10(decimals) : mantissa;
    } else {
        QString plain = text.toString();
        if (separator != QLatin1Char('.'))
            plain.replace(separator, QLatin1Char('.'));
        if (plain.endsWith(QLatin1Char('.')))
            plain.chop(1);
        if (plain.startsWith(QLatin1Char('.')) || plain.startsWith(QLatin1String("-.")) ||
            plain.startsWith(QLatin1String("+.")))
            plain.insert(plain.indexOf(QLatin1Char('.')), QLatin1Char('0'));
        bool ok = false;
        value = std::fabs(plain.toDouble(&ok));
        // Infinity tells the callers that the value is out of range: readNumber then returns
        // nothing and leadingNumber 0.
        if (!ok)
            value = std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

} // namespace

double roundDecimals(double value, int decimals, Halves halves)
{
    const double scale = power10(decimals);
    const double x = value * scale;
    // A product too large for a double hands the value back unrounded, as happens to infinities
    // and NaN.
    if (!std::isfinite(x))
        return value;
    const double below = std::floor(x);
    // A product that lies within a hair of a half (1.005 × 100 is 100.4999...)
    // counts as a half. The hair grows with the product's size but stays far below
    // a half, so that a product of many digits (82 × 10^10) keeps its value.
    const double tolerance = std::min(1e-12 * std::max(1.0, std::fabs(x)), 1e-3);
    double r;
    // For 0.125 at two decimals x is 12.5 and `below` 12: ToEven keeps 12, AwayFromZero takes 13.
    // For -0.125 `below` is -13, so away from zero means `below` itself, and ToEven goes up to
    // -12.
    if (std::fabs(x - below - 0.5) <= tolerance) {
        if (halves == Halves::ToEven)
            r = std::fmod(below, 2.0) == 0 ? below : below + 1;
        else
            r = x >= 0 ? below + 1 : below;
    } else {
        r = std::round(x);
    }
    return r / scale;
}

std::optional<double> readNumber(QStringView text, QChar separator)
{
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && text[i] == u' ')
        ++i;
    while (end > i && text[end - 1] == u' ')
        --end;
    if (i == end)
        return std::nullopt;
    const qsizetype start = i;
    if (text[i] == u'-' || text[i] == u'+')
        ++i;
    int digits = 0;
    bool seenSeparator = false;
    // Group separators are not skipped: "1,5" is 1.5 when the separator is a comma and is refused
    // when it is a point.
    for (; i < end; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == separator && !seenSeparator)
            seenSeparator = true;
        else
            return std::nullopt;
    }
    // A lone sign or separator passes the scan but is no number.
    if (digits == 0)
        return std::nullopt;
    const double value = decimalValue(text.mid(start, end - start), separator);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

double leadingNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype end = text.size();
    while (i < end && text[i] == u' ')
        ++i;
    const qsizetype start = i;
    if (i < end && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    while (i < end && text[i] >= u'0' && text[i] <= u'9')
        ++i;
    if (i < end && text[i] == u'.') {
        ++i;
        while (i < end && text[i] >= u'0' && text[i] <= u'9')
            ++i;
    }
    // The scan stops at the first character that does not fit, so "30abc" gives 30; with no digits
    // at the start the span holds none and reads as 0.
    const double value = decimalValue(text.mid(start, i - start), QLatin1Char('.'));
    return std::isfinite(value) ? value : 0;
}

QString formatFixed(double value, int decimals, QChar separator)
{
    // Rounding comes before printing, because QString::number goes by the binary value and would
    // print 1.005 as "1.00" instead of "1.01".
    double rounded = roundDecimals(value, decimals, Halves::AwayFromZero);
    if (rounded == 0)
        rounded = 0; // no "-0.00"
    return withSeparator(QString::number(rounded, 'f', decimals), separator);
}

QString formatPlain(double value, QChar separator, int maxDecimals)
{
    // Fifteen significant digits drop the noise of binary fractions (0.35, not
    // 0.34999999999999998).
    const double magnitude = std::fabs(value);
    int decimals = maxDecimals;
    // 123456789.5 has nine integer digits, which leaves six decimals. Below 1 the full number of
    // decimals applies, and the logarithm of 0 is never taken.
    if (magnitude >= 1) {
        const int integerDigits = int(std::floor(std::log10(magnitude))) + 1;
        decimals = std::clamp(15 - integerDigits, 0, maxDecimals);
    }
    QString text =
        QString::number(roundDecimals(value, decimals, Halves::AwayFromZero), 'f', decimals);
    // Zeros are cut only behind a point, else 100 would shrink to 1; "3.00" first becomes "3." and
    // then "3".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A small negative value that rounds to zero reads "-0" only once its decimals are cut, so
    // this test follows the trimming.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return withSeparator(text, separator);
}

} // namespace units
