/*
 * Checks how readFoodList turns lines of text into food entries and how it reports a line it
 * cannot accept. Each test passes its text to the fixture's read(), which writes it to a file in a
 * temporary folder and parses that file. One test compares the parsed fields, the other the line
 * number carried by the exception.
 */
#include "nutrition/FoodList.h"

#include "NutritionFixture.h"
#include "nutrition/NutrientDatabaseBuilder.h"

#include <gtest/gtest.h>

using namespace nutrition;

namespace {

class FoodListTest : public TempDirTest
{
protected:
    std::vector<FoodListEntry> read(const QByteArray& text)
    {
        const QString file = path(QStringLiteral("foods.txt"));
        nutrition::testing::writeFile(file, text);
        return readFoodList(file);
    }
};

TEST_F(FoodListTest, ReadsFoodsDescriptionsMeasuresAndPlaces)
{
    const std::vector<FoodListEntry> list = read("# everyday foods\r\n"
                                                 "\r\n"
                                                 "19335 | SUGAR,WHITE,GRANULATED |\r\n"
                                                 "01123 | EGGS,WHOLE | count=large\n"
                                                 " 11215 |  | volume=cup ; count=clove@3 \n"
                                                 "[keep order]\n"
                                                 "09138 | CAPE-GOOSEBERRIES,RAW\n");
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].ndbNo, 19335);
    EXPECT_EQ(list[0].shrtDesc, QStringLiteral("SUGAR,WHITE,GRANULATED"));
    // Lines count from 1 with comments and blank lines included: one of each stands above the
    // first food, hence 3.
    EXPECT_EQ(list[0].line, 3);
    EXPECT_EQ(list[1].measures.count, QStringLiteral("large"));
    EXPECT_TRUE(list[2].shrtDesc.isEmpty());
    EXPECT_EQ(list[2].measures.volume, QStringLiteral("cup"));
    EXPECT_EQ(list[2].measures.count, QStringLiteral("clove@3"));
    // The "[keep order]" line acts only on the foods below it, so 11215 above it stays false.
    EXPECT_FALSE(list[2].keepsPlace);
    EXPECT_TRUE(list[3].keepsPlace);
}

TEST_F(FoodListTest, BadLinesAreToldByNumber)
{
    const QByteArray longName(61, 'A');
    const struct
    {
        QByteArray text;
        // The line the error must name; for a repeated food number it is the later one, 3 in the
        // second case.
        int line;
    } cases[] = {
        {"1 | A |\nabc | B |\n", 2},
        {"1 | A |\n2 | B |\n1 | C |\n", 3},
        {"1 | " + longName + " |\n", 1},
        {"1 | A | size=large\n", 1},
        {"1 | A | count\n", 1},
        {"1 A\n", 1},
        {"1 | A | b | c\n", 1},
    };
    for (const auto& c : cases) {
        try {
            read(c.text);
            // Reached only if the text was accepted; ADD_FAILURE does not stop the loop.
            ADD_FAILURE() << "accepted " << c.text.toStdString();
        } catch (const AbbrevFormatError& error) {
            EXPECT_EQ(error.line(), c.line) << error.what();
        }
    }
}

} // namespace
