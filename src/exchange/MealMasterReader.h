#pragma once

#include "editor/RecipeDraft.h"
#include "exchange/ImportCommon.h"
#include "exchange/RecipeBlock.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace exchange {

class LineReader;

// A Meal-Master header line: after any leading spaces a run of five "M" or "-",
// and "Meal-Master" further on the same line ("MMMMM----- Recipe via
// Meal-Master (tm) v8.05", "------------- Recipe Extracted from Meal-Master (tm)
// Database ---").
bool isMealMasterHeader(QStringView line);

// A Meal-Master end marker: "MMMMM", or five or more "-", alone on the line
// (trailing spaces aside).
bool isMealMasterEndMarker(QStringView line);

// Cuts a Meal-Master file into recipe blocks. A block begins at a header line,
// which is its line 1; it ends at an end marker (stored as an empty line), at
// the next header (which begins the next block) or at the end of the file. Lines
// between one recipe's end and the next header (blank lines, mail text,
// separator lines) are passed over, except a "Title:" line after a recipe: a
// recipe whose header line was lost begins there (its line 1 is empty).
class MealMasterReader
{
public:
    explicit MealMasterReader(LineReader& lines) : m_lines(lines) {}

    // Fills the block with the next recipe; false (and an empty block) when the
    // file holds no further header.
    bool GetNextRecipe(RecipeBlock& block);

    // True when no further recipe can follow.
    bool atEnd();

private:
    LineReader& m_lines;
    std::optional<QString> m_nextHeader; // a header that ended the previous block
    bool m_afterRecipe = false;          // a block has been read
};

// A fractional quantity at the start of a Meal-Master line as a decimal number:
// the fraction is looked for in the first nine characters and its value replaces
// columns 1 to 7 ("  1 1/2 c  flour" gives "1.50    c  flour").
QString ConvertFractionQty(const QString& line);

// A section heading inside the ingredients ("MMMMM-----SAUCE-----") as the
// heading row of the ingredient list: eleven spaces, "*** ", the text without
// dashes, " ***".
QString MealMasterHeading(const QString& line);

// True for a line in the layout of an ingredient line: a quantity of digits and
// fraction signs (or none) in columns 1 to 7, column 8 blank, a unit code of
// letters (or none) in columns 9 and 10, column 11 blank.
bool isIngredientLine(QStringView line);

// True for a line that starts a heading: "MMMMM--" or "-------".
bool isMealMasterHeading(QStringView line);

// The ingredient row of one line: quantity from columns 1 to 7, the unit code
// from columns 9 and 10, the words from column 12 with ";" turned into ",".
units::IngredientRow MealMasterRow(const QString& line);

// The two ingredients of a line written in two columns (the right quantity in
// columns 42 to 48): both halves follow the column pattern of an ingredient line
// and the left words end before column 41. Nothing for a line of one column.
struct ColumnHalves
{
    QString left; // empty when the left half is blank
    QString right;
};
std::optional<ColumnHalves> splitTwoColumns(const QString& line);

// Puts the ingredient lines of two-column runs in reading order: the left column
// top to bottom, then the right column. Headings and empty lines end a run.
QStringList orderColumns(const QStringList& lines);

// Fills a recipe draft from a Meal-Master block: the title, categories and
// servings after their labels ("Title:", "Categories:", "Servings:" or
// "Yield:") wherever they stand among the header lines (blank lines between them
// and missing labels allowed; a block without labels gives them from column 14
// of lines 3, 4 and 5), the ingredients from the first line after the last
// label that is not blank to the first blank line (an empty line followed by a
// heading does not end them) or the first line that is not in the ingredient
// layout, then the directions to the end of the block.
editor::RecipeDraft AnalyseRecipe(const RecipeBlock& block, const AnalysisContext& context);

} // namespace exchange
