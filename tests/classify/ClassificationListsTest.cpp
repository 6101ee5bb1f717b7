#include "classify/ClassificationLists.h"

#include "support/TempDir.h"

#include <QFile>
#include <QLocale>

using namespace classify;

namespace {

QStringList names(const core::EntryList& list)
{
    QStringList out;
    for (const core::ListEntry& entry : list)
        out << entry.name;
    return out;
}

class ClassificationListsTest : public TempDirTest
{
protected:
    // The file is closed when out goes out of scope, so the bytes are on disk before a test calls
    // load. A failed ASSERT leaves only this helper, not the test that called it.
    void writeFile(const char* name, const QByteArray& bytes)
    {
        QFile out(path(QString::fromLatin1(name)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
};

TEST_F(ClassificationListsTest, LoadsBothFilesWithFileOrderAndSortedLists)
{
    writeFile("category.txt", "Soups,1\r\nappetizers,2\r\nDesserts,7\r\n\xC9"
                              "clairs,9\r\n");
    writeFile("style.txt", "NONE,30\nItalian,11\n");
    // The recipe forms sort as the user's language does.
    const QLocale previous;
    // Sorting depends on the default locale, so it is fixed while the lists load and put back
    // before the checks, where a failure cannot leave it changed for other tests.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ClassificationLists lists;
    lists.load(dir() + QLatin1Char('/'));
    QLocale::setDefault(previous);

    EXPECT_EQ(names(lists.mainWindowList(ListKind::Category)),
              QStringList({"Soups", "appetizers", "Desserts", QStringLiteral("\u00c9clairs")}));
    const QStringList sorted = names(lists.recipeFormList(ListKind::Category));
    // Sorted by name without regard to case; the accented name sorts by its letter.
    EXPECT_EQ(sorted.mid(0, 2), QStringList({"appetizers", "Desserts"}));
    // A plain comparison of character values would put the accented name after "Soups", and
    // "appetizers" after both.
    EXPECT_LT(sorted.indexOf(QStringLiteral("\u00c9clairs")), sorted.indexOf("Soups"));
    EXPECT_EQ(lists.recipeFormList(ListKind::Category).size(), 4);
    EXPECT_EQ(names(lists.mainWindowList(ListKind::Style)), QStringList({"NONE", "Italian"}));
    EXPECT_EQ(names(lists.recipeFormList(ListKind::Style)), QStringList({"Italian", "NONE"}));
}

TEST_F(ClassificationListsTest, MissingFilesGiveEmptyLists)
{
    ClassificationLists lists;
    // An entry set beforehand shows that load empties a list whose file is absent instead of
    // keeping the old contents.
    lists.setEntries(ListKind::Style, {{"Old", 3}});
    lists.load(dir());
    for (ListKind kind : {ListKind::Category, ListKind::Style}) {
        EXPECT_TRUE(lists.mainWindowList(kind).isEmpty());
        EXPECT_TRUE(lists.recipeFormList(kind).isEmpty());
    }
    EXPECT_EQ(lists.ConvertCat("Old", ListKind::Style), QString());
}

TEST(ClassificationLists, ConvertCatMatchesWholeNamesIgnoringCase)
{
    ClassificationLists lists;
    lists.setEntries(ListKind::Category, {{"Desserts", 7},
                                          {"Soups", 1},
                                          {QStringLiteral("\u00c9clairs"), 12},
                                          {"Broken", 0},
                                          {"Soups", 4},
                                          {"Largest", 2147483647}});
    lists.setEntries(ListKind::Style, {{"NONE", 30}, {"Italian", 11}});
    struct Case
    {
        QString name;
        ListKind kind;
        const char* code;
    };
    const Case cases[] = {
        {"Desserts", ListKind::Category, "27"},
        {"desserts", ListKind::Category, "27"},
        {"DESSERTS", ListKind::Category, "27"},
        {QStringLiteral("\u00e9CLAIRS"), ListKind::Category, "32"},
        {"Dessert", ListKind::Category, ""},   // whole name only
        {"Desserts ", ListKind::Category, ""}, // whole name only
        {"Pies", ListKind::Category, ""},      // unknown
        {"", ListKind::Category, ""},
        {"Broken", ListKind::Category, ""},  // item number 0 has no code
        {"Soups", ListKind::Category, "21"}, // the first entry of the name counts
        {"Largest", ListKind::Category, "2147483667"}, // the largest number a file may give
        {"none", ListKind::Style, "50"},
        {"Desserts", ListKind::Style, ""}, // each kind has its own list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(lists.ConvertCat(c.name, c.kind), QString::fromLatin1(c.code));
    }
}

TEST(ClassificationLists, ExpandCodeFindsTheFirstEntryOfTheItemNumber)
{
    const core::EntryList list = {{"Desserts", 7}, {"Soups", 1}, {"Zero", 0}, {"Pies", 7},
                                  {"Largest", 2147483647}};
    struct Case
    {
        const char* code;
        const char* name;
    };
    const Case cases[] = {
        {"27", "Desserts"},
        {"21", "Soups"},
        {"5", ""}, // item number -15
        {"", ""},
        {"99", ""},
        {"21AP12", "Soups"}, // MyRecipes category: the leading digits are the code
        {" 27", "Desserts"},
        {"abc", "Zero"}, // not a number: item number 0
        {"20", "Zero"},
        {"2147483667", "Largest"},
        {"99999999999999999999", "Zero"}, // beyond any item number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ExpandCode(QString::fromLatin1(c.code), list), QString::fromLatin1(c.name));
    }
    EXPECT_EQ(ExpandCode("27", {}), QString());
}

TEST(ClassificationLists, ShippedListsHoldTheSpecialEntries)
{
    ClassificationLists lists;
    // ZESTRA_DATA_DIR must be defined by the build as a string literal, since it is pasted into
    // QStringLiteral.
    lists.load(QStringLiteral(ZESTRA_DATA_DIR));
    EXPECT_FALSE(lists.ConvertCat("Imported", ListKind::Category).isEmpty());
    EXPECT_EQ(lists.ConvertCat("NONE", ListKind::Style), QStringLiteral("50"));
    for (ListKind kind : {ListKind::Category, ListKind::Style}) {
        const core::EntryList& list = lists.mainWindowList(kind);
        EXPECT_GE(list.size(), 10);
        // Item numbers must be unique within a kind, because ExpandCode stops at the first match
        // and a second entry with the number could not be reached. The list starts anew for each
        // kind, so categories and styles may share numbers.
        QList<int> numbers;
        for (const core::ListEntry& entry : list) {
            EXPECT_GE(entry.itemNumber, 1);
            EXPECT_LT(entry.itemNumber, 60); // 60 and above are the user's own
            EXPECT_FALSE(numbers.contains(entry.itemNumber)) << entry.name.toStdString();
            numbers << entry.itemNumber;
            EXPECT_EQ(ExpandCode(codeFor(entry.itemNumber), list), entry.name);
        }
    }
}

} // namespace
