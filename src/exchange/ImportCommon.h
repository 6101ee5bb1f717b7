#pragma once

#include "core/ListFile.h"
#include "units/IngredientRow.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace exchange {

// Exchange files write numbers with a "." whatever the locale: a file read or
// written under a "," locale means the same as anywhere else. Only what a
// person types or sees follows the locale's separator.
inline constexpr QChar kFileDecimalPoint = u'.';

// What the analysis of a recipe needs besides its lines: the main window's
// category and style lists (file order).
struct AnalysisContext
{
    const core::EntryList& categories;
    const core::EntryList& styles;
    // When given, set by each analysis to the category names it kept at the end
    // of the recipe's directions (empty when every name was used).
    QStringList* keptNames = nullptr;
};

// Line breaks inside directions.
inline const QString kParagraphBreak = QStringLiteral("\r\n\r\n");

// The value of a fractional amount such as "1 1/2", "  3/4" or "3/16": the whole
// number in front of the last space before the fraction (0 when that text is not
// a number), plus the digits just before the first "/" over the digits just after
// it. Nothing when the text holds no "/", or the fraction lacks its digits or
// divides by zero.
std::optional<double> fractionAmount(QStringView amount);

// Replaces a fractional amount at the start of an ingredient line by its decimal
// value ("###0.00"). The fraction is looked for in the first `head` characters;
// the value, padded with spaces, replaces the first `width` characters and the
// line goes on unchanged from there. A line without a readable fraction is
// returned as it stands.
QString convertLeadingFraction(const QString& line, int head, int width);

// Ingredient words of an imported row with ";" turned into ",". Words that would
// then begin with "," (";Water, or more", a MasterCook continuation line
// "-- chopped") lose their leading commas, since the save drops a row whose
// words begin with one and the ingredient would be lost.
QString importedWords(QString words);

// A quantity the notation cannot read ("1-2", "2 to 3") would be stored as no
// quantity at all. Such a row keeps the head of its line (the quantity and the
// measure as they stand in the file, everything before the words) at the head
// of its words instead, without a quantity or unit of its own (so scaling
// leaves it as written); true then. Other rows are not changed.
bool keepUnreadableQuantity(units::IngredientRow& row, QStringView quantityAsWritten,
                            QStringView headAsWritten);

// Puts a word of the file that has no place in the row's quantity or unit at
// the head of the row's words.
void prependWords(units::IngredientRow& row, QStringView text);

// True when the line is empty or holds only spaces.
bool isBlank(QStringView line);

// The text with leading spaces removed.
QStringView withoutLeadingSpaces(QStringView text);

// Cuts the last four characters (the closing paragraph break) of assembled
// directions.
QString cutLastFour(QString directions);

} // namespace exchange
