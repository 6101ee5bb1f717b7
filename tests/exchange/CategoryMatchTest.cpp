#include "exchange/CategoryMatch.h"

#include "Printers.h"

#include <gtest/gtest.h>

using namespace exchange;

namespace {

core::EntryList entries(const QStringList& names)
{
    core::EntryList list;
    int number = 1;
    for (const QString& name : names)
        list << core::ListEntry{name, number++};
    return list;
}

TEST(MatchCategoryStyle, TriesEachNameAsCategoryThenAsStyle)
{
    const core::EntryList categories =
        entries({"Appetizers", "Breads", "Breakfast", "Imported", "Main Dishes", "Soups"});
    const core::EntryList styles = entries({"Italian", "Mexican", "NONE", "Low Fat"});
    const struct
    {
        const char* names;
        const char* category;
        const char* style;
        QStringList unused; // neither category nor style, as written
    } cases[] = {
        // The prefix "Main" finds "Main Dishes"; "Breads" is then only a style.
        {"Main dish, Breads", "Main Dishes", "NONE", {"Breads"}},
        // Five letters for "BREA": breakfasts and breads differ.
        {"Breakfast", "Breakfast", "NONE", {}},
        {"BREADS", "Breads", "NONE", {}},
        {"bread machine", "Breads", "NONE", {}},
        {"Mexican, Soups", "Soups", "Mexican", {}},
        {"Italiano, Main dish", "Main Dishes", "Italian", {}},
        // Six letters for styles: "Low Fa" matches, "Low" alone matches too.
        {"Low Fat", "Imported", "Low Fat", {}},
        {"Low", "Imported", "Low Fat", {}},
        // The first category and the first style are taken; the others stay unused.
        {"Soups, Appetizers, Mexican, Italian", "Soups", "Mexican", {"Appetizers", "Italian"}},
        {"Snacks", "Imported", "NONE", {"Snacks"}},
        {"Snacks, Soups, Party food", "Soups", "NONE", {"Snacks", "Party food"}},
        // Empty names (two commas, a trailing comma) match nothing and are not kept.
        {", ,Soups,", "Soups", "NONE", {}},
        {"", "Imported", "NONE", {}},
        {"  soups  ", "Soups", "NONE", {}},
    };
    for (const auto& c : cases) {
        const CategoryStyle filed =
            MatchCategoryStyle(QString::fromLatin1(c.names), categories, styles);
        EXPECT_EQ(filed.category, QString::fromLatin1(c.category)) << c.names;
        EXPECT_EQ(filed.style, QString::fromLatin1(c.style)) << c.names;
        EXPECT_EQ(filed.unused, c.unused) << c.names;
    }
}

// Names given one by one (MasterCook's category lines) may hold a comma: it is
// matched as a space, and an unused name is kept as written.
TEST(MatchCategoryStyle, NamesWithACommaAreMatchedAsWithASpace)
{
    const core::EntryList categories = entries({"Soups", "Imported"});
    const core::EntryList styles = entries({"NONE", "Spicy food"});
    const CategoryStyle filed =
        MatchCategoryStyle(QStringList{"Soups, Stews", "Spicy, hot", "Hot, sour", "", "Spicy food"},
                           categories, styles);
    EXPECT_EQ(filed.category, "Soups");
    EXPECT_EQ(filed.style, "Spicy food");
    // "Spicy, hot" is matched as "Spicy  hot", whose six letters "Spicy " begin
    // "Spicy food"; the later names are kept as written.
    EXPECT_EQ(filed.unused, QStringList({"Hot, sour", "Spicy food"}));
}

TEST(KeepUnusedNames, ClosesTheDirectionsWithTheNamesNotYetListed)
{
    const struct
    {
        const char* directions;
        QStringList names;
        const char* kept; // the directions afterwards
        QStringList added;
    } cases[] = {
        {"Stir.",
         {"Vegetarian", "Quick"},
         "Stir.\r\n\r\nCategories: Vegetarian, Quick",
         {"Vegetarian", "Quick"}},
        // Every name was used: nothing is added.
        {"Stir.", {}, "Stir.", {}},
        {"", {"Snacks"}, "Categories: Snacks", {"Snacks"}},
        // Directions that end with a paragraph break or a line break.
        {"Stir.\r\n\r\n", {"Snacks"}, "Stir.\r\n\r\nCategories: Snacks", {"Snacks"}},
        {"Stir.\r\n", {"Snacks"}, "Stir.\r\n\r\nCategories: Snacks", {"Snacks"}},
        // A recipe read again keeps its line once: names listed are not repeated.
        {"Stir. \r\n\r\nCategories: Vegetarian, Quick \r\n\r\nRecipe By : Saporia v5",
         {"vegetarian"},
         "Stir. \r\n\r\nCategories: Vegetarian, Quick \r\n\r\nRecipe By : Saporia v5",
         {}},
        {"Stir.\r\n\r\nCategories: Vegetarian",
         {"Vegetarian", "Party", "party"},
         "Stir.\r\n\r\nCategories: Vegetarian\r\n\r\nCategories: Party",
         {"Party"}},
    };
    for (const auto& c : cases) {
        QString directions = QString::fromLatin1(c.directions);
        EXPECT_EQ(keepUnusedNames(directions, c.names), c.added) << c.directions;
        EXPECT_EQ(directions, QString::fromLatin1(c.kept)) << c.directions;
    }
}

TEST(MatchCategoryStyle, ComparesLettersOfAnyScriptWithoutCase)
{
    const core::EntryList categories = entries({QStringLiteral("\u00c9clairs")});
    EXPECT_EQ(MatchCategoryStyle(QStringLiteral("\u00e9clair"), categories, {}).category,
              QStringLiteral("\u00c9clairs"));
}

} // namespace
