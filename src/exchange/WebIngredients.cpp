#include "exchange/WebIngredients.h"

#include "units/MeasureWords.h"
#include "exchange/SmartPaste.h"
#include "units/IngredientText.h"
#include "units/Number.h"

#include <QRegularExpression>

namespace exchange::web {

namespace {

const QString kNoUnit = QStringLiteral("  ");

// A quantity at the start of a line, in the forms the line has after
// normalising: "1 1/2", "1/2", "2", "1.5", ".5".
const QString kQuantity = QStringLiteral("(?:\\d+ \\d+/\\d+|\\d+/\\d+|\\d+(?:[.,]\\d+)?|\\.\\d+)");

struct FractionGlyph
{
    char16_t glyph;
    int numerator;
    int denominator;
};

constexpr FractionGlyph kFractionGlyphs[] = {
    {0xbc, 1, 4},   {0xbd, 1, 2},   {0xbe, 3, 4},   {0x2150, 1, 7}, {0x2151, 1, 9},
    {0x2152, 1, 10}, {0x2153, 1, 3}, {0x2154, 2, 3}, {0x2155, 1, 5}, {0x2156, 2, 5},
    {0x2157, 3, 5}, {0x2158, 4, 5}, {0x2159, 1, 6}, {0x215a, 5, 6}, {0x215b, 1, 8},
    {0x215c, 3, 8}, {0x215d, 5, 8}, {0x215e, 7, 8}};

const FractionGlyph* fractionGlyph(QChar c)
{
    for (const FractionGlyph& f : kFractionGlyphs) {
        if (f.glyph == c.unicode())
            return &f;
    }
    return nullptr;
}

// Superscript and subscript digits (as in "¹⁄₂") as plain digits; -1 otherwise.
int smallDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u == 0x2070 || u == 0x2080)
        return 0;
    if (u == 0xb9)
        return 1;
    if (u == 0xb2 || u == 0xb3)
        return u - 0xb0;
    if (u >= 0x2074 && u <= 0x2079)
        return u - 0x2070;
    if (u >= 0x2081 && u <= 0x2089)
        return u - 0x2080;
    return -1;
}

bool isBullet(QChar c)
{
    switch (c.unicode()) {
    case 0x2022: case 0xb7: case 0x25a2: case 0x2610: case 0x25a1: case 0x25fb: case 0x25aa:
    case 0x2023: case 0x25e6: case 0x2043: case 0x2713: case 0x2714:
        return true;
    default:
        return false;
    }
}

// The line with list bullets taken off the front and runs of spaces reduced.
QString withoutBullets(const QString& line)
{
    QString text = line;
    text.replace(QChar(0xa0), u' ');
    qsizetype i = 0;
    while (i < text.size()) {
        if (isBullet(text[i]) || text[i] == u' ') {
            ++i;
        } else if ((text[i] == u'-' || text[i] == u'*') && i + 1 < text.size() &&
                   text[i + 1] == u' ') {
            i += 2;
        } else {
            break;
        }
    }
    return removeExtraSpaces(text.mid(i));
}

// Fraction characters as plain fractions, with a space between a whole number
// and its fraction ("1½", "1 ½" and "1-½" give "1 1/2").
QString plainFractions(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (const int d = smallDigit(c); d >= 0) {
            out += QChar(u'0' + d);
        } else if (c == QChar(0x2044) || c == QChar(0x2215)) {
            out += u'/';
        } else if (const FractionGlyph* f = fractionGlyph(c)) {
            const qsizetype n = out.size();
            if (n >= 2 && (out[n - 1] == u' ' || out[n - 1] == u'-') && out[n - 2].isDigit())
                out[n - 1] = u' ';
            else if (n >= 1 && out[n - 1].isDigit())
                out += u' ';
            out += QStringLiteral("%1/%2").arg(f->numerator).arg(f->denominator);
            if (i + 1 < text.size() && text[i + 1].isLetter())
                out += u' ';
        } else {
            out += c;
        }
    }
    return out;
}

// A fraction with more than one digit above or below the line ("1/16",
// "1 11/16") as a decimal number, since the notation reads fractions by the
// digits next to the "/" only.
QString quantityForPaste(const QString& quantity, QChar separator)
{
    static const QRegularExpression parts(QStringLiteral("^(?:(\\d+) )?(\\d+)/(\\d+)$"));
    const QRegularExpressionMatch match = parts.match(quantity);
    if (!match.hasMatch()) {
        QString plain = quantity;
        plain.replace(u'.', separator);
        return plain;
    }
    if (match.capturedLength(2) == 1 && match.capturedLength(3) == 1)
        return quantity;
    const double denominator = match.captured(3).toDouble();
    if (denominator == 0 || match.capturedLength(2) > 6 || match.capturedLength(3) > 6)
        return quantity;
    const double value = match.captured(1).toDouble() + match.captured(2).toDouble() / denominator;
    return units::formatPlain(value, separator, 4);
}

units::IngredientRow wordsOnly(const QString& line)
{
    units::IngredientRow row;
    row.words = line;
    return row;
}

// A second measure right after the first ("/250 g", "/ 250 g") in brackets, as
// the same measure written "2 cups (250 g)" reads.
QString secondMeasure(const QString& rest)
{
    static const QRegularExpression measure(
        QStringLiteral("^/\\s*(%1)\\s*([^\\s/]+)(.*)$").arg(kQuantity));
    const QRegularExpressionMatch match = measure.match(rest);
    if (!match.hasMatch() || webUnitCode(match.captured(2)) == kNoUnit)
        return rest;
    return QStringLiteral("(%1 %2)%3").arg(match.captured(1), match.captured(2),
                                          match.captured(3));
}

// A unit word and what follows it: the word's spelling that the measure words
// know, and the number of words it took ("fl. oz." is two).
struct UnitAtStart
{
    QString code;
    QString word;  // a spelling getmeasure reads as `code`
    QString rest;  // what follows the unit
};

std::optional<UnitAtStart> unitAtStart(const QString& text)
{
    static const QRegularExpression fluidOunce(
        QStringLiteral("^(?:fl\\.?\\s*oz\\.?|fluid\\s+ounces?)(?=[\\s/]|$)"),
        QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch match = fluidOunce.match(text); match.hasMatch())
        return UnitAtStart{QStringLiteral("fl"), QStringLiteral("fl"),
                           text.mid(match.capturedEnd()).trimmed()};
    qsizetype end = 0;
    while (end < text.size() && text[end] != u' ' && text[end] != u'/')
        ++end;
    const QStringView word = QStringView(text).left(end);
    const QString code = webUnitCode(word);
    if (code == kNoUnit)
        return std::nullopt;
    QString canonical = word.toString();
    if (units::getmeasure(canonical) != code) {
        // The spelling that made it known: without its period, or in the singular.
        for (QString candidate : {canonical.chopped(canonical.endsWith(u'.') ? 1 : 0).toLower(),
                                  canonical.toLower().chopped(qMin<qsizetype>(2, canonical.size()))}) {
            if (units::getmeasure(candidate) == code) {
                canonical = candidate;
                break;
            }
        }
        if (units::getmeasure(canonical) != code)
            canonical = code.trimmed() == u"tb" ? QStringLiteral("tbsp") : code.trimmed();
    }
    return UnitAtStart{code, canonical, text.mid(end).trimmed()};
}

} // namespace

QString webUnitCode(QStringView word)
{
    if (word.isEmpty())
        return kNoUnit;
    QString code = units::getmeasure(word);
    if (code != kNoUnit)
        return code;
    QStringView bare = word;
    if (bare.endsWith(u'.'))
        bare.chop(1);
    if (bare.isEmpty())
        return kNoUnit;
    code = units::getmeasure(bare);
    if (code != kNoUnit)
        return code;
    const QString lower = bare.toString().toLower();
    if (lower.endsWith(QLatin1StringView("es")) && lower.size() > 3) {
        code = units::getmeasure(QStringView(lower).chopped(2));
        if (code != kNoUnit)
            return code;
    }
    static const struct
    {
        const char* word;
        const char* measure;
    } aliases[] = {{"pkg", "package"}, {"pkgs", "package"}, {"gal", "gallon"},
                   {"gals", "gallon"}, {"kilo", "kg"},      {"kilos", "kg"},
                   {"tbl", "tbsp"},    {"tbls", "tbsp"},    {"tblsp", "tbsp"},
                   {"gr", "g"},        {"grs", "g"},        {"ltr", "l"}};
    for (const auto& alias : aliases) {
        if (lower == QLatin1StringView(alias.word))
            return units::getmeasure(QString::fromLatin1(alias.measure));
    }
    return kNoUnit;
}

units::IngredientRow ingredientRow(const QString& line, const units::NotationSettings& settings)
{
    const QString asWritten = withoutBullets(line);
    QString text = plainFractions(asWritten);
    static const QRegularExpression hyphenated(QStringLiteral("^(\\d+)-(\\d+/\\d+)(?=\\s|$)"));
    text.replace(hyphenated, QStringLiteral("\\1 \\2"));
    static const QRegularExpression range(
        QStringLiteral("^%1\\s*(?:-|\u2013|\u2014|to\\b|or\\b)\\s*[\\d.]").arg(kQuantity),
        QRegularExpression::CaseInsensitiveOption);
    if (range.match(text).hasMatch())
        return wordsOnly(asWritten);
    // "250g" as "250 g", when the letters are a unit.
    static const QRegularExpression glued(QStringLiteral("^(\\d+(?:[.,]\\d+)?)([A-Za-z]+\\.?)(?=[\\s/]|$)"));
    if (const QRegularExpressionMatch match = glued.match(text);
        match.hasMatch() && webUnitCode(match.captured(2)) != kNoUnit)
        text = match.captured(1) + u' ' + text.mid(match.capturedStart(2));

    static const QRegularExpression quantity(QStringLiteral("^(%1)(?=\\s|$)").arg(kQuantity));
    const QRegularExpressionMatch found = quantity.match(text);
    if (!found.hasMatch())
        return wordsOnly(asWritten);
    QString rest = text.mid(found.capturedEnd()).trimmed();

    // A size in brackets before the unit follows the unit: "1 (14-ounce) can".
    QString size;
    if (rest.startsWith(u'(')) {
        const qsizetype close = rest.indexOf(u')');
        if (close > 0) {
            const QString after = rest.mid(close + 1).trimmed();
            if (unitAtStart(after)) {
                size = rest.left(close + 1);
                rest = after;
            }
        }
    }
    QString words = rest;
    QString unitWord;
    if (const std::optional<UnitAtStart> unit = unitAtStart(rest)) {
        unitWord = unit->word;
        words = secondMeasure(unit->rest);
    }
    if (!size.isEmpty())
        words = size + (words.isEmpty() ? QString() : u' ' + words);

    QString normalised = quantityForPaste(found.captured(1), settings.decimalSeparator);
    if (!unitWord.isEmpty())
        normalised += u' ' + unitWord;
    // Smart paste takes the word after the quantity as the unit only when more
    // follows it; a row that is nothing but a quantity and its unit is read
    // through an empty word.
    normalised += u' ' + words;
    std::optional<units::IngredientRow> row = pasteIngredientLine(normalised, settings);
    if (!row || row->quantity.trimmed().isEmpty() || row->quantity == units::kErrorCell)
        return wordsOnly(asWritten);
    if (!unitWord.isEmpty() && row->unit.trimmed().isEmpty())
        return wordsOnly(asWritten);
    row->words = row->words.trimmed();
    if (row->words.isEmpty()) // the line reads better as it was written
        return wordsOnly(asWritten);
    // A quantity the stored line cannot hold would refuse the whole recipe.
    if (units::quantityErrorRow({*row, units::IngredientRow{}}, settings))
        return wordsOnly(asWritten);
    return *row;
}

units::IngredientRows ingredientRows(const QStringList& lines,
                                     const units::NotationSettings& settings)
{
    units::IngredientRows rows;
    for (const QString& line : lines) {
        units::IngredientRow row = ingredientRow(line, settings);
        if (!row.isEmpty())
            rows << row;
    }
    return rows;
}

} // namespace exchange::web
