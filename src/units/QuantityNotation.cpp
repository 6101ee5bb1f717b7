/*
 * Turns typed quantities into the cell notation and back into plain text. An edit passes through
 * afterQuantityEdit: checkfraction resolves a typed slash to decimals, FractionToDecimal does the
 * same for a trailing glyph, and Converttofraction writes the resulting number as a cell. The
 * order matters, because the last step expects decimal text with the separator from the settings.
 * The functions keep no state between calls; what varies is passed in as NotationSettings.
 */
#include "units/QuantityNotation.h"

#include "units/Fraction.h"
#include "units/Number.h"
#include "units/UnitCode.h"

#include <cmath>

namespace units {

namespace {

// Accepts ASCII digits alone, because checkfraction gets a digit's value by subtracting u'0';
// QChar::isDigit would also let through digits of other scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

NotationSettings NotationSettings::from(const core::AppState& state)
{
    NotationSettings settings;
    settings.decimalSeparator = state.decimalSeparator;
    settings.metric = state.display.metric();
    settings.ingredCap = state.display.ingredCap == 1;
    return settings;
}

QString checkfraction(const QString& text, QChar separator)
{
    const QStringView head = QStringView(text).left(8);
    const qsizetype slash = head.indexOf(u'/');
    if (slash < 0)
        return trimSpaces(text).toString();

    // Positions below are 0-based; `spaceEnd` is the length of the head up to and
    // including its last space (0 when it has none).
    const qsizetype spaceEnd = head.lastIndexOf(u' ') + 1;
    if (slash == 0 || !isDigit(head[slash - 1]) || slash + 1 >= head.size() ||
        !isDigit(head[slash + 1]) || head[slash + 1] == u'0')
        return kErrorCell;

    // With "3 2/3" the digits give 0.667, the part up to the last space adds 3, and the result is
    // "3.67". The checks above have already ruled out a zero divisor.
    double value = double(head[slash - 1].unicode() - u'0') / (head[slash + 1].unicode() - u'0');
    if (spaceEnd > 0) {
        if (const auto whole = readNumber(head.left(spaceEnd), separator))
            value += roundDecimals(*whole, 0, Halves::ToEven);
    }
    // The tail is the text from its eighth character on, as stored files have
    // always been read.
    return formatFixed(value, 2, separator) + text.mid(7);
}

QString FractionToDecimal(const QString& text, QChar separator)
{
    if (text.isEmpty())
        return text;
    const auto fraction = fractionFromGlyph(text.back());
    if (!fraction)
        return text;
    return text.chopped(1) + separator + fractionDigits(*fraction);
}

QString Converttofraction(QStringView unit, const QString& quantity,
                          const NotationSettings& settings)
{
    const auto number = readNumber(quantity, settings.decimalSeparator);
    if (!number)
        return {};
    // The notation works in single precision.
    const float v = float(*number);
    if (v == 0)
        return QStringLiteral("  ");

    const float hundredths = std::nearbyint(v * 100.0f); // halves to even
    // h is the fractional part in hundredths: 1.5 gives 150 and then 50. Below 1 nothing is taken
    // off, so 0.996 keeps h at 100 instead of wrapping to 0.
    const float h = v >= 1 ? std::fmod(hundredths, 100.0f) : hundredths;

    // Handles whole numbers such as "3.00" before the unit is looked at, so they read "3" for
    // every class. The size test protects the index of the separator.
    if (quantity.size() >= 3 && quantity.endsWith(QLatin1String("00")) &&
        quantity[quantity.size() - 3] == settings.decimalSeparator)
        return quantity.chopped(3);
    // A very large v can overflow when multiplied by 100, and fmod of infinity is NaN, which would
    // match no interval.
    if (!std::isfinite(v) || !std::isfinite(h))
        return quantity;

    const UnitClass cls = unitClass(unit);
    if (cls == UnitClass::WholeCount) {
        // Pinches, drops and dashes are never fractional.
        if (v <= 1)
            return QStringLiteral("1");
        return QString::number(std::trunc(double(v)), 'f', 0);
    }
    if (settings.metric && cls == UnitClass::Metric)
        return formatPlain(roundDecimals(double(v), 2, Halves::AwayFromZero),
                           settings.decimalSeparator, 2);

    const QString whole = v >= 1 ? QString::number(std::trunc(double(v)), 'f', 0) : QString();
    const bool wide = cls == UnitClass::Wide;
    for (Fraction fraction : kFractions) {
        const FractionInterval interval = wide ? wideInterval(fraction) : narrowInterval(fraction);
        // The lower bound is excluded and the upper included, so a value on a bound shared by two
        // intervals fits just one of them.
        if (h > float(interval.low) && h <= float(interval.high))
            return whole + fractionGlyph(fraction);
    }
    return quantity;
}

QString ExpandQty(const QString& quantity)
{
    const QStringView text = trimSpaces(quantity);
    if (text.isEmpty())
        return {};
    const auto fraction = fractionFromGlyph(text.back());
    if (!fraction)
        return text.toString();
    if (text.size() == 1)
        return QStringLiteral("  ") + fractionText(*fraction);
    return QLatin1Char(' ') + text.chopped(1).toString() + QLatin1Char(' ') +
           fractionText(*fraction);
}

QString SpellOutFraction(const QString& text)
{
    if (text.isEmpty())
        return text;
    const auto fraction = fractionFromGlyph(text.back());
    if (!fraction || *fraction == Fraction::Quarter || *fraction == Fraction::Half ||
        *fraction == Fraction::ThreeQuarters)
        return text;
    // A glyph standing alone keeps the joining space: "⅞" becomes " 7/8".
    return text.chopped(1) + QLatin1Char(' ') + fractionText(*fraction);
}

QString properCase(const QString& text)
{
    QString out = text;
    bool wordStart = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            wordStart = true;
            continue;
        }
        // The first character of a word uses up the capital even when it is no letter, so
        // "(CHOPPED)" becomes "(chopped)".
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = false;
    }
    return out;
}

QString CompressSpaces(QStringView text)
{
    QString out;
    out.reserve(text.size());
    bool previousSpace = false;
    for (QChar c : text) {
        const bool space = c == u' ';
        if (!space || !previousSpace)
            out += c;
        previousSpace = space;
    }
    return out;
}

QuantityEdit afterQuantityEdit(const QString& typed, const NotationSettings& settings)
{
    // A typed "1 1/2" becomes "1.50" here, passes the glyph step unchanged and is read as 1.5; a
    // typed "½" passes here unchanged and becomes ".50" in the glyph step.
    QString s = checkfraction(typed, settings.decimalSeparator);
    if (s.isEmpty())
        s = QStringLiteral(" ");
    s = FractionToDecimal(s, settings.decimalSeparator);
    const auto value = readNumber(s, settings.decimalSeparator);
    // A cell of nothing but spaces counts as empty.
    if (!value && !trimSpaces(typed).isEmpty())
        return {kErrorCell, true, std::nullopt};
    // No unit is passed, which selects the wide fraction intervals whatever unit the row has.
    return {Converttofraction(QStringView(), s, settings), false, value};
}

QString afterWordsEdit(const QString& typed, const NotationSettings& settings)
{
    return settings.ingredCap ? properCase(typed) : typed;
}

} // namespace units
