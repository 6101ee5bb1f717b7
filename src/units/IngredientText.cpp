#include "units/IngredientText.h"

#include "units/Number.h"
#include "units/Scaling.h"
#include "units/UnitCode.h"

#include <cmath>

namespace units {

namespace {

const QString kHeadingMark = QStringLiteral("***");

// "~" separates the parts of a stored line, so it cannot stand inside one.
QString withoutSeparators(QString text)
{
    return text.replace(QLatin1Char('~'), QLatin1Char('-'));
}

// The value a quantity cell is stored with: the typed notation read as a number
// (0 when it is not one), rounded to two decimals.
double cellQuantity(const QString& cell, QChar separator)
{
    QString q = checkfraction(cell, separator);
    if (q.isEmpty())
        q = QStringLiteral(" ");
    q = FractionToDecimal(q, separator);
    const double value = readNumber(q, separator).value_or(0);
    // Twentieths are coarser still: 0.3333 becomes 0.33 here, quantityField writes it as 7, and
    // that reads back as 0.35.
    return roundDecimals(value, 2, Halves::AwayFromZero);
}

// What a grid row is stored as; nothing for a skipped row.
struct StoredLine
{
    double quantity = 0;
    QString unit;
    QString words;
    bool fits = true;
};

std::optional<StoredLine> storedLine(const IngredientRow& row, const NotationSettings& settings)
{
    if (row.words.contains(kHeadingMark))
        return StoredLine{0, QStringLiteral("  "), withoutSeparators(row.words), true};
    // Only a row that holds nothing is left out. A quantity or a unit keeps its
    // row even without words ("1/2 cup" and a tab in a recipe file), and words
    // are kept however short or indented they are: what was typed or read stays.
    QString words = CompressSpaces(row.words.trimmed());
    if (words.isEmpty() && row.quantity.trimmed().isEmpty() && row.unit.trimmed().isEmpty())
        return std::nullopt;
    if (settings.ingredCap)
        words = properCase(words);

    StoredLine line;
    line.words = withoutSeparators(words);
    // The stored format has room for exactly two characters.
    line.unit = padUnitCode(withoutSeparators(row.unit)).left(2);
    line.quantity = cellQuantity(row.quantity, settings.decimalSeparator);
    line.fits = fitStoredQuantity(line.quantity, line.unit);
    if (!line.fits)
        line.quantity = std::copysign(kMaxStoredQuantity, line.quantity);
    return line;
}

} // namespace

bool IngredientLineReader::next(IngredientLineView& line)
{
    const qsizetype size = m_text.size();
    if (m_pos >= size)
        return false;
    // In "30~c flour~" the field ends at 2, the words start at 5, after the two unit characters,
    // and end at 10. The search for the closing mark starts at the words, so the unit is not
    // searched.
    const qsizetype fieldEnd = m_text.indexOf(u'~', m_pos);
    const qsizetype wordsStart = fieldEnd + 3;
    const qsizetype wordsEnd =
        fieldEnd < 0 || wordsStart > size ? -1 : m_text.indexOf(u'~', wordsStart);
    if (wordsEnd < 0) {
        // Moving to the end makes later calls return false as well, and `line` keeps its former
        // contents.
        m_complete = false;
        m_pos = size;
        return false;
    }
    line.quantityField = m_text.mid(m_pos, fieldEnd - m_pos);
    line.unit = m_text.mid(fieldEnd + 1, 2);
    line.words = m_text.mid(wordsStart, wordsEnd - wordsStart);
    m_pos = wordsEnd + 1;
    return true;
}

double IngredientLine::quantity() const
{
    return leadingNumber(quantityField) / 20;
}

ParsedIngredients parseIngredientText(QStringView text)
{
    ParsedIngredients parsed;
    IngredientLineReader reader(text);
    IngredientLineView view;
    // The parts are copied into strings, so the result does not depend on the text staying alive.
    while (reader.next(view))
        parsed.lines.append(
            {view.quantityField.toString(), view.unit.toString(), view.words.toString()});
    parsed.complete = reader.complete();
    return parsed;
}

QString quantityField(double quantity)
{
    // Rounded and written out as a floating-point number: a field that another
    // tool wrote may hold more digits than a whole-number type takes.
    const double twentieths = std::floor(20 * std::fabs(quantity) + 0.5);
    return std::isfinite(twentieths) ? QString::number(twentieths, 'f', 0) : QStringLiteral("0");
}

bool CompressIngredientRow(QString& text, const IngredientRow& row,
                           const NotationSettings& settings)
{
    const auto line = storedLine(row, settings);
    if (!line)
        return false;
    text += quantityField(line->quantity);
    text += QLatin1Char('~');
    text += line->unit;
    text += line->words;
    text += QLatin1Char('~');
    return true;
}

QString CompressIngredients(const IngredientRows& rows, const NotationSettings& settings)
{
    QString text;
    for (const IngredientRow& row : rows)
        CompressIngredientRow(text, row, settings);
    return text;
}

std::optional<int> quantityErrorRow(const IngredientRows& rows, const NotationSettings& settings)
{
    for (qsizetype i = 0; i + 1 < rows.size(); ++i) {
        // Tested on the cell itself, so "Err" blocks saving even in a row that storedLine would
        // skip.
        if (rows[i].quantity == kErrorCell)
            return int(i + 1);
        const auto line = storedLine(rows[i], settings);
        if (line && !line->fits)
            return int(i + 1);
    }
    return std::nullopt;
}

IngredientRows LoadIngredientGrid(QStringView text, const NotationSettings& settings)
{
    IngredientRows rows;
    IngredientLineReader reader(text);
    IngredientLineView line;
    while (reader.next(line)) {
        IngredientRow row;
        row.unit = line.unit.toString();
        row.words = line.words.toString();
        // Only the base is set here; FormatGridQuantities below works on the rows once all are
        // gathered.
        row.base = leadingNumber(line.quantityField) / 20;
        rows.append(std::move(row));
    }
    rows.append(IngredientRow{});
    FormatGridQuantities(rows, settings);
    return rows;
}

std::optional<QString> convertIngredientText(QStringView text, UnitTarget target)
{
    QString out;
    out.reserve(text.size() + 16);
    IngredientLineReader reader(text);
    IngredientLineView line;
    while (reader.next(line)) {
        // Lines without a conversion are written anew too, so a blank field comes out as "0".
        const double q = leadingNumber(line.quantityField) / 20;
        double value = q;
        QString unit;
        if (const auto converted = storedConversion(q, line.unit, target)) {
            value = roundDecimals(converted->quantity, 2, Halves::AwayFromZero);
            unit = converted->unit;
            if (!fitStoredQuantity(value, unit))
                value = std::copysign(kMaxStoredQuantity, value);
        }
        QString field = quantityField(value);
        // A quantity the conversion rounds away to nothing (0.05 oz is 0 g) keeps
        // its line as it was.
        if (!unit.isEmpty() && field == QLatin1String("0") && quantityField(q) != field) {
            // Clearing the unit makes the code below write the line's own one, since the old
            // amount would be wrong beside the new unit.
            field = quantityField(q);
            unit.clear();
        }
        out += field;
        out += QLatin1Char('~');
        if (unit.isEmpty())
            out += line.unit;
        else
            out += unit;
        out += line.words;
        out += QLatin1Char('~');
    }
    // Whatever was converted is dropped, so a caller does not get a text that silently lacks its
    // last line.
    if (!reader.complete())
        return std::nullopt;
    return out;
}

} // namespace units
