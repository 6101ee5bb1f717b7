/*
 * Checks the weight in grams that a recipe line gets from its quantity, unit code and words and
 * from a nutrient record with up to two described household weights. One table drives grams()
 * through the unit codes and the choice between the two descriptions. The other tests cover
 * records without a usable first weight, where the functions behind grams() are also called
 * directly, and the conversion factors for teaspoons. Expected values are built from the same
 * rounded factors as the calculation, so they differ slightly from exact kitchen conversions.
 */
#include "nutrition/HouseholdMeasures.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace nutrition;

namespace {

// Builds a record with just the fields the weighing needs. Leaving out the refuse gives 0 percent,
// while passing {} leaves the field empty; the table has a case for the empty one, which must
// weigh the same as 0.
NutrientRecord measures(std::optional<double> g1, std::optional<QString> d1,
                        std::optional<double> g2 = {}, std::optional<QString> d2 = {},
                        std::optional<double> refuse = 0.0)
{
    NutrientRecord record;
    record.gmwt1 = g1;
    record.gmwtDesc1 = d1;
    record.gmwt2 = g2;
    record.gmwtDesc2 = d2;
    record.refusePct = refuse;
    return record;
}

const QString kCup = QStringLiteral("1 cup");

struct Case
{
    const char* name;
    float qty;
    // Two characters, padded with a space, and case matters: "T " is a tablespoon, "t " a
    // teaspoon, and "C " is no unit at all.
    const char* unit;
    const char* text;
    NutrientRecord record;
    // Grams for the whole quantity, with the refuse already taken off.
    float expected;
};

TEST(HouseholdMeasures, GramsOfALine)
{
    // Some rows worked through: a pint from "1 fl oz" at 30 g is 16 x 30 = 480. A pound is 16 x
    // 28.4 = 454.4, less 25 % refuse = 340.8. A millilitre goes from the cup through the fluid
    // ounce, 240 x 0.125 x 0.032 = 0.96 g. In "xx12 olives" the number after "xx" says how many
    // pieces the weight covers, so three olives are 3 x 120 / 12 = 30 g; "xx3" with no space after
    // the number is not divided and keeps its 9 g.
    const Case cases[] = {
        {"cups", 1.5f, "c ", "milk ", measures(240, kCup), 360},
        {"T is a tablespoon", 2, "T ", "oil ", measures(13.6, "1 tablespoon"), 27.2f},
        {"tb is a tablespoon", 1, "tb", "oil ", measures(13.6, "1 tablespoon"), 13.6f},
        {"t is a teaspoon", 3, "t ", "salt ", measures(6, "1 teaspoon"), 18},
        {"ts is a teaspoon", 1, "ts", "salt ", measures(6, "1 teaspoon"), 6},
        {"tablespoon in teaspoons", 1, "ts", "oil ", measures(15, "1 tablespoon"), 15 * 0.33333f},
        {"cup in tablespoons", 1, "tb", "flour ", measures(125, kCup), 125 * 0.0666667f},
        {"tablespoon in cups", 1, "c ", "oil ", measures(13.6, "1 tablespoon"), 13.6f * 16.67f},
        {"fl oz in cups", 1, "c ", "milk ", measures(30.5, "1 fl oz"), 30.5f * 8},
        // "tbsp" is no measure word; the second description names the cup.
        {"abbreviation is no measure", 1, "c ", "butter ", measures(14.2, "1 tbsp", 227, kCup),
         227},
        {"neither description names a measure", 1, "c ", "egg ",
         measures(50, "1 large", 44, "1 medium"), 0},
        // Both match: a line without a comma takes the first description.
        {"both matched, default first", 1, "tb", "sugar ", measures(200, kCup, 14, "1 tablespoon"),
         200 * 0.0666667f},
        {"both matched, preparation picks", 1, "c ", "butter, melted ",
         measures(151, "1 cup, whipped", 227, "1 cup, melted"), 227},
        {"both matched, preparation in neither", 1, "c ", "butter, soft ",
         measures(151, "1 cup, whipped", 227, "1 cup, melted"), 151},
        {"Cream looks for fluid", 1, "c ", "Cream ",
         measures(120, "1 cup, whipped", 240, "1 cup, fluid"), 240},
        {"Cream without fluid takes the first", 1, "c ", "Cream ",
         measures(120, "1 cup, whipped", 240, "1 cup, liquid"), 120},
        {"litre", 1, "l ", "water ", measures(240, kCup), 960},
        {"millilitre", 100, "ml", "water ", measures(240, kCup), 100 * 240 * 0.125f * 0.032f},
        {"pint through fl oz", 1, "pt", "cream ", measures(30, "1 fl oz"), 480},
        {"gallon", 1, "ga", "milk ", measures(244, kCup), 244 * 0.125f * 128},
        {"pound less refuse", 1, "lb", "apples ", measures(182, kCup, {}, {}, 25.0), 340.8f},
        {"ounce", 2, "oz", "cheese ", measures(28, kCup), 56.8f},
        {"kilogram", 1, "kg", "potatoes ", measures(150, kCup), 28.4f * 35.21f},
        {"gram", 100, "g ", "sugar ", measures(200, kCup), 100 * 28.4f * 0.03521f},
        {"milligram", 1000, "mg", "salt ", measures(6, kCup), 28.4f * 0.03521f},
        {"slice", 2, "sl", "bread ", measures(25, "1 slice"), 50},
        {"stick", 1, "st", "butter ", measures(113, "1 stick"), 113},
        {"package without a package measure", 1, "pk", "yeast ", measures(4, "1 tsp"), 227.2f},
        {"can of soup without a can measure", 1, "cn", "Tomato Soup ", measures(244, kCup), 312},
        {"can without a can measure", 1, "cn", "tomatoes ", measures(244, kCup), 0},
        {"slice without a slice measure", 1, "sl", "ham ", measures(244, kCup), 0},
        // Both misc measures: the default is the second.
        {"misc both, default second", 1, "pk", "bread ", measures(30, "1 slice", 280, "1 package"),
         280},
        {"misc both, preparation in first", 1, "sl", "bread, slice ",
         measures(30, "1 slice", 280, "1 package"), 30},
        {"misc both, canned looks for Can", 1, "cn", "beans, canned ",
         measures(300, "1 package", 450, "1 can, Can 303"), 450},
        {"misc both, Can in first", 1, "cn", "beans, canned ",
         measures(300, "1 can, Can 2", 450, "1 package"), 300},
        {"each by count", 1, "ea", "shrimp ", measures(90, "xx6 pieces"), 15},
        {"each by count of two digits", 3, "  ", "olives ", measures(120, "xx12 olives"), 30},
        {"each by count without a space", 1, "x ", "clove ", measures(9, "xx3"), 9},
        {"each by count in the second", 1, "md", "figs ", measures(100, kCup, 40, "xx4 figs"), 10},
        {"each fillet less refuse", 1, "ea", "fish ", measures(150, "1 fillet", {}, {}, 10.0), 135},
        {"each steak in the second", 1, "lg", "beef ", measures(100, kCup, 300, "1 steak"), 300},
        {"each without a count", 1, "sm", "egg ", measures(50, "1 large"), 0},
        // A count that is not a positive whole number at the start weighs nothing.
        {"each count of zero", 1, "ea", "shrimp ", measures(90, "xx0 pieces"), 0},
        {"each count not a number", 1, "ea", "shrimp ", measures(90, "xxa pieces"), 0},
        {"each count not at the start", 1, "ea", "shrimp ", measures(90, "1 xx6 pieces"), 0},
        {"each count missing", 1, "ea", "shrimp ", measures(90, "xx pieces"), 0},
        // Empty refuse counts 0; an empty first description names no measure.
        {"no refuse percentage", 1, "c ", "rice ", measures(100, kCup, {}, {}, {}), 100},
        {"no first description", 1, "c ", "rice ", measures(100, {}, 50, kCup), 50},
        // Unit codes compare exactly; codes outside the table weigh nothing.
        {"unit code case", 1, "C ", "milk ", measures(240, kCup), 0},
        {"drops", 1, "dr", "vanilla ", measures(4, "1 teaspoon"), 0},
        {"pinch", 1, "pn", "salt ", measures(6, "1 teaspoon"), 0},
        {"dash", 1, "ds", "salt ", measures(6, "1 teaspoon"), 0},
        {"bunch", 1, "bn", "parsley ", measures(60, kCup), 0},
        {"cubic centimetre", 1, "cc", "water ", measures(240, kCup), 0},
    };
    for (const Case& c : cases) {
        const float actual =
            grams(c.record, c.qty, QString::fromLatin1(c.unit), QString::fromLatin1(c.text));
        // The tolerance is relative, 0.036 g for an expected 360 g, but never below 0.0001 g, so
        // that rows expecting 0 still have some room. A result of -1 would fail such a row.
        EXPECT_NEAR(actual, c.expected, 1e-4 * std::max(1.0f, std::fabs(c.expected))) << c.name;
    }
}

// A missing first weight is not the same as a missing first description. Without a description the
// calculation moves on to the second measure, as the "no first description" row above shows;
// without a weight it gives up, even though the second measure here is a usable cup of 200 g.
TEST(HouseholdMeasures, NoFirstWeightWeighsNothingInEveryUnit)
{
    const char* units[] = {"c ", "tb", "T ", "ts", "t ", "fl", "l ", "oz", "lb",
                           "g ", "kg", "sl", "cn", "pk", "st", "ea", "  ", "x "};
    // An empty weight and a stored 0 must be treated alike.
    for (const std::optional<double> g1 : {std::optional<double>(), std::optional<double>(0.0)}) {
        const NutrientRecord record = measures(g1, kCup, 200, kCup);
        // Only the sign is checked, because "no weight" comes back as -1 from some of the
        // functions below and as 0 from misc1. Code that uses these results has to test for "not
        // above 0" instead of comparing with one of the two values.
        for (const char* unit : units)
            EXPECT_LE(grams(record, 2, QString::fromLatin1(unit), QStringLiteral("Soup ")), 0)
                << unit;
        const QString t = QStringLiteral("milk ");
        EXPECT_EQ(cups(record, t), -1);
        EXPECT_EQ(tbl(record, t), -1);
        EXPECT_EQ(tsp(record, t), -1);
        EXPECT_EQ(capacity(record, QStringLiteral("pt"), t), -1);
        EXPECT_EQ(weight(record, QStringLiteral("oz")), -1);
        // The odd one out: 0 here, where the other functions return -1.
        EXPECT_EQ(misc1(record, QStringLiteral("pk"), t), 0);
        EXPECT_EQ(eachx(record, QStringLiteral("ea")), -1);
    }
}

TEST(HouseholdMeasures, NoWeightIsNeverMultipliedByTheQuantity)
{
    // -1 times a negative quantity must not turn into a positive weight.
    const NutrientRecord record = measures({}, {});
    // A plain product would give -1 x -2 = 2 g; the -1 has to come back unchanged.
    EXPECT_EQ(grams(record, -2, QStringLiteral("c "), QStringLiteral("milk ")), -1);
}

TEST(HouseholdMeasures, TeaspoonFactorsDifferBetweenTheDescriptions)
{
    // The stored factors: 0.33333 for the first description, 0.3333333 for the
    // second; likewise 0.022222223 and 0.02222223 for a cup.
    const QString t = QStringLiteral("oil ");
    // 15 x 0.33333 = 4.99995 g, against 4.9999995 g through the second description. Merging the
    // two factors into one constant would break this test.
    EXPECT_FLOAT_EQ(tsp(measures(15, "1 tablespoon"), t), 15 * 0.33333f);
    // A slice is no measure for a teaspoon, so the 99 g in front is passed over and the second
    // description, with its own factor, is used.
    EXPECT_FLOAT_EQ(tsp(measures(99, "1 slice", 15, "1 tablespoon"), t), 15 * 0.3333333f);
    // The gap of about 0.00005 g is wide enough for a float near 5 to hold, so the two results
    // must really differ.
    EXPECT_NE(tsp(measures(15, "1 tablespoon"), t),
              tsp(measures(99, "1 slice", 15, "1 tablespoon"), t));
    EXPECT_FLOAT_EQ(tsp(measures(240, kCup), t), 240 * 0.022222223f);
    EXPECT_FLOAT_EQ(tsp(measures(99, "1 slice", 240, kCup), t), 240 * 0.02222223f);
}

} // namespace
