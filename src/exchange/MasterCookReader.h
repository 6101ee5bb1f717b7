#pragma once

#include "editor/RecipeDraft.h"
#include "exchange/ImportCommon.h"
#include "exchange/RecipeBlock.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace exchange {

class LineReader;

// A MasterCook marker line: it holds "*  Exported from  MasterCook" or
// "* Exported from MasterCook".
bool isMasterCookMarker(QStringView line);

// Cuts a MasterCook export file into recipe blocks: a block runs from the line
// after a marker to the next marker (stored as an empty line) or to the last line
// of the file (stored as read).
class MasterCookReader
{
public:
    explicit MasterCookReader(LineReader& lines) : m_lines(lines) {}

    // Drops the lines before the first recipe, the first marker included.
    void skipPreamble();

    // Fills the block with the next recipe's lines; false when no line remained.
    bool GetNextRecipe(RecipeBlock& block);


private:
    LineReader& m_lines;
};

// Amounts such as " 1 1/2" or "    1/2" in the amount columns (1 to 8) as
// decimal numbers, written into the same columns; measure and words stay where
// they are.
QString convertMasterCookAmount(const QString& line);

// The ingredient row of one table line: amount from columns 1 to 8, the measure
// word of columns 11 to 22 as a unit code (readMeasure), the words from column
// 25. A measure word without a unit code stays at the head of the words ("1
// bottle beer"); "dozen" multiplies the amount by twelve. "--" becomes "," and
// "===" becomes "***" (a heading), ";" in the words ",".
units::IngredientRow MasterCookRow(const QString& line);

// Ingredient words with "--" (and the spaces before it) read as the comma it
// stands for ("Garlic -- minced" is "Garlic, minced"); the writer puts " -- "
// for every comma.
QString commaForDashes(QString words);

// Fills a recipe draft from a MasterCook block, or nothing when the block is not
// a recipe (no title, no "Recipe By" line after it, or no "Serving Size  :" line
// right after that).
std::optional<editor::RecipeDraft> AnalyseMCRecipe(const RecipeBlock& block,
                                                   const AnalysisContext& context);

} // namespace exchange
