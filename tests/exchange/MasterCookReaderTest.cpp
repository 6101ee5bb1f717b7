/*
 * Checks how MasterCook text turns into recipe drafts and ingredient rows, using small exports
 * written out as byte strings. Whole-file tests run the bytes through a LineReader and a
 * MasterCookReader, which cuts them into blocks at the marker lines; AnalyseMCRecipe then makes a
 * draft of a block or rejects it. The row tests leave that path out and hand single lines to
 * convertMasterCookAmount and MasterCookRow. Spaces inside the literals matter, because the layout
 * goes by columns: amount in 1 to 10, measure in 11 to 24, words from 25.
 */
#include "exchange/MasterCookReader.h"

#include "Printers.h"
#include "exchange/LineReader.h"

#include <gtest/gtest.h>

using namespace exchange;
using units::IngredientRow;

namespace {

// The tests depend on the names here, not on the numbers. "Imported" is what a draft gets when no
// category matches, so it has to stay in the list.
const core::EntryList kCategories = {
    {"Breads", 3}, {"Imported", 10}, {"Main Dishes", 24}, {"Meat", 11}, {"Soups", 21}};
// "NONE" is the style of a draft in which no name matched a style; the expected values use it
// instead of an empty string.
const core::EntryList kStyles = {{"Italian", 11}, {"Low Fat", 19}, {"NONE", 30}};
// Has to follow both lists: objects at namespace scope in one file are initialised in order of
// definition, so further up it would be built from lists not yet constructed.
const AnalysisContext kContext{kCategories, kStyles};

// Collects blocks until GetNextRecipe returns false. The preamble must be skipped first, or the
// text before the first marker would be taken for recipe lines. One block object is refilled on
// each pass, and the list keeps a copy of it.
QList<RecipeBlock> blocksOf(const QByteArray& file)
{
    LineReader lines(file);
    MasterCookReader reader(lines);
    reader.skipPreamble();
    QList<RecipeBlock> blocks;
    RecipeBlock block;
    while (reader.GetNextRecipe(block))
        blocks << block;
    return blocks;
}

std::optional<editor::RecipeDraft> analyseOne(const QByteArray& file)
{
    const QList<RecipeBlock> blocks = blocksOf(file);
    // ASSERT_EQ would not compile here, since it returns without a value. The failure is recorded
    // and the empty list handled by hand, so a test that expects no draft still fails when the
    // block itself is missing.
    EXPECT_EQ(blocks.size(), 1);
    if (blocks.isEmpty())
        return std::nullopt;
    return AnalyseMCRecipe(blocks.first(), kContext);
}

// A recipe in the layout the writer produces, with lines that tests replace.
QByteArray
recipe(const QByteArray& servings = "Serving Size  : 4     Preparation Time :0:30",
       const QByteArray& categories = "Categories    : Main Dish                     Meat\r\n"
                                      "\r\n",
       const QByteArray& author = "Recipe By     : Cook")
{
    // The author and servings arguments get their line end here, while categories must bring its
    // own, including the empty line before the table. An empty servings argument therefore leaves
    // an empty line behind.
    return "*  Exported from  MasterCook  *\r\n"
           "\r\n"
           "                    Roast Beef  \r\n"
           "\r\n" +
           author + "\r\n" + servings + "\r\n" + categories +
           "  Amount  Measure       Ingredient -- Preparation Method\r\n"
           "--------  ------------  --------------------------------\r\n"
           "   1 1/2  cups          flour\r\n"
           "     1/2  Tbs           salt; pepper\r\n"
           "   1      medium        onion -- chopped\r\n"
           "                        ===SAUCE===\r\n"
           "   2                    eggs\r\n"
           "\r\n"
           "Roast it.\r\n"
           "\r\n"
           "\r\n"
           "Serve it.\r\n"
           "\r\n"
           "                   - - - - - - - - - - - - - - - - - - \r\n"
           "\r\n"
           "NOTES : good\r\n";
}

TEST(MasterCookMarker, BothSpellings)
{
    EXPECT_TRUE(isMasterCookMarker(
        QStringLiteral("                      *  Exported from  MasterCook  *")));
    EXPECT_TRUE(isMasterCookMarker(QStringLiteral("*  Exported from  MasterCook II  *")));
    EXPECT_TRUE(isMasterCookMarker(QStringLiteral("* Exported from MasterCook *")));
    // Both asterisks and the exact letter case are required; indentation, the number of spaces and
    // the "II" may vary.
    EXPECT_FALSE(isMasterCookMarker(QStringLiteral("Exported from MasterCook")));
    EXPECT_FALSE(isMasterCookMarker(QStringLiteral("* exported from mastercook *")));
}

TEST(MasterCookReader, DropsThePreambleAndKeepsTheLastLineWithoutMarker)
{
    const QList<RecipeBlock> blocks = blocksOf("From: list@example.com\r\n"
                                               "Subject: archive\r\n"
                                               "* Exported from MasterCook *\r\n"
                                               "first\r\n"
                                               "* Exported from MasterCook *\r\n"
                                               "second\r\n"
                                               "last line");
    ASSERT_EQ(blocks.size(), 2);
    // Lines count from 1 after the opening marker. The closing marker is stored as an empty line,
    // so "first" and that line make 2.
    EXPECT_EQ(blocks[0].storedLines(), 2);
    EXPECT_EQ(blocks[0].line(1), "first");
    EXPECT_EQ(blocks[0].line(2), ""); // the marker that ended it
    // The file ends without a line break, and the unfinished line still counts.
    EXPECT_EQ(blocks[1].line(2), "last line");
    EXPECT_TRUE(blocksOf("no marker at all\r\n").isEmpty());
}

TEST(AnalyseMCRecipe, ReadsEveryField)
{
    const auto draft = analyseOne(recipe());
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->title, "Roast Beef");
    EXPECT_EQ(draft->servingsText, "4");
    EXPECT_EQ(draft->prepTime, "0:30");
    EXPECT_EQ(draft->categoryName, "Main Dishes");
    EXPECT_EQ(draft->styleName, "NONE"); // "Meat" is no style; the category had matched
    // Fractions become two decimals (1 1/2 gives 1.50) while whole numbers stay as written. Units
    // become two-character codes padded with a space, the semicolon turns into a comma, and the
    // === heading becomes a *** heading with a blank unit.
    EXPECT_EQ(draft->ingredients, (units::IngredientRows{{"1.50", "c ", "flour", {}},
                                                         {"0.50", "tb", "salt, pepper", {}},
                                                         {"1", "md", "onion, chopped", {}},
                                                         {"", "  ", "***SAUCE***", {}},
                                                         {"2", "  ", "eggs", {}}}));
    // The two empty lines between the steps shrink to one and the dashed rule is dropped. What has
    // no field of its own is appended: the notes, the author line and "Meat", the name that found
    // no place.
    EXPECT_EQ(draft->directions,
              QStringLiteral(
                  "Roast it. \r\n\r\nServe it. \r\n\r\nNOTES : good \r\n\r\nRecipe By     : Cook"
                  "\r\n\r\nCategories: Meat"));
}

TEST(AnalyseMCRecipe, ServingsAndPreparationTime)
{
    // Servings are cut from fixed columns, but the time is whatever follows its own colon,
    // wherever that stands. A space after that colon is kept, hence " 0:30" beside "0:30".
    const struct
    {
        const char* line;
        const char* servings;
        const char* prepTime;
    } cases[] = {
        {"Serving Size  : 4     Preparation Time :0:30", "4", "0:30"},
        // As the writer puts it: columns 16 to 20 hold "4  P", which saves 4.
        {"Serving Size  : 4  Preparation Time : 0:30", "4  P", " 0:30"},
        {"Serving Size  : 12", "12", ""},
        {"Serving Size  : 4  P", "4  P", ""},
        // The columns count on the line as read, leading spaces included.
        {"  Serving Size  : 6    Preparation Time :1:00", ": 6", "1:00"},
    };
    for (const auto& c : cases) {
        const auto draft = analyseOne(recipe(c.line));
        // Must be an ASSERT, because the lines below dereference the draft; a failure ends the
        // whole test, not just this case.
        ASSERT_TRUE(draft) << c.line;
        EXPECT_EQ(draft->servingsText, QString::fromLatin1(c.servings)) << c.line;
        EXPECT_EQ(draft->prepTime, QString::fromLatin1(c.prepTime)) << c.line;
    }
}

TEST(AnalyseMCRecipe, CategoryLinesAndTableStart)
{
    // Names match loosely: "Bread Machine" finds "Breads", and "Soups, Stews" finds "Soups".
    // "Fatfree" matches nothing, so the style comes from the continuation line.
    const struct
    {
        const char* name;
        QByteArray lines;
        const char* category;
        const char* style;
    } cases[] = {
        {"two names a line, continuation",
         "Categories    : Bread Machine                   Fatfree\r\n"
         "                Low Fat\r\n"
         "\r\n",
         "Breads", "Low Fat"},
        {"no empty line before the table", "Categories    : Soups, Stews\r\n", "Soups", "NONE"},
        {"two empty lines before the table", "Categories    : Soups\r\n\r\n\r\n", "Soups", "NONE"},
        {"style only", "Categories    : Italian\r\n\r\n", "Imported", "Italian"},
        {"no colon", "Categories\r\n\r\n", "Imported", "NONE"},
    };
    for (const auto& c : cases) {
        const auto draft = analyseOne(recipe("Serving Size  : 4", c.lines));
        ASSERT_TRUE(draft) << c.name;
        EXPECT_EQ(draft->categoryName, QString::fromLatin1(c.category)) << c.name;
        EXPECT_EQ(draft->styleName, QString::fromLatin1(c.style)) << c.name;
        // The first ingredient is the line under the dashes line in every case.
        ASSERT_FALSE(draft->ingredients.isEmpty()) << c.name;
        // "flour" in first place shows that neither the column titles nor the dashes were read as
        // a row, whether no, one or two empty lines precede the table.
        EXPECT_EQ(draft->ingredients.first().words, "flour") << c.name;
        // Four ingredients and the SAUCE heading, which counts as a row.
        EXPECT_EQ(draft->ingredients.size(), 5) << c.name;
    }
}

TEST(AnalyseMCRecipe, BlocksThatAreNotRecipesAreSkipped)
{
    EXPECT_FALSE(analyseOne(recipe("Serving Size  : 4", "\r\n", "Author: someone")));
    // The label alone decides here: without the two spaces before the colon the block is rejected.
    EXPECT_FALSE(analyseOne(recipe("Serving Size: 4")));
    EXPECT_FALSE(analyseOne(recipe("", "Serving Size  : 4\r\n")));
    EXPECT_TRUE(blocksOf("* Exported from MasterCook *\r\n").isEmpty());
    // This block is read, as analyseOne checks, and then rejected because nothing follows the
    // title.
    EXPECT_FALSE(analyseOne("* Exported from MasterCook *\r\n\r\n   Title only\r\n"));
}

TEST(MasterCookRow, AmountColumnsMeasureAndWords)
{
    // The ten amount columns are replaced by the decimal padded to the same width, so the measure
    // stays at column 11.
    EXPECT_EQ(convertMasterCookAmount(QStringLiteral("   1 1/2  c             flour")),
              QStringLiteral("1.50      c             flour"));
    EXPECT_EQ(convertMasterCookAmount(QStringLiteral("    1/2   c")),
              QStringLiteral("0.50      c"));
    // A whole number needs no conversion, and the line comes back unchanged, leading spaces
    // included.
    EXPECT_EQ(convertMasterCookAmount(QStringLiteral("  2       c")),
              QStringLiteral("  2       c"));
    // Measures written right-aligned, as some archives do.
    EXPECT_EQ(MasterCookRow(QStringLiteral("  1 1/2           cups  water")),
              (IngredientRow{"1.50", "c ", "water", {}}));
    // With no words before it, the dash pair leaves no comma behind.
    EXPECT_EQ(MasterCookRow(QStringLiteral("                        -- (or 2 tsp. yeast)")),
              (IngredientRow{"", "  ", "(or 2 tsp. yeast)", {}}));
    EXPECT_EQ(MasterCookRow(QStringLiteral("   2      ds")),
              (IngredientRow{"2", "ds", "", {}}));
    // An amount the notation cannot read stays, with its measure, in the words.
    EXPECT_EQ(MasterCookRow(QStringLiteral("   2-3    c             apples -- peeled")),
              (IngredientRow{"", "  ", "2-3 c apples, peeled", {}}));
    // Text starting in the amount columns is taken as words, and its double spaces shrink to one.
    EXPECT_EQ(MasterCookRow(QStringLiteral("*****  NONE  *****")),
              (IngredientRow{"", "  ", "***** NONE *****", {}}));
}

// "--" is the comma of the words: with the spaces before it, it becomes a
// comma again, so that words the writer wrote come back as they were.
TEST(MasterCookRow, DashesBecomeTheCommaTheyStandFor)
{
    // Spaces before a pair of dashes are swallowed and those after it are kept, so "stock --  x"
    // keeps two. Four dashes are two pairs and give two commas.
    const struct
    {
        const char* words; // from column 25
        const char* read;
    } cases[] = {
        {"onion -- chopped", "onion, chopped"},
        {"stock --  x", "stock,  x"}, // the writer's "stock, x"
        {"flour --  sifted --  divided", "flour,  sifted,  divided"},
        {"a -- b", "a, b"}, // the writer's "a,b"
        {"salt--pepper", "salt,pepper"},
        {"   -- chopped", "chopped"}, // a continuation line
        {"eggs ---- beaten", "eggs,, beaten"},
    };
    for (const auto& c : cases) {
        // The prefix is exactly 24 characters long, which puts the words at column 25.
        const QString line = QStringLiteral("   1      c             ") + QLatin1String(c.words);
        EXPECT_EQ(MasterCookRow(line).words, QLatin1String(c.read)) << c.words;
    }
}

// Nothing the measure column says vanishes: spellings of the units become their
// codes, a dozen multiplies the amount, any other word stays with the words.
TEST(MasterCookRow, MeasureWordsOutsideTheTable)
{
    // A dozen multiplies by 12 and leaves the unit blank: 1/2 gives 6, and a missing amount counts
    // as 1. In "   2     cups" the measure starts at column 10, so a strict cut would leave "ups";
    // a real "ups" at column 11 stays a word. "tablespoonfuls" fills columns 11 to 24 exactly, so
    // the space after it falls to the words, giving " oil".
    const struct
    {
        const char* line;
        IngredientRow row;
    } cases[] = {
        {"   1      cups.         milk", {"1", "c ", "milk", {}}},
        {"   2      Tbls          butter", {"2", "tb", "butter", {}}},
        {"   1      Pkg           yeast", {"1", "pk", "yeast", {}}},
        {"   2      dashes        bitters", {"2", "ds", "bitters", {}}},
        {"   1      dozen         eggs", {"12", "  ", "eggs", {}}},
        {"    1/2   dozen         eggs", {"6", "  ", "eggs", {}}},
        {"          dozen         rolls", {"12", "  ", "rolls", {}}},
        {"   1      bottle        beer", {"1", "  ", "bottle beer", {}}},
        {"   1      12 oz can     tomatoes -- diced", {"1", "  ", "12 oz can tomatoes, diced", {}}},
        {"   3      recipe", {"3", "  ", "recipe", {}}},
        {"   2      ups           ketchup", {"2", "  ", "ups ketchup", {}}},
        // A measure out of its columns is read whole.
        {"   2     cups           flour", {"2", "c ", "flour", {}}},
        {"   1      tablespoonfuls oil", {"1", "tb", " oil", {}}},
        {"   1      soup spoonfuls oil", {"1", "  ", "soup spoonfuls oil", {}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MasterCookRow(QString::fromLatin1(c.line)), c.row) << c.line;
}

} // namespace
