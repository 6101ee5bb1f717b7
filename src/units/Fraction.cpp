/*
 * Maps the seven kitchen fractions to their glyph, byte code, decimal digits, text and rounding
 * intervals. One constant table serves the lookups in both directions, and the two text functions
 * use them to swap glyphs and code characters one for one, so the length of a text never changes.
 */
#include "units/Fraction.h"

namespace units {

namespace {

// The table rows must stand in the order of the enumerators, since info() uses the enumerator's
// value as the index.
struct FractionInfo
{
    char16_t glyph;
    uchar code;
    const char* digits;
    const char* text;
    FractionInterval wide;
    // Differs from the wide interval only at the ends: 4 hundredths is an eighth and 95 is seven
    // eighths for wide units, while narrow units give no fraction for either.
    FractionInterval narrow;
};

// Indexed by Fraction.
constexpr FractionInfo kInfo[] = {
    {u'\u215B', 177, "125", "1/8", {0, 18}, {6, 18}},
    {u'\u00BC', 188, "25", "1/4", {18, 29}, {18, 29}},
    {u'\u2153', 178, "333", "1/3", {29, 42}, {29, 42}},
    {u'\u00BD', 189, "50", "1/2", {42, 59}, {42, 59}},
    {u'\u2154', 179, "667", "2/3", {59, 70}, {59, 70}},
    {u'\u00BE', 190, "75", "3/4", {70, 82}, {70, 82}},
    {u'\u215E', 185, "875", "7/8", {82, 100}, {82, 93}},
};

const FractionInfo& info(Fraction fraction)
{
    return kInfo[static_cast<int>(fraction)];
}

} // namespace

QChar fractionGlyph(Fraction fraction)
{
    return QChar(info(fraction).glyph);
}

uchar fractionCode(Fraction fraction)
{
    return info(fraction).code;
}

QString fractionDigits(Fraction fraction)
{
    return QString::fromLatin1(info(fraction).digits);
}

QString fractionText(Fraction fraction)
{
    return QString::fromLatin1(info(fraction).text);
}

std::optional<Fraction> fractionFromGlyph(QChar c)
{
    // Every glyph lies in U+00BC..U+00BE or U+2153..U+215E.
    const char16_t u = c.unicode();
    // Turns away ordinary characters without a search. Characters inside the ranges that are not
    // in the table, such as U+2155, fall through to the loop and also give nothing.
    if (u < 0x00BC || (u > 0x00BE && u < 0x2153) || u > 0x215E)
        return std::nullopt;
    for (Fraction fraction : kFractions) {
        if (info(fraction).glyph == u)
            return fraction;
    }
    return std::nullopt;
}

std::optional<Fraction> fractionFromCode(uchar code)
{
    for (Fraction fraction : kFractions) {
        if (info(fraction).code == code)
            return fraction;
    }
    return std::nullopt;
}

FractionInterval wideInterval(Fraction fraction)
{
    return info(fraction).wide;
}

FractionInterval narrowInterval(Fraction fraction)
{
    return info(fraction).narrow;
}

QString fractionsToCodePage(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (const auto fraction = fractionFromGlyph(c))
            c = QChar(ushort(fractionCode(*fraction))); // Latin-1 and Windows-1252 agree here
    }
    return out;
}

QString fractionsFromCodePage(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        // Without this test the cast to uchar would keep only the low byte, and U+01BC would pass
        // for code 188 and turn into a quarter.
        if (c.unicode() > 0xFF)
            continue;
        if (const auto fraction = fractionFromCode(uchar(c.unicode())))
            c = fractionGlyph(*fraction);
    }
    return out;
}

} // namespace units
