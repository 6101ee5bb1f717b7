/*
 * Checks how chooseMeasures reduces a food's list of household weights to the one or two measures
 * a nutrient record can hold, and how readWeightTable loads such lists from a file. The chosen
 * grams are raised for the refuse, because grams() takes the refuse off again when a recipe line
 * is weighed. One test runs that round trip by copying a chosen pair into a record and weighing
 * lines with it; the others compare descriptions and weights directly.
 */
#include "nutrition/MeasureChoice.h"

#include "NutritionFixture.h"
#include "nutrition/HouseholdMeasures.h"
#include "nutrition/NutrientDatabaseBuilder.h"

#include <gtest/gtest.h>

using namespace nutrition;

namespace {

// Numbers the rows 1, 2, 3 in the order given. That order matters: of two cups, the one listed
// first is chosen.
std::vector<HouseholdWeight> weights(std::initializer_list<std::tuple<double, const char*, double>> rows)
{
    std::vector<HouseholdWeight> list;
    int seq = 0;
    for (const auto& [amount, desc, grams] : rows)
        list.push_back({++seq, amount, QString::fromLatin1(desc), grams});
    return list;
}

struct ChoiceCase
{
    const char* name;
    std::vector<HouseholdWeight> weights;
    // Percent of the purchased weight that is thrown away.
    double refuse;
    // The volume wanted, then the count; an empty part leaves the choice to the function.
    // "cup@230" sets the weight outright, overriding the 240 g in the list, and "-" asks for no
    // count.
    MeasureRequest request;
    // A description starting with "xx" is a count that grams() divides by: "xx3 cloves" at 9 g
    // makes one clove 3 g.
    const char* first;
    double firstGrams;
    const char* second; // nullptr: none
    double secondGrams;
};

TEST(MeasureChoice, AVolumeFirstAndACountSecond)
{
    // Weights are scaled to one unit and then raised for the refuse. Half a cup at 126 g becomes
    // 126 / 0.5 = 252 g for "1 cup"; a large egg of 50 g with 12 % refuse becomes 50 / 0.88 =
    // 56.82 g. The fallback ounce is raised too: 28.35 / 0.75 = 37.8 g. Counts are the exception
    // to the scaling, since "xx3" carries the amount itself.
    const ChoiceCase cases[] = {
        {"egg: a large one asked for, grams as purchased",
         weights({{1, "cup (4.86 large eggs)", 243}, {1, "extra large", 56}, {1, "large", 50},
                  {1, "medium", 44}}),
         12, {{}, QStringLiteral("large")}, "1 cup (4.86 large eggs)", 276.14, "xx1 large", 56.82},
        {"onion: the first cup, a medium piece before large and small",
         weights({{1, "cup, chopped", 160}, {1, "cup, sliced", 115}, {1, "large", 150},
                  {1, "slice, large (1/4\" thick)", 38}, {1, "medium (2-1/2\" dia)", 110},
                  {1, "small", 70}}),
         0, {}, "1 cup, chopped", 160, "xx1 medium (2-1/2\" dia)", 110},
        {"bread: a plain slice before a large slice",
         weights({{1, "cup, crumbs", 45}, {1, "oz", 28.35}, {1, "slice, large", 30}, {1, "slice", 25}}),
         0, {}, "1 cup, crumbs", 45, "xx1 slice", 25},
        {"abbreviations spelt out, no count: a second volume",
         weights({{1, "tbsp", 14.2}, {1, "tsp", 4.7}}), 0, {}, "1 tablespoon", 14.2,
         "1 teaspoon", 4.7},
        {"a cup wins over a tablespoon listed before it",
         weights({{1, "serving packet", 2.8}, {1, "tsp", 4.2}, {1, "cup", 200}}), 0, {}, "1 cup",
         200, "1 teaspoon", 4.2},
        {"half a cup is written for one, its size note dropped",
         weights({{0.5, "cup (4 fl oz)", 126}, {1, "can (10.75 oz)", 305}}), 0, {}, "1 cup", 252,
         "xx1 can (10.75 oz)", 305},
        {"three cloves stay three, so that one weighs a third",
         weights({{1, "cup", 136}, {3, "cloves", 9}}), 0, {}, "1 cup", 136, "xx3 cloves", 9},
        {"yields and servings are no pieces",
         weights({{1, "unit (yield from 1 lb ready-to-cook chicken)", 71}, {1, "serving", 85}}),
         0, {}, "1 unit (yield from 1 lb ready-to-cook chicken)", 71, "1 serving", 85},
        {"nothing to weigh by: one ounce", {}, 25, {}, "1 oz", 37.8, nullptr, 0},
        {"a measure given outright; no count asked: the piece stays a plain measure",
         weights({{1, "cup", 240}, {1, "medium", 100}}), 0,
         {QStringLiteral("cup@230"), QStringLiteral("-")}, "1 cup", 230, "1 medium", 100},
        {"a count without a volume comes first",
         weights({{1, "medium", 118}, {1, "oz", 28.35}}), 0, {}, "xx1 medium", 118, "1 oz",
         28.35},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MeasurePair pair = chooseMeasures(c.weights, c.refuse, c.request);
        // Guards the dereferences below; a failed ASSERT ends the whole test, so later cases do
        // not run.
        ASSERT_TRUE(pair.first);
        EXPECT_EQ(pair.first->desc, QString::fromLatin1(c.first));
        EXPECT_NEAR(pair.first->grams, c.firstGrams, 0.01);
        if (!c.second) {
            EXPECT_FALSE(pair.second);
            continue;
        }
        ASSERT_TRUE(pair.second);
        EXPECT_EQ(pair.second->desc, QString::fromLatin1(c.second));
        EXPECT_NEAR(pair.second->grams, c.secondGrams, 0.01);
    }
}

TEST(MeasureChoice, ARequestForAMeasureThatIsNotThereIsRefused)
{
    EXPECT_THROW(chooseMeasures(weights({{1, "cup", 100}}), 0, {QStringLiteral("tbsp"), {}}),
                 std::runtime_error);
    // The part after "@" must be a number of grams.
    EXPECT_THROW(chooseMeasures(weights({{1, "cup", 100}}), 0, {{}, QStringLiteral("clove@x")}),
                 std::runtime_error);
}

// The analysis takes the refuse off every household weight; the stored weights
// must give back the edible weights of the weight table.
TEST(MeasureChoice, TheAnalysisWeighsTheEdiblePart)
{
    // The refuse passed here has to equal refusePct below, or the two corrections do not cancel.
    // The cup is stored as 160 / 0.9 = 177.78 g and the medium piece, which wins over the cloves,
    // as 122.22 g.
    const MeasurePair pair = chooseMeasures(
        weights({{1, "cup, chopped", 160}, {1, "medium (2-1/2\" dia)", 110}, {3, "cloves", 9}}),
        10);
    NutrientRecord record;
    record.gmwt1 = pair.first->grams;
    record.gmwtDesc1 = pair.first->desc;
    record.gmwt2 = pair.second->grams;
    record.gmwtDesc2 = pair.second->desc;
    record.refusePct = 10;
    // 2 x 122.22 g less 10 % gives 220 g, twice the edible 110 g of the list.
    EXPECT_NEAR(grams(record, 2, QStringLiteral("md"), QStringLiteral("onions ")), 220, 0.01);
    EXPECT_NEAR(grams(record, 0.5f, QStringLiteral("c "), QStringLiteral("onion ")), 80, 0.01);
    EXPECT_NEAR(grams(record, 1, QStringLiteral("tb"), QStringLiteral("onion ")), 160 / 15.0, 0.01);
}

// Adds nothing to its base, but GoogleTest does not allow TEST and TEST_F to share a suite name,
// so the tests that need a folder get their own.
class WeightTableTest : public TempDirTest
{
};

TEST_F(WeightTableTest, ReadsEveryMeasureOfEveryFood)
{
    const QString file = path(QStringLiteral("WEIGHT.txt"));
    // Fields are separated by "^" and texts wrapped in "~": food number, sequence number, amount,
    // description, grams. The food number is read as a number, so "01123" is found under 1123.
    nutrition::testing::writeFile(file, "~01123~^1^1^~cup (4.86 large eggs)~^243^^\r\n"
                                        "~01123~^5^1^~large~^50^^\r\n"
                                        "~11215~^4^3^~cloves~^9.0^^\r\n"
                                        "~11215~^5^0^~nothing~^0^^\r\n");
    const WeightTable table = readWeightTable(file);
    ASSERT_EQ(table.value(1123).size(), 2u);
    EXPECT_EQ(table.value(1123)[1].desc, QStringLiteral("large"));
    EXPECT_DOUBLE_EQ(table.value(1123)[1].grams, 50);
    ASSERT_EQ(table.value(11215).size(), 1u); // a measure of nothing is left out
    EXPECT_DOUBLE_EQ(table.value(11215)[0].amount, 3);

    nutrition::testing::writeFile(file, "~01123~^1^1^~cup~^243^^\r\n~01123~^x^1^~large~^50^^\r\n");
    try {
        readWeightTable(file);
        ADD_FAILURE() << "read a bad line";
    } catch (const AbbrevFormatError& error) {
        EXPECT_EQ(error.line(), 2);
    }
}

} // namespace
