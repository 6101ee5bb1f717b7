/*
 * Text helpers for turning the lines of exchange files into ingredient rows and directions.
 * Amounts are read and written with the file's "." throughout, so the user's separator has no
 * influence here. A quantity that cannot be read is moved into the row's words instead of being
 * lost. The helpers keep no state; those that take a row change it in place.
 */
#include "exchange/ImportCommon.h"

#include "units/Fraction.h"
#include "units/Number.h"
#include "units/QuantityNotation.h"

namespace exchange {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

std::optional<double> fractionAmount(QStringView amount)
{
    const qsizetype slash = amount.indexOf(u'/');
    if (slash < 0)
        return std::nullopt;
    // Works outwards from the slash, so text touching the digits is left out. In "1 1/2" the slash
    // is at 3, the numerator is "1" and the denominator "2", giving 0.5.
    qsizetype numeratorStart = slash;
    while (numeratorStart > 0 && isDigit(amount[numeratorStart - 1]))
        --numeratorStart;
    qsizetype denominatorEnd = slash + 1;
    while (denominatorEnd < amount.size() && isDigit(amount[denominatorEnd]))
        ++denominatorEnd;
    if (numeratorStart == slash || denominatorEnd == slash + 1)
        return std::nullopt;
    // Whole-number digit runs; eight digits are more than any amount needs.
    const QStringView numeratorText = amount.sliced(numeratorStart, slash - numeratorStart);
    const QStringView denominatorText = amount.sliced(slash + 1, denominatorEnd - slash - 1);
    if (numeratorText.size() > 8 || denominatorText.size() > 8)
        return std::nullopt;
    const double denominator = denominatorText.toDouble();
    if (denominator == 0)
        return std::nullopt;
    double value = numeratorText.toDouble() / denominator;

    // Continuing "1 1/2": the last space before the slash is at 1, the text in front of it is "1",
    // and the sum is 1.5. A space at 0 has no whole number before it.
    const qsizetype space = amount.left(slash).lastIndexOf(u' ');
    if (space > 0) {
        QString whole = amount.left(space).toString();
        whole.remove(QLatin1Char(' '));
        if (const auto number = units::readNumber(whole, kFileDecimalPoint))
            value += units::roundDecimals(*number, 0, units::Halves::ToEven);
    }
    return value;
}

QString convertLeadingFraction(const QString& line, int head, int width)
{
    QStringView start = QStringView(line).left(head);
    while (start.endsWith(u' '))
        start.chop(1);
    const auto value = fractionAmount(start);
    if (!value)
        return line;
    // With `head` and `width` both 7, "1 1/2  c  flour" becomes "1.50   c  flour": the padding
    // keeps later columns in place. A value longer than `width` is not cut and pushes the rest to
    // the right.
    QString result = units::formatFixed(*value, 2, kFileDecimalPoint);
    if (result.size() < width)
        result += QString(width - result.size(), QLatin1Char(' '));
    return result + line.mid(width);
}

QString importedWords(QString words)
{
    // Must come before the test for a leading comma, so that a leading ";" is caught too. Words
    // that begin with spaces but no comma keep those spaces.
    words.replace(QLatin1Char(';'), QLatin1Char(','));
    qsizetype start = 0;
    while (start < words.size() && words[start] == u' ')
        ++start;
    if (start == words.size() || words[start] != u',')
        return words;
    while (start < words.size() && (words[start] == u',' || words[start] == u' '))
        ++start;
    return words.mid(start);
}

namespace {

// A quantity as written that the notation reads whole: digits, the decimal
// point, spaces, "/" and fraction glyphs only ("1-1 1/2" would otherwise read
// as a half).
bool readableQuantity(QStringView text)
{
    for (const QChar c : text) {
        if (!c.isDigit() && c != kFileDecimalPoint && c != u' ' && c != u'/' &&
            !units::fractionFromGlyph(c))
            return false;
    }
    // Only the separator is set, to the file's own, so the answer does not depend on the user's
    // settings.
    units::NotationSettings notation;
    notation.decimalSeparator = kFileDecimalPoint;
    return !units::afterQuantityEdit(text.toString(), notation).refused;
}

} // namespace

bool keepUnreadableQuantity(units::IngredientRow& row, QStringView quantityAsWritten,
                            QStringView headAsWritten)
{
    // A missing quantity is not an unreadable one, so such a row stays as it is.
    const QStringView quantity = quantityAsWritten.trimmed();
    if (quantity.isEmpty() || readableQuantity(quantity))
        return false;
    // For the quantity "1-2", the head "1-2 c" and the words "flour", the row ends with no
    // quantity, a unit of two spaces and the words "1-2 c flour".
    row.quantity.clear();
    row.unit = QStringLiteral("  ");
    prependWords(row, headAsWritten);
    return true;
}

void prependWords(units::IngredientRow& row, QStringView text)
{
    const QString head = units::CompressSpaces(text.trimmed());
    if (head.isEmpty())
        return;
    // `rest` looks into `row.words`, so the new text is built in full before it is assigned. Of
    // several calls on one row, the last one's text stands first.
    const QStringView rest = QStringView(row.words).trimmed();
    row.words = rest.isEmpty() ? head : head + QLatin1Char(' ') + rest.toString();
}

bool isBlank(QStringView line)
{
    for (const QChar c : line) {
        if (c != u' ')
            return false;
    }
    return true;
}

QStringView withoutLeadingSpaces(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return text.sliced(i);
}

QString cutLastFour(QString directions)
{
    directions.chop(4);
    return directions;
}

} // namespace exchange
