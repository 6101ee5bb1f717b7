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
    } cases[] = {
        // The prefix "Main" finds "Main Dishes"; "Breads" is then only a style.
        {"Main dish, Breads", "Main Dishes", "NONE"},
        // Five letters for "BREA": breakfasts and breads differ.
        {"Breakfast", "Breakfast", "NONE"},
        {"BREADS", "Breads", "NONE"},
        {"bread machine", "Breads", "NONE"},
        {"Mexican, Soups", "Soups", "Mexican"},
        {"Italiano, Main dish", "Main Dishes", "Italian"},
        // Six letters for styles: "Low Fa" matches, "Low" alone matches too.
        {"Low Fat", "Imported", "Low Fat"},
        {"Low", "Imported", "Low Fat"},
        // The first category and the first style are kept.
        {"Soups, Appetizers, Mexican, Italian", "Soups", "Mexican"},
        {"Snacks", "Imported", "NONE"},
        // Empty names (two commas, a trailing comma) match nothing.
        {", ,Soups,", "Soups", "NONE"},
        {"", "Imported", "NONE"},
        {"  soups  ", "Soups", "NONE"},
    };
    for (const auto& c : cases) {
        const CategoryStyle filed =
            MatchCategoryStyle(QString::fromLatin1(c.names), categories, styles);
        EXPECT_EQ(filed.category, QString::fromLatin1(c.category)) << c.names;
        EXPECT_EQ(filed.style, QString::fromLatin1(c.style)) << c.names;
    }
}

TEST(MatchCategoryStyle, ComparesLettersOfAnyScriptWithoutCase)
{
    const core::EntryList categories = entries({QStringLiteral("\u00c9clairs")});
    EXPECT_EQ(MatchCategoryStyle(QStringLiteral("\u00e9clair"), categories, {}).category,
              QStringLiteral("\u00c9clairs"));
}

} // namespace
