/*
 * Checks how quantities are read, rounded and shown. Typed text passes through checkfraction or
 * FractionToDecimal to become decimal text, and Converttofraction turns that into the shown
 * notation, choosing a fraction glyph by interval according to the unit. ExpandQty,
 * SpellOutFraction and the code page functions then express the glyphs for places that cannot show
 * them. The number functions at the end are the base for all of this, and they fix how halves are
 * rounded and which texts count as numbers.
 */
#include "units/Fraction.h"
#include "units/Number.h"
#include "units/QuantityNotation.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace units;

namespace {

const QChar kDot = QLatin1Char('.');
const QChar kComma = QLatin1Char(',');

QString q(const char16_t* text)
{
    return QString::fromUtf16(text);
}

NotationSettings us()
{
    return NotationSettings{kDot, false, true};
}

// Differs from the settings above in the metric switch alone, so a different result for the same
// quantity comes from that switch.
NotationSettings metric()
{
    return NotationSettings{kDot, true, true};
}

} // namespace

TEST(Checkfraction, ReadsTypedFractions)
{
    struct Case
    {
        const char16_t* typed;
        const char16_t* expected;
    };
    // The result is text with two decimals, halves rounded up: 1/8 = 0.125 gives 0.13 and 7/8 =
    // 0.875 gives 0.88. That loses no fraction, because the later choice of a glyph works with
    // intervals and finds ⅛ and ⅞ again. A missing or zero denominator gives "Err" instead of a
    // number.
    const Case cases[] = {
        {u"1 1/2", u"1.50"},
        {u"1/2", u"0.50"},
        {u"1/3", u"0.33"},
        {u"2/3", u"0.67"},
        {u"1/8", u"0.13"},
        {u"7/8", u"0.88"},
        {u"2 1/3", u"2.33"},
        {u"3 3/4", u"3.75"},
        {u" 3 3/4", u"3.75"},
        // Only the digits next to the "/" count.
        {u"11/2", u"0.50"},
        {u"1/16", u"1.00"},
        // A leading part that is not a number is dropped.
        {u"abc 1/2", u"0.50"},
        // The text from the eighth character on is kept after the value.
        {u"1 1/2 cups", u"0.50ups"},
        // Without "/" the text comes back trimmed.
        {u"  2.5 ", u"2.5"},
        {u"abc", u"abc"},
        {u"", u""},
        {u"1/0", u"Err"},
        {u"/2", u"Err"},
        {u"1 x/2", u"Err"},
        {u"1/x", u"Err"},
        {u"1/", u"Err"},
        {u"1234567/8", u"Err"}, // the digit after "/" lies past the first eight characters
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkfraction(q(c.typed), kDot), q(c.expected))
            << QString(q(c.typed)).toStdString();
}

TEST(Checkfraction, UsesTheLocaleSeparator)
{
    EXPECT_EQ(checkfraction(QStringLiteral("1 1/2"), kComma), QStringLiteral("1,50"));
    // The separator applies to reading as well as writing: 1,5 + 1/2 is 2,50.
    EXPECT_EQ(checkfraction(QStringLiteral("1,5 1/2"), kComma), QStringLiteral("2,50"));
}

TEST(FractionToDecimal, ReplacesATrailingGlyph)
{
    // The glyph is replaced by its decimals and the digits before it stay, so a lone glyph gives
    // text without a leading zero, such as ".333". A glyph that is not the last character is left
    // alone.
    EXPECT_EQ(FractionToDecimal(q(u"1½"), kDot), QStringLiteral("1.50"));
    EXPECT_EQ(FractionToDecimal(q(u"⅓"), kDot), QStringLiteral(".333"));
    EXPECT_EQ(FractionToDecimal(q(u"2⅞"), kComma), QStringLiteral("2,875"));
    EXPECT_EQ(FractionToDecimal(q(u"⅛"), kDot), QStringLiteral(".125"));
    EXPECT_EQ(FractionToDecimal(QStringLiteral("12"), kDot), QStringLiteral("12"));
    EXPECT_EQ(FractionToDecimal(q(u"½ cup"), kDot), q(u"½ cup"));
    EXPECT_EQ(FractionToDecimal(QString(), kDot), QString());
}

TEST(Converttofraction, ShowsTheNotation)
{
    struct Case
    {
        const char* unit;
        const char16_t* quantity;
        bool metric;
        const char16_t* expected;
    };
    // A fraction is matched by interval, not by exact value. For cups and spoons the intervals are
    // wide and meet each other: up to 0.18 is ⅛, 0.19 to 0.29 is ¼, 0.30 to 0.42 is ⅓. Other
    // units, such as "oz", stay decimal close to a whole number, at 0.06 or 0.94. Whole units are
    // cut down but not below 1: 2.7 gives 2 and 0.4 gives 1. Zero shows as two blanks, while
    // unreadable text gives an empty result.
    const Case cases[] = {
        {"", u"1.50", false, u"1½"},
        {"", u"0.33", false, u"⅓"},
        {"", u"0.35", false, u"⅓"}, // one third stored as 7 twentieths
        {"", u"0.65", false, u"⅔"},
        {"", u".3", false, u"⅓"},
        {"", u"0.15", false, u"⅛"},
        {"", u"0.9", false, u"⅞"},
        {"", u"2.35", false, u"2⅓"},
        {"", u"2.00", false, u"2"},
        {"", u"2", false, u"2"},
        {"", u"0", false, u"  "},
        {"", u"0.00", false, u"  "},
        {"", u"abc", false, u""},
        {"", u"  ", false, u""},
        {"", u"-2", false, u"-2"},
        // Wide interval edges (hundredths above the lower bound, up to the upper).
        {"c ", u"0.01", false, u"⅛"},
        {"c ", u"0.18", false, u"⅛"},
        {"c ", u"0.19", false, u"¼"},
        {"c ", u"0.29", false, u"¼"},
        {"c ", u"0.30", false, u"⅓"},
        {"c ", u"0.42", false, u"⅓"},
        {"c ", u"0.43", false, u"½"},
        {"c ", u"0.59", false, u"½"},
        {"c ", u"0.60", false, u"⅔"},
        {"c ", u"0.70", false, u"⅔"},
        {"c ", u"0.71", false, u"¾"},
        {"c ", u"0.82", false, u"¾"},
        {"c ", u"0.83", false, u"⅞"},
        {"c ", u"0.97", false, u"⅞"},
        {"c", u"0.97", false, u"⅞"}, // one-letter code without its padding
        {"ts", u"0.05", false, u"⅛"},
        // Narrow intervals for every other unit.
        {"oz", u"0.05", false, u"0.05"},
        {"oz", u"0.06", false, u"0.06"},
        {"oz", u"0.07", false, u"⅛"},
        {"oz", u"0.93", false, u"⅞"},
        {"oz", u"0.94", false, u"0.94"},
        {"oz", u"1.95", false, u"1.95"},
        {"zz", u"1.95", false, u"1.95"}, // unknown code
        {"lb", u"2.20", false, u"2¼"},
        // Drops, pinches and dashes are whole.
        {"pn", u"2.7", false, u"2"},
        {"ds", u"0.4", false, u"1"},
        {"dr", u"1", false, u"1"},
        // Metric units are decimals in metric mode only.
        {"g ", u"250.5", true, u"250.5"},
        {"g ", u"250.5", false, u"250½"},
        {"ml", u"0.333", true, u"0.33"},
        {"kg", u"1.10", true, u"1.1"},
        {"l ", u"0.55", true, u"½"}, // litres are not in the metric class
    };
    for (const Case& c : cases) {
        const NotationSettings settings = c.metric ? metric() : us();
        EXPECT_EQ(Converttofraction(QString::fromLatin1(c.unit), q(c.quantity), settings),
                  q(c.expected))
            << c.unit << " " << QString(q(c.quantity)).toStdString();
    }
}

TEST(Converttofraction, HugeAndCommaQuantitiesDoNotBreakIt)
{
    // The separator is used both to read the quantity and to write decimals; a glyph leaves no
    // separator to write.
    const NotationSettings comma{kComma, true, true};
    EXPECT_EQ(Converttofraction(QStringLiteral("g "), QStringLiteral("2,50"), comma),
              QStringLiteral("2,5"));
    EXPECT_EQ(Converttofraction(QString(), QStringLiteral("1,50"), comma), q(u"1½"));
    // Sixty digits fit no integer type, so the whole part must not be converted to one on the way.
    // The digits have to come back unchanged, also for a unit shown in whole numbers.
    const QString huge(60, QLatin1Char('9'));
    EXPECT_EQ(Converttofraction(QString(), huge, us()), huge);
    EXPECT_EQ(Converttofraction(QStringLiteral("pn"), huge, us()), huge);
}

TEST(ExpandQty, GivesPlainFractions)
{
    // The fraction is set apart from the whole number by a blank, and a further blank leads. With
    // no whole number both blanks remain, giving "  1/2". A quantity without a glyph is just
    // trimmed.
    EXPECT_EQ(ExpandQty(q(u"½")), QStringLiteral("  1/2"));
    EXPECT_EQ(ExpandQty(q(u"2½")), QStringLiteral(" 2 1/2"));
    EXPECT_EQ(ExpandQty(q(u" 1⅓ ")), QStringLiteral(" 1 1/3"));
    EXPECT_EQ(ExpandQty(QStringLiteral(" 3 ")), QStringLiteral("3"));
    EXPECT_EQ(ExpandQty(QStringLiteral("  ")), QString());
}

TEST(SpellOutFraction, SpellsOutTheFourMissingFromTheCodePage)
{
    // ¼, ½ and ¾ exist in Windows-1252 and stay as glyphs. The thirds and eighths do not, so they
    // become digits, with a blank in front that keeps "1⅞" from turning into "17/8".
    EXPECT_EQ(SpellOutFraction(q(u"1½")), q(u"1½"));
    EXPECT_EQ(SpellOutFraction(q(u"1⅞")), QStringLiteral("1 7/8"));
    EXPECT_EQ(SpellOutFraction(q(u"⅓")), QStringLiteral(" 1/3"));
    EXPECT_EQ(SpellOutFraction(q(u"2⅔")), QStringLiteral("2 2/3"));
    EXPECT_EQ(SpellOutFraction(q(u"⅛")), QStringLiteral(" 1/8"));
    EXPECT_EQ(SpellOutFraction(q(u"¾")), q(u"¾"));
    EXPECT_EQ(SpellOutFraction(QString()), QString());
}

TEST(Fractions, GlyphsAndCodePageCodesMapBothWays)
{
    // The codes stand in the order of kFractions, since the loop pairs the two by index.
    // Reordering one without the other breaks the test.
    const uchar codes[] = {177, 188, 178, 189, 179, 190, 185};
    for (int i = 0; i < 7; ++i) {
        const Fraction fraction = kFractions[i];
        EXPECT_EQ(fractionCode(fraction), codes[i]);
        EXPECT_EQ(fractionFromCode(codes[i]), fraction);
        // Glyph and code each have to lead back to the same fraction, so no two fractions may
        // share either.
        EXPECT_EQ(fractionFromGlyph(fractionGlyph(fraction)), fraction);
    }
    EXPECT_FALSE(fractionFromGlyph(QLatin1Char('1')));
    EXPECT_FALSE(fractionFromGlyph(QChar(0x2155))); // one fifth: not one of ours

    const QString shown = q(u"1½ ⅓ ⅔ ⅛ ⅞ ¼ ¾");
    // The result is still a string, holding for each glyph the character whose code stands for it.
    // Encoding it afterwards gives one byte per fraction; ⅓ for example becomes B2. Without this
    // step the encoder would have no byte for the thirds and eighths.
    const QString forFile = fractionsToCodePage(shown);
    QStringEncoder encode("windows-1252");
    const QByteArray bytes = encode(forFile);
    EXPECT_EQ(bytes, QByteArray("1\xBD \xB2 \xB3 \xB1 \xB9 \xBC \xBE"));
    // Reading back has to restore all seven glyphs, including the ones that need no replacement.
    EXPECT_EQ(fractionsFromCodePage(forFile), shown);
}

TEST(Notation, CompressSpacesAndProperCase)
{
    // Runs of blanks shrink to one blank, but leading and trailing ones are not removed
    // altogether. Line breaks are no blanks and stay, even two in a row.
    EXPECT_EQ(CompressSpaces(u"a  b   c"), QStringLiteral("a b c"));
    EXPECT_EQ(CompressSpaces(u" a "), QStringLiteral(" a "));
    EXPECT_EQ(CompressSpaces(u"  a\n\n  b"), QStringLiteral(" a\n\n b"));
    // The rest of each word is lowered as well, so capitals typed inside a word are lost. Accented
    // letters are kept, and so are double blanks.
    EXPECT_EQ(properCase(QStringLiteral("fresh BASIL leaves")),
              QStringLiteral("Fresh Basil Leaves"));
    EXPECT_EQ(properCase(QStringLiteral("  crème  fraîche")), q(u"  Crème  Fraîche"));
}

TEST(AfterEdit, QuantityCellShowsTheNotationOrErr)
{
    struct Case
    {
        const char16_t* typed;
        const char16_t* shown;
        bool refused;
    };
    // The cell is empty for blank input, which is accepted, and "Err" for input that is refused.
    // "1½" reads as 1.50, but in "1 ½" the blank stays between the digit and the decimals, and
    // text with a blank inside is not a number.
    const Case cases[] = {
        {u"1 1/2", u"1½", false}, {u"1/3", u"⅓", false},  {u"⅓", u"⅓", false},
        {u".3", u"⅓", false},     {u"1½", u"1½", false},  {u"1.5", u"1½", false},
        {u"2", u"2", false},      {u"", u"", false},      {u"   ", u"", false},
        {u"abc", u"Err", true},   {u"1/0", u"Err", true}, {u"1 ½", u"Err", true},
    };
    for (const Case& c : cases) {
        const QuantityEdit edit = afterQuantityEdit(q(c.typed), us());
        EXPECT_EQ(edit.cell, q(c.shown)) << QString(q(c.typed)).toStdString();
        EXPECT_EQ(edit.refused, c.refused) << QString(q(c.typed)).toStdString();
    }
    // Typed quantities always take the wide intervals, whatever the unit.
    EXPECT_EQ(afterQuantityEdit(QStringLiteral("0.05"), metric()).cell, q(u"⅛"));
}

TEST(AfterEdit, WordsFollowIngredCap)
{
    EXPECT_EQ(afterWordsEdit(QStringLiteral("plain FLOUR"), us()), QStringLiteral("Plain Flour"));
    NotationSettings asTyped = us();
    // With the setting off the words are returned as typed, capitals included.
    asTyped.ingredCap = false;
    EXPECT_EQ(afterWordsEdit(QStringLiteral("plain FLOUR"), asTyped),
              QStringLiteral("plain FLOUR"));
}

TEST(Number, ReadsAndRoundsDecimalText)
{
    // The whole text has to be a number: surrounding blanks are accepted, and digits may be
    // missing on one side of the separator but not on both. Exponents, hexadecimal and the
    // separator of another locale are refused.
    EXPECT_EQ(readNumber(u" 1.5 ", kDot), 1.5);
    EXPECT_EQ(readNumber(u"-.25", kDot), -0.25);
    EXPECT_EQ(readNumber(u"2.", kDot), 2.0);
    EXPECT_EQ(readNumber(u"1,5", kComma), 1.5);
    for (const char16_t* bad : {u"", u"  ", u".", u"-", u"1.5.2", u"1,5", u"1e5", u"1 5", u"0x10"})
        EXPECT_FALSE(readNumber(bad, kDot)) << QString(q(bad)).toStdString();
    // A value too large for a double gives no result instead of infinity, which would otherwise
    // spread through later calculations.
    EXPECT_FALSE(readNumber(QString(400, QLatin1Char('9')), kDot)); // beyond double

    // This reader is the lenient one: it takes the digits at the start, ignores what follows and
    // gives 0 when there are none.
    EXPECT_EQ(leadingNumber(u"30"), 30);
    EXPECT_EQ(leadingNumber(u""), 0);
    EXPECT_EQ(leadingNumber(u"  12abc"), 12);
    EXPECT_EQ(leadingNumber(u"abc"), 0);
    EXPECT_EQ(leadingNumber(u"-20"), -20);

    EXPECT_EQ(formatFixed(0.125, 2, kDot), QStringLiteral("0.13"));
    EXPECT_EQ(formatFixed(0.875, 2, kDot), QStringLiteral("0.88"));
    // The double nearest to 1.005 lies slightly below it, so rounding the binary value would give
    // 1.00. The expected 1.01 shows that the decimal value counts.
    EXPECT_EQ(formatFixed(1.005, 2, kDot), QStringLiteral("1.01"));
    // A negative value that rounds to zero must not keep its minus sign.
    EXPECT_EQ(formatFixed(-0.001, 2, kDot), QStringLiteral("0.00"));
    EXPECT_EQ(formatFixed(1.5, 2, kComma), QStringLiteral("1,50"));
    EXPECT_EQ(formatPlain(7.0 / 20, kDot), QStringLiteral("0.35"));
    EXPECT_EQ(formatPlain(2, kDot), QStringLiteral("2"));
    // Large values are written out in full, without an exponent, which readNumber would not
    // accept.
    EXPECT_EQ(formatPlain(1e20, kDot), QStringLiteral("100000000000000000000"));
    // Whole values and short decimals of any size come out as their shortest text.
    const struct
    {
        double value;
        const char* text;
    } plain[] = {{1640.0 / 20, "82"},       {11059.0 / 20, "552.95"}, {1.0 / 20, "0.05"},
                 {19581.0 / 20, "979.05"},  {19980.0 / 20, "999"},    {123456.75, "123456.75"},
                 {0.1 + 0.2, "0.3"},        {-552.95, "-552.95"},     {99999999.5, "99999999.5"}};
    // The text has to hide the binary error: 0.1 + 0.2 is slightly more than 0.3 as a double but
    // is written "0.3".
    for (const auto& c : plain)
        EXPECT_EQ(formatPlain(c.value, kDot), QLatin1String(c.text)) << c.text;
    // These comparisons are exact: rounding to more decimals than the value has must return the
    // very same double.
    EXPECT_EQ(roundDecimals(82, 10, Halves::AwayFromZero), 82);
    EXPECT_EQ(roundDecimals(552.95, 10, Halves::ToEven), 552.95);
    // The caller chooses what happens to halves. To even, 0.125 gives 0.12, where formatFixed
    // gives 0.13 for the same value. Away from zero works by size, so -2.5 gives -3.
    EXPECT_EQ(roundDecimals(0.125, 2, Halves::ToEven), 0.12);
    EXPECT_EQ(roundDecimals(0.135, 2, Halves::ToEven), 0.14);
    EXPECT_EQ(roundDecimals(2.5, 0, Halves::ToEven), 2);
    EXPECT_EQ(roundDecimals(-2.5, 0, Halves::AwayFromZero), -3);
}
