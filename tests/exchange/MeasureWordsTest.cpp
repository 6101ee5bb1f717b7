/*
 * Table-driven checks of how a written measure turns into a two-character unit code. The first
 * test feeds words to getmeasure and compares the code alone; the second goes through readMeasure,
 * which also tells whether the word is known and how many pieces it stands for. In both tables two
 * blanks mean no unit, and the failing word is printed with a mismatch.
 */
#include "exchange/MeasureWords.h"

#include "Printers.h"

#include <gtest/gtest.h>

using exchange::getmeasure;
using exchange::readMeasure;

namespace {

// Case counts on the first try: "T" gives "tb" but "t" gives "ts", so lower-casing up front would
// turn one into the other. "ups" shows that a part of a known word is no match.
TEST(MeasureWords, LooksWordsUpAsWrittenThenLowerCaseWithoutDotsOrAPluralEnding)
{
    const struct
    {
        const char* word;
        // Two characters wide, so a one-letter code carries a trailing blank: "c" would not
        // compare equal to "c ".
        const char* code;
    } cases[] = {
        {"cups", "c "},
        {"Cup", "c "},
        {"c", "c "},
        {"C", "c "},
        {"tablespoons", "tb"},
        {"Tbs", "tb"},
        {"TBSP", "tb"},
        {"tbsp.", "tb"},
        {"T", "tb"},
        {"t", "ts"},
        {"tsp", "ts"},
        {"Teaspoons", "ts"},
        {"ts", "ts"},
        {"ds", "ds"},
        {"dashes", "ds"},
        {"dozen", "  "},
        {"whole", "x "},
        {"cloves", "x "},
        {"fluid ounces", "fl"},
        {"lbs", "lb"},
        {"ounce", "oz"},
        {"L", "l "},
        {"litres", "l "},
        {"servings", "ea"},
        {"jiggers", "ds"},
        {"", "  "},
        {"ups", "  "},
        {"s", "  "},
        {".", "  "},
        {"pinch", "pn"},
        // Spellings of the recipe files besides the table's own words.
        {"cups.", "c "},
        {"C.", "c "},
        {"tablespoons.", "tb"},
        {"Tbls", "tb"},
        {"Tblsp", "tb"},
        {"Tbs.", "tb"},
        {"T.", "tb"},
        {"t.", "ts"},
        {"tsps.", "ts"},
        {"Pkg", "pk"},
        {"pkgs.", "pk"},
        {"Pkt", "pk"},
        {"Env", "pk"},
        {"Med", "md"},
        {"Pc", "x "},
        {"oz.", "oz"},
        {"lbs.", "lb"},
        {"pinches", "pn"},
        {"bunches", "bn"},
        {"Fl Oz", "fl"},
        {"fl. oz.", "fl"},
        {"fluid  oz", "fl"},
        {"cc", "cc"},
        {"gr", "g "},
        {"tins", "cn"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getmeasure(QString::fromLatin1(c.word)), QString::fromLatin1(c.code)) << c.word;
}

// A word the table does not know is no unit but stays with the ingredient
// words; a dozen counts twelve.
TEST(MeasureWords, UnknownWordsAndDozens)
{
    const struct
    {
        const char* word;
        bool known;
        int count;
    } cases[] = {
        {"", true, 1},       {"cups", true, 1},     {"dozen", true, 12}, {"Dozen", true, 12},
        {"doz.", true, 12},  {"bottle", false, 1},  {"small can", false, 1},
        {"recipe", false, 1}, {"ups", false, 1},    {"12 oz can", false, 1},
    };
    for (const auto& c : cases) {
        const exchange::Measure measure = readMeasure(QString::fromLatin1(c.word));
        EXPECT_EQ(measure.known, c.known) << c.word;
        EXPECT_EQ(measure.count, c.count) << c.word;
        // A dozen is known but has no code of its own; its meaning sits in count alone.
        if (!c.known || c.count != 1) {
            EXPECT_EQ(measure.unit, "  ") << c.word;
        }
    }
}

} // namespace
