/*
 * Pins down the text the MasterCook writer produces, first line by line through the single-line
 * functions and then as a whole block from MasterCookBlock. Comparisons are exact down to trailing
 * spaces, since the layout depends on column positions.
 */
#include "exchange/MasterCookWriter.h"

#include "Printers.h"

#include <gtest/gtest.h>

using namespace exchange;
using units::IngredientRow;

namespace {

// Rows hold the fraction as this single character; the writer spells it out as 1/2.
const QString kHalf = QStringLiteral("\u00bd");

TEST(MasterCookWriter, IngredientLinesPutUnitsAtColumnElevenAndWordsAtTwentyFive)
{
    // A comma becomes " -- " and the space after it stays, hence two spaces before "sifted".
    // "1234.567" ends exactly at column 10, so its unit follows without a gap.
    const struct
    {
        const char* name;
        IngredientRow row;
        const char* line;
    } cases[] = {
        {"whole and fraction",
         {"1" + kHalf, "c ", "flour, sifted", {}},
         "   1 1/2  c             flour --  sifted"},
        {"half", {kHalf, "c ", "milk", {}}, "    1/2   c             milk"},
        {"whole number", {"2", "ea", "eggs", {}}, "  2       ea            eggs"},
        {"heading", {"", "  ", "*** SAUCE ***", {}}, "                        *** SAUCE ***"},
        {"long quantity", {"1234.567", "g ", "sugar", {}}, "  1234.567g             sugar"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(masterCookIngredientLine(c.row), QString::fromLatin1(c.line)) << c.name;
}

TEST(MasterCookWriter, CategoriesLinePadsTheCategoryToColumnFifty)
{
    EXPECT_EQ(masterCookCategoriesLine("Soups", "Italian"),
              QStringLiteral("Categories    : Soups                            Italian"));
    // The label takes 16 characters and the padded category 33, so the style starts at index 49,
    // which is column 50.
    EXPECT_EQ(masterCookCategoriesLine("Soups", "Italian").indexOf("Italian"), 49);
    // "NONE" is not written, but the padding before it remains.
    EXPECT_EQ(masterCookCategoriesLine("Soups", "NONE"),
              QStringLiteral("Categories    : Soups                            "));
    const QString longName(40, QLatin1Char('x'));
    // A name of 40 characters overruns the 33 and is not cut; one space still parts it from the
    // style.
    EXPECT_EQ(masterCookCategoriesLine(longName, "Thai"),
              QStringLiteral("Categories    : ") + longName + QStringLiteral(" Thai"));
}

TEST(MasterCookWriter, EnergyAndNutrientLines)
{
    // With no nutrition values the shares read 0% and no division by zero shows through.
    EXPECT_EQ(masterCookEnergyLine({}),
              QStringLiteral("0 calories of which 0% from Carb, 0% from Protein and 0% from Fat."));
    // 20 g protein, 10 g fat, 30 g carbohydrate in 290 kcal.
    const editor::NutritionValues values{290, 20, 10, 3.5, 30, 2.49, 450.5, 60};
    // At 4 kcal per gram of carbohydrate and protein and 9 of fat, the shares are 120, 80 and 90
    // of 290: 41.4%, 27.6% and 31.0% before rounding.
    EXPECT_EQ(
        masterCookEnergyLine(values),
        QStringLiteral("290 calories of which 41% from Carb, 28% from Protein and 31% from Fat."));
    // Halves round up: 3.5 gives 4 and 450.5 gives 451, while 2.49 gives 2.
    EXPECT_EQ(masterCookNutrientLine(values),
              QStringLiteral("Total Fat: 10g, Sat Fat: 4g, Carbohydrate: 30g, Protein: 20g, Fiber: "
                             "2g, Sodium: 451mg, Cholesterol: 60mg"));
}

TEST(MasterCookWriter, BlockLayoutLineByLine)
{
    editor::RecipeView recipe;
    recipe.title = QStringLiteral("Pancakes");
    recipe.baseServings = 4;
    recipe.prepTime = QStringLiteral("0:30");
    recipe.categoryName = QStringLiteral("Breakfast");
    recipe.styleName = QStringLiteral("NONE");
    recipe.ingredients = {{"1" + kHalf, "c ", "flour", {}}, {"", "", "", {}}};
    // Mixes both kinds of line end. The split below looks for \r\n only, so "Fry." and "Serve."
    // come apart only if the writer turned the bare \n into \r\n.
    recipe.directions = QStringLiteral("Mix.\r\n\r\nFry.\nServe.");
    const QStringList lines = MasterCookBlock(recipe).split(QStringLiteral("\r\n"));
    const QStringList expected = {
        "                      *  Exported from  MasterCook  *",
        "",
        "Pancakes",
        "",
        "Recipe By     : Saporia v5",
        "Serving Size  : 4  Preparation Time : 0:30",
        "Categories    : Breakfast                        ",
        "",
        "  Amount  Measure       Ingredient -- Preparation Method",
        "--------  ------------  --------------------------------",
        "   1 1/2  c             flour",
        "",
        "Mix.",
        "",
        "Fry.",
        "Serve.",
        "  ",
        "                   - - - - - - - - - - - - - - - - - - ",
        "Notes : Nutritional Content per serving: ",
        "0 calories of which 0% from Carb, 0% from Protein and 0% from Fat.",
        "  ",
        "Total Fat: 0g, Sat Fat: 0g, Carbohydrate: 0g, Protein: 0g, Fiber: 0g, Sodium: 0mg, "
        "Cholesterol: 0mg",
        "", // after the last line end
    };
    EXPECT_EQ(lines, expected);
    // Index 6 is the categories line; its padding must survive even with no style after it.
    EXPECT_EQ(lines[6].size(), 16 + 33);
}

} // namespace
