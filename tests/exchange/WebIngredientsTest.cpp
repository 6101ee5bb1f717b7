/*
 * Checks how one line of ingredient text becomes a grid row of quantity, unit code and words. A
 * table of lines and expected rows goes through ingredientRow under default notation settings, and
 * a shorter one tries webUnitCode on single words. A line such as a range, or one without a
 * quantity, is expected whole in the words, with quantity and unit empty. A further test does not
 * state exact rows and looks only for the text of each line.
 */
#include "exchange/WebIngredients.h"

#include "Printers.h"

#include <gtest/gtest.h>

using namespace exchange::web;
using units::IngredientRow;

namespace {

const QString kHalf = QStringLiteral("\u00bd");
const QString kQuarter = QStringLiteral("\u00bc");
const QString kThird = QStringLiteral("\u2153");
const QString kEighth = QStringLiteral("\u215b");

// A row for a line that could be split. The unit is a two-character code, padded with a space
// where it has one letter, so cups is "c " and not "c".
IngredientRow row(const QString& quantity, const QString& unit, const QString& words)
{
    return IngredientRow{quantity, unit, words, {}};
}

// A row for a line left unread: quantity and unit stay empty and the text is unchanged.
IngredientRow words(const QString& text)
{
    return IngredientRow{QString(), QString(), text, {}};
}

TEST(WebIngredients, LinesAsPagesWriteThem)
{
    const units::NotationSettings us;
    // A whole number and its fraction are joined without a space, so 1 1/2 and 1.5 both give 1½. A
    // size or a second measure goes to the front of the words in brackets: 2 cups/500 ml beef
    // stock keeps (500 ml) beef stock. The sixteenths lie halfway between eighths, and the higher
    // neighbour is expected: 1/16 becomes 1/8 and 2 3/16 becomes 2 1/4.
    const struct
    {
        const char* name;
        QString line;
        IngredientRow expected;
    } cases[] = {
        {"plain", "2 cups flour", row("2", "c ", "flour")},
        {"whole and fraction", "1 1/2 tbsp butter", row("1" + kHalf, "tb", "butter")},
        {"fraction character", "\u00bd cup sugar", row(kHalf, "c ", "sugar")},
        {"number against its fraction character", "1\u00bd cups milk",
         row("1" + kHalf, "c ", "milk")},
        {"space before the fraction character", "2 \u00bc cups flour",
         row("2" + kQuarter, "c ", "flour")},
        {"third", "\u2153 cup oil", row(kThird, "c ", "oil")},
        {"hyphenated whole and fraction", "1-1/2 teaspoons salt", row("1" + kHalf, "ts", "salt")},
        {"superscript fraction", "\u00b9\u2044\u2082 tsp salt", row(kHalf, "ts", "salt")},
        {"eighth", "\u215b tsp nutmeg", row(kEighth, "ts", "nutmeg")},
        {"unit in full, plural", "2 tablespoons olive oil", row("2", "tb", "olive oil")},
        {"unit with a period", "1 tsp. ground cumin", row("1", "ts", "ground cumin")},
        {"capital abbreviation with a period", "2 Tbsp. white miso", row("2", "tb", "white miso")},
        {"plural in -es", "2 pinches salt", row("2", "pn", "salt")},
        {"pounds abbreviated", "2 lbs. beef", row("2", "lb", "beef")},
        {"ounce with a period", "8 oz. cream cheese", row("8", "oz", "cream cheese")},
        {"fluid ounces", "4 fl. oz. rum", row("4", "fl", "rum")},
        {"package abbreviated", "1 pkg yeast", row("1", "pk", "yeast")},
        {"number against its unit", "200g fresh noodles", row("200", "g ", "fresh noodles")},
        {"decimal against its unit", "1.5kg potatoes", row("1" + kHalf, "kg", "potatoes")},
        {"size before the unit", "1 (14-ounce) can tomatoes",
         row("1", "cn", "(14-ounce) tomatoes")},
        {"size before a plural unit", "2 (8 ounce) packages cream cheese",
         row("2", "pk", "(8 ounce) cream cheese")},
        {"size without a unit after it", "1 (2-inch) piece ginger",
         row("1", "x ", "(2-inch) ginger")},
        {"two measures", "2 cups/500 ml beef stock", row("2", "c ", "(500 ml) beef stock")},
        {"two measures with spaces", "2 cups / 250 g flour", row("2", "c ", "(250 g) flour")},
        {"second measure in brackets", "1 cup (240 ml) milk", row("1", "c ", "(240 ml) milk")},
        {"no unit", "3 large eggs, beaten", row("3", "lg", "eggs, beaten")},
        {"count only", "6 eggs", row("6", "", "eggs")},
        {"bullet", "\u2022 2 cups flour", row("2", "c ", "flour")},
        {"checkbox", "\u25a2 1 tsp salt", row("1", "ts", "salt")},
        {"range with a hyphen", "1-2 teaspoons chili powder", words("1-2 teaspoons chili powder")},
        {"range with to", "6 to 8 tablespoons ice water", words("6 to 8 tablespoons ice water")},
        {"range with a dash", "2\u20133 cloves garlic", words("2\u20133 cloves garlic")},
        {"range with or", "1 or 2 limes", words("1 or 2 limes")},
        {"range of fractions", "\u00bd-1 tsp salt", words("\u00bd-1 tsp salt")},
        {"no quantity", "Salt and pepper, to taste", words("Salt and pepper, to taste")},
        {"one word", "Salt", words("Salt")},
        {"quantity and unit only", "2 cups", words("2 cups")},
        // Read as a sixteenth (not as 1/1), then shown in the notation's nearest fraction.
        {"a fraction of sixteenths", "1/16 tsp cayenne", row(kEighth, "ts", "cayenne")},
        {"a fraction of sixteenths after a whole number", "2 3/16 cups flour",
         row("2" + kQuarter, "c ", "flour")},
        {"quantity the line cannot hold", "123456789 g sugar", words("123456789 g sugar")},
        {"divided by nothing", "1/0 cup water", words("1/0 cup water")},
    };
    // A failed EXPECT does not leave the loop, so one run reports each wrong line by its case
    // name.
    for (const auto& c : cases)
        EXPECT_EQ(ingredientRow(c.line, us), c.expected) << c.name;
}

// Whatever the line, its text stays in the row: every word of it is in the
// words, or read as the quantity and the unit.
TEST(WebIngredients, NothingOfALineIsLost)
{
    const units::NotationSettings us;
    for (const QString& line :
         {QStringLiteral("1 (15 ounce) can black beans, rinsed and drained"),
          QStringLiteral("Juice of \u00bd lemon"), QStringLiteral("1 x 400 g tin tomatoes"),
          QStringLiteral("2 heaped tablespoons cocoa"), QStringLiteral("about 3 cups stock"),
          QStringLiteral("1 14.5-oz can diced tomatoes"), QStringLiteral("Fresh basil"),
          QStringLiteral("3 cloves garlic -- minced")}) {
        const IngredientRow r = ingredientRow(line, us);
        EXPECT_FALSE(r.words.isEmpty()) << line.toStdString();
        // The text after the last space, such as drained or minced, is the part looked for, as the
        // front of a line may turn into quantity and unit.
        const QString last = line.section(u' ', -1);
        EXPECT_TRUE(r.words.endsWith(last) || r.words.contains(last)) << line.toStdString();
    }
}

TEST(WebIngredients, UnitWords)
{
    // A trailing period, a plural ending and capitals are accepted, but case decides for a single
    // letter: T is a tablespoon and t a teaspoon. A word that is no unit, and the empty word, give
    // two spaces rather than an empty string.
    const struct
    {
        const char* word;
        const char* code;
    } cases[] = {
        {"cups", "c "},   {"Tbsp.", "tb"},  {"tablespoons", "tb"}, {"T", "tb"},
        {"t", "ts"},      {"tsps", "ts"},   {"teaspoon", "ts"},    {"ounces", "oz"},
        {"lbs", "lb"},    {"lb.", "lb"},    {"grams", "g "},       {"kg.", "kg"},
        {"mL", "ml"},     {"litres", "l "}, {"pinches", "pn"},     {"dashes", "ds"},
        {"bunches", "bn"}, {"cloves", "x "}, {"cans", "cn"},       {"pkg.", "pk"},
        {"gal", "ga"},    {"onions", "  "}, {"to", "  "},          {"", "  "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(webUnitCode(QString::fromUtf8(c.word)), QString::fromUtf8(c.code)) << c.word;
}

} // namespace
