/*
 * Checks the paste of ingredient text from the smallest step to the largest: cutting text into
 * lines, telling a quantity from a word, splitting one line into a row, then turning a whole list
 * into rows and JSON. The larger tests loop over tables whose entries carry a name, and that name
 * is printed when an entry fails. The tests share no changing state, so they can run in any order.
 * Vulgar fractions are written as escapes, and expected rows hold the single glyph even where the
 * input spells out 1/2.
 */
#include "exchange/SmartPaste.h"

#include "Printers.h"

#include <QJsonObject>
#include <gtest/gtest.h>

using namespace exchange;
using units::IngredientRow;

namespace {

const QString kHalf = QStringLiteral("\u00bd");

TEST(SmartPaste, ParseStringCutsLinesAndReducesSpaces)
{
    // Blank input is treated by position. An empty line between two others stays as an empty
    // string, but nothing is added for a final line break or for a last line of spaces only, so
    // "a\r\n   " gives one line. A no-break space counts as a space and U+2044 becomes a plain
    // slash, which lets later steps look for "1/2" alone.
    const struct
    {
        const char* name;
        QString text;
        QStringList lines;
    } cases[] = {
        {"crlf", "2 cups  flour\r\n  1   egg \r\n", {"2 cups flour", "1 egg"}},
        {"empty lines kept", "a\r\n\r\nb", {"a", "", "b"}},
        {"line feeds only", "a\nb\n", {"a", "b"}},
        {"lone cr", "a\rb", {"a", "b"}},
        {"one-character last line", "abc\r\nx", {"abc", "x"}},
        {"spaces only at the end", "a\r\n   ", {"a"}},
        {"web spaces and fraction slash", QStringLiteral("1\u00a01\u20442\tcups \u00a0sugar"),
         {"1 1/2 cups sugar"}},
        {"empty", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseString(c.text), c.lines) << c.name;
    EXPECT_EQ(removeExtraSpaces(QStringLiteral("  a   b  c ")), QStringLiteral("a b c"));
}

TEST(SmartPaste, QuantityTest)
{
    const QChar dot = QLatin1Char('.');
    // The decimal sign passed in is a dot, yet "1,5" must be accepted too. "1 1/2" shows that one
    // quantity may contain a space.
    for (const char* yes : {"2", "1.5", "1/2", "1 1/2", "1,5", ".5"})
        EXPECT_TRUE(isPastedQuantity(QString::fromLatin1(yes), dot)) << yes;
    for (const QString& glyph : {QStringLiteral("\u2154"), QStringLiteral("1\u00bd"),
                                 QStringLiteral("\u215b"), QStringLiteral("\u215e")})
        EXPECT_TRUE(isPastedQuantity(glyph, dot));
    // A hyphen between whole numbers means a range, so "1-2" is no quantity, and "2x" shows that a
    // leading digit is not enough.
    for (const char* no : {"", "Salt", "2x", "one", "1-2"})
        EXPECT_FALSE(isPastedQuantity(QString::fromLatin1(no), dot)) << no;
}

TEST(SmartPaste, LinesBecomeRows)
{
    const units::NotationSettings us;
    // Rows list quantity, unit and words. Unit codes are two characters wide, so the cup code is
    // "c " with its trailing space, and a comparison with "c" would fail. A word is taken as the
    // unit only if something follows it: "1 cup" gives quantity 1 and the words "cup". With "2.7
    // pinch salt" the quantity is cut to 2, not rounded to 3.
    const struct
    {
        const char* name;
        QString line;
        std::optional<IngredientRow> row;
    } cases[] = {
        {"quantity unit words", "2 cups flour", IngredientRow{"2", "c ", "flour", {}}},
        {"whole and fraction", "1 1/2 tbsp butter", IngredientRow{"1" + kHalf, "tb", "butter", {}}},
        {"first word not a quantity", "Salt and pepper to taste",
         IngredientRow{"", "", "Salt and pepper to taste", {}}},
        // A line the rules cannot split is kept whole in the words.
        {"one word", "Salt", IngredientRow{"", "", "Salt", {}}},
        {"fraction alone", "1 1/2", IngredientRow{"", "", "1 1/2", {}}},
        {"empty line", "", std::nullopt},
        {"unknown unit word", "3 large eggs, beaten--at room temperature",
         IngredientRow{"3", "lg", "eggs, beaten,at room temperature", {}}},
        {"no unit", "2 eggs", IngredientRow{"2", "", "eggs", {}}},
        {"unit word last", "1 cup", IngredientRow{"1", "", "cup", {}}},
        {"fraction glyph", QStringLiteral("\u2154 c milk"),
         IngredientRow{QStringLiteral("\u2154"), "c ", "milk", {}}},
        {"dashes to comma", "Garlic -- minced", IngredientRow{"", "", "Garlic, minced", {}}},
        {"pinches are whole", "2.7 pinch salt", IngredientRow{"2", "pn", "salt", {}}},
        // A whole number and a fraction written apart are one quantity.
        {"whole, space, glyph", "1 " + kHalf + " cups sugar",
         IngredientRow{"1" + kHalf, "c ", "sugar", {}}},
        {"whole, space, fraction", "1 1/2 cups sugar",
         IngredientRow{"1" + kHalf, "c ", "sugar", {}}},
        {"whole, space, glyph, no unit", QStringLiteral("2 \u2153 eggs"),
         IngredientRow{QStringLiteral("2\u2153"), "", "eggs", {}}},
        {"whole and glyph alone", "1 " + kHalf, IngredientRow{"", "", "1 " + kHalf, {}}},
        // A hyphen joining a whole number to a fraction: one and a half.
        {"whole-fraction", "1-1/2 cups flour", IngredientRow{"1" + kHalf, "c ", "flour", {}}},
        {"whole-glyph", "1-" + kHalf + " cups sugar",
         IngredientRow{"1" + kHalf, "c ", "sugar", {}}},
        {"whole-fraction, no unit", "2-1/2 eggs", IngredientRow{"2" + kHalf, "", "eggs", {}}},
        {"whole-fraction alone", "1-1/2", IngredientRow{"", "", "1-1/2", {}}},
        // A range, or a hyphen that joins anything else, stays in the words whole.
        {"range", "2-3 cups water", IngredientRow{"", "", "2-3 cups water", {}}},
        {"range of fractions", "1/2-3/4 cup milk", IngredientRow{"", "", "1/2-3/4 cup milk", {}}},
        {"fraction-inch", "1-1/2-inch piece ginger",
         IngredientRow{"", "", "1-1/2-inch piece ginger", {}}},
        {"hyphen and letter", "1-a cups", IngredientRow{"", "", "1-a cups", {}}},
        {"glyph starting a word", "1 " + kHalf + "-inch piece ginger",
         IngredientRow{"1", "", kHalf + "-inch piece ginger", {}}},
        {"words before a glyph", "Salt " + kHalf + " tsp",
         IngredientRow{"", "", "Salt " + kHalf + " tsp", {}}},
    };
    // The result is an optional, so the empty line must give no row at all, which differs from a
    // row with empty fields.
    for (const auto& c : cases)
        EXPECT_EQ(pasteIngredientLine(c.line, us), c.row) << c.name;

    // Pasted as a list, the web's spaces and fraction slash read the same.
    const units::IngredientRows web =
        pasteIngredients(QStringLiteral("1\u00a0\u00bd cups sugar\n1\u00a01\u20442 cups sugar"), us);
    EXPECT_EQ(web, (units::IngredientRows{IngredientRow{"1" + kHalf, "c ", "sugar", {}},
                                          IngredientRow{"1" + kHalf, "c ", "sugar", {}}}));
}

TEST(SmartPaste, PasteIngredientsKeepsLineOrderAndSkipsEmptyLines)
{
    // Five lines go in, ended by a mix of "\n" and "\r\n", and the blank third one gives no row.
    // Four rows remain, so "1 1/2 tsp salt" lands at index 2.
    const units::IngredientRows rows =
        pasteIngredients(QStringLiteral("2 cups flour\nSalt\n\n1 1/2 tsp salt\r\n3 eggs"), {});
    // Stops the test on a wrong count, because the lines below index into the list.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].words, "flour");
    EXPECT_EQ(rows[1].words, "Salt");
    EXPECT_EQ(rows[2].unit, "ts");
    EXPECT_EQ(rows[3].words, "eggs");
    const QJsonArray json = rowsToJson(rows);
    ASSERT_EQ(json.size(), 4);
    // The JSON carries the quantity as text with the glyph, not as the number 1.5.
    EXPECT_EQ(json[2].toObject().value("quantity").toString(), QStringLiteral("1\u00bd"));
    EXPECT_EQ(json[2].toObject().value("unit").toString(), "ts");
    EXPECT_EQ(json[2].toObject().value("words").toString(), "salt");
}

} // namespace
