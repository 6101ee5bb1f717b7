#pragma once

#include "units/Conversion.h"
#include "units/IngredientRow.h"
#include "units/QuantityNotation.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace units {

// One stored ingredient line, in parts: quantity field (twentieths), unit code,
// words. Views into the text being read.
struct IngredientLineView
{
    QStringView quantityField;
    QStringView unit;
    QStringView words;
};

// Walks an ingredient text line by line:
//     30~c flour~40~eaeggs~
// Each line is a quantity field up to "~", a two-character unit code, the words
// up to the closing "~". A trailing part that lacks its closing "~" is not a
// line; complete() then turns false.
class IngredientLineReader
{
public:
    explicit IngredientLineReader(QStringView text) : m_text(text) {}

    bool next(IngredientLineView& line);
    bool complete() const { return m_complete; }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
    bool m_complete = true;
};

struct IngredientLine
{
    QString quantityField;
    QString unit;
    QString words;

    // The quantity: the field's leading number divided by 20 (blank reads 0).
    double quantity() const;
};

struct ParsedIngredients
{
    QList<IngredientLine> lines;
    bool complete = true; // false when the text ended in an incomplete line
};

ParsedIngredients parseIngredientText(QStringView text);

// The quantity field of a quantity: twentieths, rounded, without sign.
QString quantityField(double quantity);

// Appends the stored line of one grid row to `text`; false when the row is not
// stored (it holds no quantity, no unit and no words but white space). A row
// with a quantity or unit and no words is stored with empty words. A heading
// row is stored as typed with quantity 0 and no unit.
// A quantity above 999 moves to a larger unit where one exists, else it is stored
// as 999; "~" in the words or the unit becomes "-" so the line stays readable.
bool CompressIngredientRow(QString& text, const IngredientRow& row,
                           const NotationSettings& settings);

// The ingredient text of a grid's rows, top to bottom.
QString CompressIngredients(const IngredientRows& rows, const NotationSettings& settings);

// The first row (numbered from 1) whose quantity blocks saving: its cell reads
// "Err", or its quantity stays above 999 even in the largest unit. Rows 1 to the
// one before the last are looked at (the last row is the empty one for typing).
std::optional<int> quantityErrorRow(const IngredientRows& rows, const NotationSettings& settings);

// The detail form's grid rows for an ingredient text: one row per complete line,
// quantities shown for the Units setting (FormatGridQuantities), and one empty
// row at the end for typing.
IngredientRows LoadIngredientGrid(QStringView text, const NotationSettings& settings);

// A stored ingredient text converted to the target's units (database
// conversion); nothing when the text ends in an incomplete line.
std::optional<QString> convertIngredientText(QStringView text, UnitTarget target);

} // namespace units
