#pragma once

#include "units/IngredientRow.h"
#include "units/QuantityNotation.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace exchange {

// Pasted text cut into lines: CR LF, LF and a lone CR each end a line (text on
// this platform's clipboard comes with line feeds only). Other white space (tabs,
// no-break spaces) becomes a plain space and the fraction slash a "/"; then every
// line passes through removeExtraSpaces. Empty lines are kept, except an empty
// last one.
QStringList ParseString(const QString& text);

// Every run of spaces reduced to one space, leading and trailing spaces removed.
QString removeExtraSpaces(const QString& text);

// A quantity: a number, or a non-empty text of digits, "/", ".", ",", spaces and
// fraction glyphs only.
bool isPastedQuantity(const QString& text, QChar separator);

// The ingredient row for one pasted line ("2 cups flour" gives 2, "c ", flour),
// or nothing for an empty line. A whole number followed by a fraction ("1 1/2",
// "1 ½") or joined to it by a hyphen ("1-1/2", "1-½") is one quantity; a range
// ("2-3") is not a quantity. A line whose first word is not a quantity, and a
// line that cannot be split (one word, or a quantity with nothing after it),
// goes whole into the words. "--" in the words becomes a comma.
std::optional<units::IngredientRow> pasteIngredientLine(const QString& line,
                                                        const units::NotationSettings& settings);

// The rows for a pasted ingredient list, in the order of its lines. The grid
// that receives them adds its one empty row at the end itself.
units::IngredientRows pasteIngredients(const QString& text,
                                       const units::NotationSettings& settings);

// The rows as JSON, with the member names of the recipe JSON of the command line
// ({"quantity": "2", "unit": "c ", "words": "flour"}), for `zestra-cli paste`.
QJsonArray rowsToJson(const units::IngredientRows& rows);

} // namespace exchange
