/*
 * Checks how Meal-Master text becomes recipes, from raw bytes to finished drafts. blocksOf cuts a
 * byte array into RecipeBlocks with a LineReader and a MealMasterReader, and analyse hands a
 * single block to AnalyseRecipe together with a context of known categories and styles. The first
 * tests take the steps one at a time: marker recognition, cutting, fractions, column positions and
 * two-column order. The later ones run whole recipes through and compare the draft, so a change in
 * one step can show up in both groups. The shared data is constant, so the tests do not depend on
 * their order.
 */
#include "exchange/MealMasterReader.h"

#include "Printers.h"
#include "exchange/LineReader.h"

#include <gtest/gtest.h>

using namespace exchange;
using units::IngredientRow;

namespace {

// "Imported" has to be in the list: it is the category a draft gets when no name on the
// "Categories:" line matches.
const core::EntryList kCategories = {
    {"Breads", 3}, {"Imported", 10}, {"Main Dishes", 24}, {"Sauces", 18}, {"Soups", 21}};
// "NONE" is the style a draft gets when no name matches. Italian stands here and not among the
// categories, so "Soups, Italian" fills both fields of a draft.
const core::EntryList kStyles = {{"Italian", 11}, {"NONE", 30}};
const AnalysisContext kContext{kCategories, kStyles};

// Returns the blocks in file order. The list takes a copy of the block on each pass, so the next
// GetNextRecipe can fill the same variable again without touching the blocks already collected.
QList<RecipeBlock> blocksOf(const QByteArray& file)
{
    LineReader lines(file);
    MealMasterReader reader(lines);
    QList<RecipeBlock> blocks;
    RecipeBlock block;
    while (reader.GetNextRecipe(block))
        blocks << block;
    // GetNextRecipe returning false has to mean that the input is used up. Without this check a
    // reader that stopped early would look like a file with fewer recipes.
    EXPECT_TRUE(reader.atEnd());
    return blocks;
}

// Block lines are numbered from 1, so the loop runs up to and including storedLines().
QStringList linesOf(const RecipeBlock& block)
{
    QStringList out;
    for (int n = 1; n <= block.storedLines(); ++n)
        out << block.line(n);
    return out;
}

// For files that hold exactly one recipe. The size check is an EXPECT because ASSERT macros need a
// function returning void; the test goes on after a failure, so the empty list is caught before
// first() is called on it.
editor::RecipeDraft analyse(const QByteArray& file)
{
    const QList<RecipeBlock> blocks = blocksOf(file);
    EXPECT_EQ(blocks.size(), 1);
    return blocks.isEmpty() ? editor::RecipeDraft{} : AnalyseRecipe(blocks.first(), kContext);
}

TEST(MealMasterHeader, RecognisesTheThreeHeaderStylesOnly)
{
    // Accepted are a run of dashes, with or without "MMMMM" before it, followed later by
    // "Meal-Master". Leading spaces do no harm, and neither the version nor the words around the
    // name matter.
    for (const char* header :
         {"MMMMM----- Recipe via Meal-Master (tm) v8.05",
          "---------- Recipe via Meal-Master (tm) v7.04",
          "------------- Recipe Extracted from Meal-Master (tm) Database --------------",
          "  ---------- Recipe via Meal-Master (tm) v8.02"})
        EXPECT_TRUE(isMealMasterHeader(QString::fromLatin1(header))) << header;
    // Each of these lacks one part: the two end markers and the section heading have no
    // "Meal-Master", the tip has no dashes, "MMMM-" is one M short with a single dash, and in the
    // last one other text stands before the dashes.
    for (const char* other : {"MMMMM", "-----", "MMMMM-----SAUCE-----", "Meal-Master tips",
                              "MMMM- Meal-Master", "Title: -----Meal-Master"})
        EXPECT_FALSE(isMealMasterHeader(QString::fromLatin1(other))) << other;
}

TEST(MealMasterEndMarker, IsMMMMMOrFiveDashesOrMoreAlone)
{
    // Spaces after the marker are allowed, and a run of dashes may be of any length from five up.
    for (const char* marker : {"MMMMM", "-----", "MMMMM   ", "------------------------------"})
        EXPECT_TRUE(isMealMasterEndMarker(QString::fromLatin1(marker))) << marker;
    // The letters must number exactly five, so "MMMMMM" fails although a longer run of dashes
    // passes. A leading space or text after the marker also rules the line out; otherwise a
    // "MMMMM-----SAUCE" heading would cut a recipe in two.
    for (const char* other : {"MMMM", "----", " -----", "MMMMM-----SAUCE", "----- x", "MMMMMM"})
        EXPECT_FALSE(isMealMasterEndMarker(QString::fromLatin1(other))) << other;
}

TEST(MealMasterReader, CutsBlocksFromHeaderToEndMarker)
{
    // The five recipes end in different ways: One at "MMMMM", Two at five dashes, Three at a long
    // line of dashes, Four at the next header and Five at the end of the file. The mail lines
    // before and between them must not reach a block.
    const QByteArray file =
        "From: someone@example.com\r\n"
        "Subject: recipes\r\n"
        "\r\n"
        "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n"
        " \r\n"
        "      Title: One\r\n"
        "MMMMM\r\n"
        " \r\n"
        "mail signature between recipes\r\n"
        "---------- Recipe via Meal-Master (tm) v7.04\r\n"
        "      Title: Two\r\n"
        "-----\r\n"
        "------------- Recipe Extracted from Meal-Master (tm) Database ---\r\n"
        "     Title: Three\r\n"
        "-----------------------------------------------------------------------------\r\n"
        "------------- Recipe Extracted from Meal-Master (tm) Database ---\r\n"
        "     Title: Four, no end marker\r\n"
        "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n"
        "      Title: Five, last line kept\r\n";
    const QList<RecipeBlock> blocks = blocksOf(file);
    ASSERT_EQ(blocks.size(), 5);
    // The end marker is stored as an empty line, not as its own text: four lines here are the
    // header, the line with one space, the title and "". The carriage returns are gone, but the
    // single space stays.
    EXPECT_EQ(linesOf(blocks[0]), QStringList({"MMMMM----- Recipe via Meal-Master (tm) v8.05", " ",
                                               "      Title: One", ""}));
    EXPECT_EQ(linesOf(blocks[1]), QStringList({"---------- Recipe via Meal-Master (tm) v7.04",
                                               "      Title: Two", ""}));
    EXPECT_EQ(blocks[2].line(2), "     Title: Three");
    // Header, title and the empty line standing for the long dashes.
    EXPECT_EQ(blocks[2].storedLines(), 3);
    // A header ends the recipe before it, which then lacks its end marker.
    EXPECT_EQ(blocks[3].line(2), "     Title: Four, no end marker");
    // Three lines as well, although the file has just a header and a title before the next header.
    // That next header opens block 4 and is not lost to this one.
    EXPECT_EQ(blocks[3].storedLines(), 3);
    // At the end of the file nothing is added after the last text line, so two lines are stored
    // where a marker would have made three.
    EXPECT_EQ(linesOf(blocks[4]), QStringList({"MMMMM----- Recipe via Meal-Master (tm) v8.05",
                                               "      Title: Five, last line kept"}));
    // Reading the line numbered lineCount() gives an empty string here and neither of the two
    // stored texts, so callers can read up to that count.
    EXPECT_EQ(blocks[4].line(blocks[4].lineCount()), "");
}

TEST(MealMasterReader, FilesWithoutRecipesGiveNoBlock)
{
    // An end marker without a header opens nothing, and a "Title:" line does not begin a recipe
    // while no recipe has come before it.
    for (const QByteArray& file :
         {QByteArray(), QByteArray("\r\n"), QByteArray("just text\nMMMMM\n"),
          QByteArray("      Title: no header\n-----\n")})
        EXPECT_TRUE(blocksOf(file).isEmpty()) << file.constData();
}

TEST(MealMasterReader, TextAfterTheLastMarkerIsNotARecipe)
{
    // The trailing lines must still be read to the end, because blocksOf also expects atEnd() once
    // no more recipes come.
    const QByteArray file =
        "MMMMM----- Recipe via Meal-Master (tm) v8.05\n\n      Title: A\nMMMMM\n\n"
        "trailing line\nanother\n";
    EXPECT_EQ(blocksOf(file).size(), 1);
}

TEST(ConvertFractionQty, ReplacesColumnsOneToSeven)
{
    // The fraction in columns 1 to 7 becomes a decimal with two places, left-aligned and padded to
    // seven characters, so the unit stays in column 9. "   3/16" is 0.1875 and gives "0.19" plus
    // three spaces. A line without a fraction, with a zero divisor or with letters around the
    // slash comes back unchanged, right alignment included. A line that ends after the quantity is
    // still padded to seven; an empty one stays empty.
    const struct
    {
        const char* line;
        const char* result;
    } cases[] = {
        {"  1 1/2 c  flour", "1.50    c  flour"},
        {"    1/2 ts salt", "0.50    ts salt"},
        {"    1/3 c  sugar", "0.33    c  sugar"},
        {"      2    eggs", "      2    eggs"},
        {"   3/16 c  Flour", "0.19    c  Flour"},
        {" 12 1/3 c  water", "12.33   c  water"},
        {"1-1 1/2 c  milk", "0.50    c  milk"},
        {"    1/0 c  broken", "    1/0 c  broken"},
        {"    x/y c  broken", "    x/y c  broken"},
        {"    1/2", "0.50   "},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertFractionQty(QString::fromLatin1(c.line)), QString::fromLatin1(c.result))
            << c.line;
}

TEST(MealMasterRow, TakesTheColumnsAndTurnsSemicolonsIntoCommas)
{
    // Columns 1 to 7 are the quantity, trimmed; columns 9 and 10 are the unit, which keeps its
    // padding ("c "); the words start in column 12.
    EXPECT_EQ(MealMasterRow(QStringLiteral("1.50    c  flour")),
              (IngredientRow{"1.50", "c ", "flour", {}}));
    EXPECT_EQ(MealMasterRow(QStringLiteral("      1 ts salt; pepper")),
              (IngredientRow{"1", "ts", "salt, pepper", {}}));
    // Words that would begin with a comma lose it, so that the save keeps the row.
    EXPECT_EQ(MealMasterRow(QStringLiteral("    1/2 c  ;Water, Or More")),
              (IngredientRow{"1/2", "c ", "Water, Or More", {}}));
    // A blank unit field gives two spaces, not an empty string. Compare the next case, where the
    // line ends after the quantity and the unit is really empty.
    EXPECT_EQ(MealMasterRow(QStringLiteral("           -(prepared)")),
              (IngredientRow{"", "  ", "-(prepared)", {}}));
    EXPECT_EQ(MealMasterRow(QStringLiteral("      2")), (IngredientRow{"2", "", "", {}}));
    // Eleven spaces put the heading's text in column 12, so the result can go through
    // MealMasterRow like any other line and comes out with no quantity, a blank unit and "***
    // SAUCE ***" as its words.
    EXPECT_EQ(MealMasterHeading(QStringLiteral("MMMMM-----------SAUCE-----------")),
              QStringLiteral("           *** SAUCE ***"));
    EXPECT_EQ(MealMasterHeading(QStringLiteral("-----------------CREAMY SHRIMP SAUCE-----")),
              QStringLiteral("           *** CREAMY SHRIMP SAUCE ***"));
}

TEST(MealMasterColumns, SplitsTwoColumnLinesOnly)
{
    // The right half begins in column 42. It keeps its leading spaces, so the 2 lands in its
    // column 7 and the same column rules serve both halves; the left half loses the spaces that
    // filled it up.
    const QString twoColumns = QStringLiteral(
        "  2 1/2 lb Lean beef                           2 c  Green cabbage, shredded");
    const auto halves = splitTwoColumns(twoColumns);
    // The result is an optional, so it must be known to hold a value before the halves are read.
    ASSERT_TRUE(halves);
    EXPECT_EQ(halves->left, QStringLiteral("  2 1/2 lb Lean beef"));
    EXPECT_EQ(halves->right, QStringLiteral("      2 c  Green cabbage, shredded"));

    // A right half without quantity and unit still counts: its text starts eleven characters in,
    // which is the words column.
    const auto rightOnly = splitTwoColumns(
        QStringLiteral("      1    Bay leaf                                 Into eighths"));
    ASSERT_TRUE(rightOnly);
    EXPECT_EQ(rightOnly->right, QStringLiteral("           Into eighths"));

    // Text that runs across the column border stays one line, even where it contains something
    // like a second quantity ("1 c", "2 times"). Cutting there would break a long description in
    // the middle.
    for (const char* single :
         {"      1 c  Flour, sifted twice and then measured very carefully 2 times",
          "      1 c  A very long ingredient description that runs on  1 c  past column 41",
          "      1 c  Short", "           Small pinch nutmeg"})
        EXPECT_FALSE(splitTwoColumns(QString::fromLatin1(single))) << single;
}

TEST(MealMasterColumns, ReadsTheLeftColumnThenTheRight)
{
    // Two sections, parted by an empty line. Three of the seven lines hold two ingredients, so ten
    // lines come out.
    const QStringList lines = {
        "      2 cn Whole green chili peppers*          4 c  Milk",
        "      3 c  Sharp Cheddar cheese**            3/4 c  All-purpose flour",
        "      6    Eggs                           ",
        "",
        "           *** SAUCE ***",
        "  1 1/3 sm Tomatoes; peeled                 3/16 ts Salt",
        "           Oil; for frying"};
    // The right column is held back until its section ends: milk and the flour follow the eggs but
    // come before the empty line, so they do not slide into the sauce. A line that is not split
    // keeps its trailing spaces, and semicolons are left for MealMasterRow to change.
    EXPECT_EQ(
        orderColumns(lines),
        QStringList({"      2 cn Whole green chili peppers*", "      3 c  Sharp Cheddar cheese**",
                     "      6    Eggs                           ", "      4 c  Milk",
                     "    3/4 c  All-purpose flour", "", "           *** SAUCE ***",
                     "  1 1/3 sm Tomatoes; peeled", "           Oil; for frying",
                     "   3/16 ts Salt"}));
}

TEST(AnalyseRecipe, ReadsTitleCategoriesServingsIngredientsAndDirections)
{
    const editor::RecipeDraft draft = analyse("MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n"
                                              " \r\n"
                                              "      Title: Tomato Soup\r\n"
                                              " Categories: Soups, Italian\r\n"
                                              "      Yield: 1 loaf\r\n"
                                              " \r\n"
                                              "  1 1/2 c  flour\r\n"
                                              "    1/3 c  sugar\r\n"
                                              "      2    eggs\r\n"
                                              "      1 ts salt; pepper\r\n"
                                              "\r\n"
                                              "MMMMM-----------SAUCE-----------\r\n"
                                              "      1 cn tomatoes\r\n"
                                              " \r\n"
                                              "  Mix the flour\r\n"
                                              "  and the sugar.\r\n"
                                              "  \r\n"
                                              "  Bake.\r\n"
                                              " \r\n"
                                              "MMMMM\r\n");
    // Soups is found among the categories and Italian among the styles, so no name is left over
    // and the directions get no "Categories:" line.
    EXPECT_EQ(draft.title, "Tomato Soup");
    EXPECT_EQ(draft.categoryName, "Soups");
    EXPECT_EQ(draft.styleName, "Italian");
    EXPECT_EQ(draft.servingsText, "1 loaf");
    EXPECT_EQ(draft.prepTime, "");
    EXPECT_EQ(draft.ovenText, "");
    // The empty line before the heading does not end the ingredients, because a section heading
    // follows it. It becomes a row with an empty unit, while the heading's row has a unit of two
    // spaces. The fractions arrive as decimals, as ConvertFractionQty writes them.
    EXPECT_EQ(draft.ingredients, (units::IngredientRows{{"1.50", "c ", "flour", {}},
                                                        {"0.33", "c ", "sugar", {}},
                                                        {"2", "  ", "eggs", {}},
                                                        {"1", "ts", "salt, pepper", {}},
                                                        {"", "", "", {}},
                                                        {"", "  ", "*** SAUCE ***", {}},
                                                        {"1", "cn", "tomatoes", {}}}));
    // The end marker and the closing element each make a paragraph break; the
    // last four characters take one of them away.
    EXPECT_EQ(draft.directions,
              QStringLiteral("    Mix the flour   and the sugar. \r\n\r\n  Bake.   \r\n\r\n"));
}

// A quantity the notation cannot read would be stored as none at all: the row
// keeps it as written, with its measure, at the head of its words.
TEST(AnalyseRecipe, QuantitiesItCannotReadStayInTheWords)
{
    // Four ranges and a decimal comma, then one plain fraction to show that readable quantities in
    // the same recipe are still converted.
    const editor::RecipeDraft draft = analyse("MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n"
                                              " \r\n"
                                              "      Title: Ranges\r\n"
                                              " Categories: Soups\r\n"
                                              "      Yield: 4 servings\r\n"
                                              " \r\n"
                                              "    1-2 c  flour\r\n"
                                              "1-1 1/2 c  Sliced Mushrooms\r\n"
                                              "  1/2-1 c  Blanched Whole Almonds\r\n"
                                              "   8-10    slices French bread,\r\n"
                                              "    2,5 kg potatoes\r\n"
                                              "  1 1/2 c  milk\r\n"
                                              " \r\n"
                                              "  Mix.\r\n"
                                              "MMMMM\r\n");
    // Quantity, unit and words are joined by single spaces: "1-2", "c " and "flour" give "1-2 c
    // flour". The bread has no unit, so no double space appears. The emptied row keeps a blank
    // unit of two spaces.
    EXPECT_EQ(draft.ingredients,
              (units::IngredientRows{{"", "  ", "1-2 c flour", {}},
                                     {"", "  ", "1-1 1/2 c Sliced Mushrooms", {}},
                                     {"", "  ", "1/2-1 c Blanched Whole Almonds", {}},
                                     {"", "  ", "8-10 slices French bread,", {}},
                                     {"", "  ", "2,5 kg potatoes", {}},
                                     {"1.50", "c ", "milk", {}}}));
}

TEST(AnalyseRecipe, EmptyLineFollowedByTextEndsTheIngredients)
{
    const editor::RecipeDraft draft = analyse("---------- Recipe via Meal-Master (tm) v7.04\n"
                                              " \n"
                                              "      Title: Plain\n"
                                              " Categories: Nothing known\n"
                                              "   Servings: 12\n"
                                              " \n"
                                              "      2    eggs\n"
                                              "\n"
                                              "  Beat the eggs.\n"
                                              "-----\n");
    // "Nothing known" is in neither list, so both fallbacks apply.
    EXPECT_EQ(draft.categoryName, "Imported");
    EXPECT_EQ(draft.styleName, "NONE");
    EXPECT_EQ(draft.servingsText, "12");
    // The eggs alone: the line after the empty one fits no ingredient row and opens the
    // directions.
    ASSERT_EQ(draft.ingredients.size(), 1);
    // The names that matched nothing close the directions.
    EXPECT_EQ(draft.directions,
              QStringLiteral("   Beat the eggs. \r\n\r\nCategories: Nothing known"));
}

TEST(AnalyseRecipe, FieldsByLabelOrByColumnFourteen)
{
    // The lines under test, followed by the values expected from them. The category is "Breads" in
    // every case, so it needs no field.
    struct Case
    {
        const char* name;
        const char* title;
        const char* categories;
        const char* servings;
        const char* wantTitle;
        const char* wantServings;
    };
    // Where a label exists the value is what follows it, even if it begins in column 13 as in the
    // extracted layout's title. Without labels the thirteen x's push the value to column 14. There
    // the title keeps its trailing space and the servings shrink to the number: "24 people" gives
    // "24", while the labelled "6 Servings" stays whole.
    const Case cases[] = {
        {"via layout", "      Title: Bread", " Categories: Breads", "      Yield: 6 Servings",
         "Bread", "6 Servings"},
        {"extracted layout", "     Title: Bread", "Categories: Breads", "  Servings:  4", "Bread",
         "4"},
        {"three digits", "      Title: Bread", " Categories: Breads", "   Servings: 120", "Bread",
         "120"},
        {"no labels", "xxxxxxxxxxxxxBread as it stands ", "xxxxxxxxxxxxxBreads",
         "xxxxxxxxxxxxx24 people", "Bread as it stands ", "24"},
    };
    for (const Case& c : cases) {
        const QByteArray file = QByteArray("MMMMM----- Recipe via Meal-Master (tm) v8.05\n \n") +
                                c.title + "\n" + c.categories + "\n" + c.servings +
                                "\n \n      1 c  flour\nMMMMM\n";
        const editor::RecipeDraft draft = analyse(file);
        EXPECT_EQ(draft.title, QString::fromLatin1(c.wantTitle)) << c.name;
        EXPECT_EQ(draft.categoryName, "Breads") << c.name;
        EXPECT_EQ(draft.servingsText, QString::fromLatin1(c.wantServings)) << c.name;
    }
}

// Writers differ in the header lines: blank lines after the header line and
// between the labels come and go, a label may be missing. Each field is read
// after its label and the ingredients start after the last one.
TEST(AnalyseRecipe, HeaderFieldsAreFoundByTheirLabelsWhereverTheyStand)
{
    // The pieces are put together in different orders below, so each one carries its own line end.
    const QByteArray header = "MMMMM----- Recipe via Meal-Master (tm) v8.05\n";
    const QByteArray title = "      Title: Potato Soup\n";
    const QByteArray categories = " Categories: Soups, Italian\n";
    const QByteArray yield = "      Yield: 8 Servings\n";
    const QByteArray blank = " \n";
    // The first ingredient is the one at risk: header reading that goes a line too far would
    // swallow it.
    const QByteArray ingredients = "      2 lb Frozen hash brown potatoes\n"
                                   "      1 c  Onions; diced\n"
                                   "    1/2 c  Melted margarine\n";
    const QByteArray rest = "\n  Mix and bake.\nMMMMM\n";
    struct Case
    {
        const char* name;
        QByteArray headerLines; // between the header line and the ingredients
        const char* title;
        const char* category;
        const char* style;
        const char* servings;
    };
    // In the usual layout the ingredients follow a blank line, but "no blank line at all" puts
    // them straight after the yield, and in the changed order they follow the categories. With no
    // labels the title stays empty and the first ingredient is not taken for one.
    const Case cases[] = {
        {"usual layout", blank + title + categories + yield + blank, "Potato Soup", "Soups",
         "Italian", "8 Servings"},
        {"no blank line after the header", title + categories + yield + blank, "Potato Soup",
         "Soups", "Italian", "8 Servings"},
        {"no blank line at all", title + categories + yield, "Potato Soup", "Soups", "Italian",
         "8 Servings"},
        {"extra blank lines", blank + blank + title + blank + blank + categories + blank + yield +
                                  blank + blank,
         "Potato Soup", "Soups", "Italian", "8 Servings"},
        {"no categories line", blank + title + "   Servings: 6\n" + blank, "Potato Soup",
         "Imported", "NONE", "6"},
        {"fields in another order", blank + yield + title + categories + blank, "Potato Soup",
         "Soups", "Italian", "8 Servings"},
        {"no labels at all", blank, "", "Imported", "NONE", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const editor::RecipeDraft draft = analyse(header + c.headerLines + ingredients + rest);
        EXPECT_EQ(draft.title, QString::fromLatin1(c.title));
        EXPECT_EQ(draft.categoryName, QString::fromLatin1(c.category));
        EXPECT_EQ(draft.styleName, QString::fromLatin1(c.style));
        EXPECT_EQ(draft.servingsText, QString::fromLatin1(c.servings));
        // The same three rows are wanted whatever the header looks like, so no header line may
        // turn into a row and no row may be lost.
        EXPECT_EQ(draft.ingredients,
                  (units::IngredientRows{{"2", "lb", "Frozen hash brown potatoes", {}},
                                         {"1", "c ", "Onions, diced", {}},
                                         {"0.50", "c ", "Melted margarine", {}}}));
        // Two of the three leading spaces are the line's own and one comes from the empty line
        // before it. No category names follow, since those given matched and a missing line leaves
        // none.
        EXPECT_EQ(draft.directions, QStringLiteral("   Mix and bake. \r\n\r\n"));
    }
}

// A label that comes again after the header lines belongs to the recipe's text.
TEST(AnalyseRecipe, ALabelInTheDirectionsIsText)
{
    // The second "Title:" comes after the blank line that closes the header fields, so it must
    // neither replace "Cookies" nor be dropped.
    const editor::RecipeDraft draft = analyse("MMMMM----- Recipe via Meal-Master (tm) v8.05\n \n"
                                              "      Title: Cookies\n"
                                              "      Yield: 2 dozen\n \n"
                                              "      Title: of the old book\n"
                                              "  Bake.\nMMMMM\n");
    EXPECT_EQ(draft.title, "Cookies");
    // Neither the repeated label nor "Bake." fits an ingredient row, so the directions begin at
    // once.
    EXPECT_TRUE(draft.ingredients.isEmpty());
    EXPECT_TRUE(draft.directions.contains("Title: of the old book")) << draft.directions.toStdString();
}

// A recipe whose header line was lost, after another recipe, begins at its
// "Title:" line; before any recipe such a line is not one.
TEST(MealMasterReader, ARecipeWithoutItsHeaderLineBeginsAtItsTitle)
{
    // The first title stands before any recipe and is skipped with its dashes; "Second" follows a
    // finished recipe and opens a block of its own.
    const QList<RecipeBlock> blocks =
        blocksOf("      Title: Not a recipe\n-----\n"
                 "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: First\n-----\n \n"
                 "      Title: Second\n Categories: Soups\n      Yield: 2\n"
                 "      1 c  water\n-----\n");
    ASSERT_EQ(blocks.size(), 2);
    // Called directly because analyse expects a file with a single block.
    const editor::RecipeDraft second = AnalyseRecipe(blocks[1], kContext);
    EXPECT_EQ(second.title, "Second");
    EXPECT_EQ(second.categoryName, "Soups");
    EXPECT_EQ(second.ingredients, (units::IngredientRows{{"1", "c ", "water", {}}}));
}

TEST(AnalyseRecipe, ARecipeLongerThanTheBlockKeepsItsFurtherLinesAsDirections)
{
    // Six lines come before the first ingredient, so item n stands on line n + 6 of the recipe.
    QByteArray file = "MMMMM----- Recipe via Meal-Master (tm) v8.05\n \n      Title: Long\n"
                      " Categories: Soups\n      Yield: 4\n \n";
    // The remainder keeps the quantity to one digit, so that it stays in column 7 and the unit in
    // column 9 for all 250 items.
    for (int i = 1; i <= 250; ++i)
        file += "      " + QByteArray::number(i % 10) + " c  item " + QByteArray::number(i) + "\n";
    file += " \n  Stir.\nMMMMM\n";
    const editor::RecipeDraft draft = analyse(file);
    // Lines 7 to 198 of the block are ingredient rows; the rest, up to the end
    // marker, stays with the recipe as directions.
    EXPECT_EQ(draft.ingredients.size(), 198 - 6);
    EXPECT_EQ(draft.ingredients.last().words, "item 192");
    EXPECT_TRUE(draft.directions.contains("item 193"));
    EXPECT_TRUE(draft.directions.contains("item 250"));
    EXPECT_TRUE(draft.directions.contains("Stir."));
}

} // namespace
