#pragma once

#include <QString>
#include <array>

namespace nutrition {

// Entries of the ingredient tables (0 to 100); lines 0 to 99 are analysed.
inline constexpr int kIngredientEntries = 101;
inline constexpr int kAnalysedLines = 100;

// The ingredient text split into three parallel tables: quantity in the line's
// unit, the two-character unit code and the ingredient words.
struct IngredientTables
{
    std::array<float, kIngredientEntries> quantity{};
    std::array<QString, kIngredientEntries> unit;
    std::array<QString, kIngredientEntries> words;

    // Fills the tables from an ingredient text ("30~c flour~40~eaeggs~"). Reading
    // stops at the end of the text, at a trailing part without its closing "~"
    // and at the end of the tables (the lines after the 101st are not read).
    void load(const QString& Ingredients);
};

// A quantity field (twentieths) as the quantity in the line's unit, rounded to
// single precision as it would be written out and read back. The field's leading
// number counts, as every reader of ingredient text reads it; a field without
// one (a blank field among them) counts 0, and the line is then not analysed.
float quantityFromField(const QString& field);

} // namespace nutrition
