#include "exchange/SmartPaste.h"

#include "exchange/MasterCookReader.h"

#include "units/MeasureWords.h"
#include "units/Fraction.h"
#include "units/Number.h"
#include "units/QuantityNotation.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace exchange {

namespace {

// Web pages put no-break and thin spaces, tabs and the fraction slash into
// quantities ("1\u00a01\u20442"): they read as the plain space and "/".
QString plainSpacesAndSlashes(QString line)
{
    // One character replaces one character, so the length stays as it was and the line can be
    // changed in place.
    for (QChar& c : line) {
        if (c == QChar(0x2044))
            c = QLatin1Char('/');
        else if (c != u' ' && c.isSpace())
            c = QLatin1Char(' ');
    }
    return line;
}

// "1-1/2" and "1-½", as many recipes write one and a half: a whole number
// joined by a hyphen to a fraction is that whole number and the fraction
// ("1 1/2"). Nothing else is read: "2-3" is a range and stays in the words.
QString joinedFraction(const QString& word)
{
    static const QRegularExpression joined(QStringLiteral("^([0-9]+)-(([0-9]+/[0-9]+)|.)$"));
    const QRegularExpressionMatch match = joined.match(word);
    if (!match.hasMatch())
        return word;
    if (match.hasCaptured(3))
        return match.captured(1) + QLatin1Char(' ') + match.captured(3);
    const QString glyph = match.captured(2);
    return units::fractionFromGlyph(glyph.front()) ? match.captured(1) + glyph : word;
}

} // namespace

QStringList ParseString(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    // A text that ends in a line end leaves start at its size, so no empty line is added after it.
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        // The last piece has no line end. It is dropped when nothing but white space is left in
        // it, while an empty line with a line end of its own is kept below.
        if (end == text.size()) {
            const QString last = removeExtraSpaces(plainSpacesAndSlashes(text.mid(start)));
            if (!last.isEmpty())
                lines << last;
            break;
        }
        lines << removeExtraSpaces(plainSpacesAndSlashes(text.mid(start, end - start)));
        start = end + 1;
        // CR LF counts as one end: "a", CR LF, CR LF, "b" gives "a", "", "b". Without this step
        // the LF would add an empty line each time.
        if (text[end] == u'\r' && start < text.size() && text[start] == u'\n')
            ++start;
    }
    return lines;
}

QString removeExtraSpaces(const QString& text)
{
    // toString() makes a string of its own before the temporary from CompressSpaces goes away.
    return units::trimSpaces(units::CompressSpaces(text)).toString();
}

bool isPastedQuantity(const QString& text, QChar separator)
{
    if (units::isNumber(text, separator))
        return true;
    // The loop below would let an empty text through, as it has no character to refuse.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        const bool allowed = (c >= u'0' && c <= u'9') || c == u'/' || c == u'.' || c == u',' ||
                             c == u' ' || units::fractionFromGlyph(c).has_value();
        if (!allowed)
            return false;
    }
    return true;
}

namespace {

// A line that cannot be split into quantity, unit and words (one word, or a
// quantity with nothing after it) goes whole into the words, so that nothing
// pasted is lost; only an empty line gives no row.
std::optional<units::IngredientRow> wordsOnly(const QString& line)
{
    if (line.isEmpty())
        return std::nullopt;
    units::IngredientRow row;
    row.words = commaForDashes(line);
    return row;
}

} // namespace

std::optional<units::IngredientRow> pasteIngredientLine(const QString& line,
                                                        const units::NotationSettings& settings)
{
    qsizetype space = line.indexOf(u' ');
    if (space < 0)
        return wordsOnly(line);
    QString candidate;
    if (space + 2 < line.size() && line[space + 2] == u'/') {
        // "1 1/2 cups": the quantity runs to the space after the fraction.
        space = line.indexOf(u' ', space + 3);
        if (space < 0)
            return wordsOnly(line);
        candidate = line.left(space);
    } else if (space + 1 < line.size() && units::fractionFromGlyph(line[space + 1]) &&
               (space + 2 == line.size() || line[space + 2] == u' ')) {
        // "1 ½ cups": a fraction glyph of its own after the whole number joins it.
        candidate = line.left(space) + line[space + 1];
        space = line.indexOf(u' ', space + 2);
        if (space < 0)
            return wordsOnly(line);
    } else {
        candidate = joinedFraction(line.left(space));
    }

    units::IngredientRow row;
    QString words;
    if (isPastedQuantity(candidate, settings.decimalSeparator)) {
        const qsizetype wordEnd = line.indexOf(u' ', space + 1);
        const QStringView unitWord =
            wordEnd < 0 ? QStringView() : QStringView(line).sliced(space + 1, wordEnd - space - 1);
        const QString code = wordEnd >= 0 ? units::getmeasure(unitWord) : QString();
        if (wordEnd >= 0 && code != QLatin1String("  ")) {
            row.unit = code;
            words = line.mid(wordEnd + 1);
        } else {
            words = line.mid(space + 1);
        }
        // A quantity typed with a fraction glyph reads like the same number typed
        // as decimals, as in the ingredient grid.
        const QString decimal = units::FractionToDecimal(
            units::checkfraction(candidate, settings.decimalSeparator), settings.decimalSeparator);
        row.quantity = units::Converttofraction(row.unit, decimal, settings);
    } else {
        words = line;
    }
    row.words = commaForDashes(words);
    return row;
}

units::IngredientRows pasteIngredients(const QString& text, const units::NotationSettings& settings)
{
    units::IngredientRows rows;
    for (const QString& line : ParseString(text)) {
        // Blank lines and headings of one word give no row and are passed over.
        if (auto row = pasteIngredientLine(line, settings))
            rows << *row;
    }
    return rows;
}

QJsonArray rowsToJson(const units::IngredientRows& rows)
{
    QJsonArray array;
    for (const units::IngredientRow& row : rows) {
        array.append(QJsonObject{{QStringLiteral("quantity"), row.quantity},
                                 {QStringLiteral("unit"), row.unit},
                                 {QStringLiteral("words"), row.words}});
    }
    return array;
}

} // namespace exchange
