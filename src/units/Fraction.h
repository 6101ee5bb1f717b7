#pragma once

#include <QChar>
#include <QString>
#include <optional>

namespace units {

// The seven fractions of the quantity notation, in the order that picking a
// fraction for a number tries them.
enum class Fraction
{
    Eighth,
    Quarter,
    Third,
    Half,
    TwoThirds,
    ThreeQuarters,
    SevenEighths
};

inline constexpr Fraction kFractions[] = {
    Fraction::Eighth,    Fraction::Quarter,       Fraction::Third,       Fraction::Half,
    Fraction::TwoThirds, Fraction::ThreeQuarters, Fraction::SevenEighths};

// The glyph shown on screen (½ ¼ ¾ ⅓ ⅔ ⅛ ⅞).
QChar fractionGlyph(Fraction fraction);
// The byte that stands for the fraction in Windows-1252 text. Only 188, 189 and
// 190 are the code page's own fraction characters; 177, 178, 179 and 185 are
// given these meanings by the program's stored files and mails.
uchar fractionCode(Fraction fraction);
// The decimal digits read back after the separator ("5" for a half is "50").
QString fractionDigits(Fraction fraction);
// Plain numerator/denominator text, "1/2".
QString fractionText(Fraction fraction);

std::optional<Fraction> fractionFromGlyph(QChar c);
std::optional<Fraction> fractionFromCode(uchar code);

// Hundredths covered by a fraction: above `low`, at most `high`. Wide units take
// the wide intervals, every other unit the narrow ones.
struct FractionInterval
{
    int low;
    int high;
};
FractionInterval wideInterval(Fraction fraction);
FractionInterval narrowInterval(Fraction fraction);

// Text leaving for a Windows-1252 file or mail body: every fraction glyph becomes
// the character whose Windows-1252 byte is the fraction's code, so that the
// code-page encoder writes that byte.
QString fractionsToCodePage(const QString& text);
// The reverse, for quantity text read from such a file: the characters of codes
// 177, 178, 179, 185, 188, 189 and 190 become fraction glyphs.
QString fractionsFromCodePage(const QString& text);

} // namespace units
