#include "exchange/ImportDriver.h"

#include "ImportFixture.h"
#include "Printers.h"
#include "exchange/ImportMessages.h"
#include "store/SearchIndex.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

using namespace exchange;

namespace {

// Packs into one recipe a category line that names both a category and a style, mixed and plain
// fractions, an amount without a unit, a semicolon in the words, a section heading among the
// ingredients and a run of spaces in the directions. Empty lines come in both forms, with a space
// and without. The first test's expected values are worked out from these lines, so the two must
// change together.
const QByteArray kTomatoSoup = "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n"
                               " \r\n"
                               "      Title: Tomato Soup\r\n"
                               " Categories: Soups, Italian\r\n"
                               "      Yield: 4 servings\r\n"
                               " \r\n"
                               "  1 1/2 c  flour\r\n"
                               "    1/3 c  sugar\r\n"
                               "      2    eggs\r\n"
                               "      1 ts salt; pepper\r\n"
                               "\r\n"
                               "MMMMM-----------SAUCE-----------\r\n"
                               "      1 cn tomatoes\r\n"
                               " \r\n"
                               "  Mix   well.\r\n"
                               " \r\n"
                               "MMMMM\r\n";

// A minimal recipe in the layout that has dashes where kTomatoSoup has MMMMM. It ends with its own
// end marker, so several can be joined with + into one file, and its ingredients and directions
// are the same whatever the title.
QByteArray plainRecipe(const QByteArray& title)
{
    return "---------- Recipe via Meal-Master (tm) v7.04\r\n \r\n      Title: " + title +
           "\r\n Categories: Breads\r\n   Servings:  2\r\n \r\n      1 c  water\r\n \r\n"
           "  Stir.\r\n-----\r\n \r\n";
}

class ImportDriverTest : public ImportTest
{
protected:
    // The bytes are taken by value because QBuffer works on the array it is pointed at without
    // copying it, and the parameter outlives the buffer. The open is checked with EXPECT since
    // ASSERT returns from the function, which GoogleTest allows only where the return type is
    // void. m_notation is handed over at each call, so a test may change it beforehand.
    ImportResult importBytes(QByteArray bytes, ImportOptions options = {},
                             const ImportProgress& progress = {})
    {
        QBuffer file(&bytes);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        RecipeImporter importer(m_db, m_lists, m_notation, core::HandheldKind::Standalone);
        return importer.run(file, options, progress);
    }

    // GoogleTest builds a new fixture for each test, so record numbers start over at 90000 with
    // each database. The file name matters too: the tests expect the report for Imports.mdb to be
    // called "Imports skipped recipes.txt".
    store::Connection m_db = makeDatabase(QStringLiteral("Imports.mdb"));
    units::NotationSettings m_notation{QLatin1Char('.'), false, false};
};

TEST_F(ImportDriverTest, SavesEveryRecipeThroughTheSaveSequenceWithTheImportedMark)
{
    const ImportResult result = importBytes(kTomatoSoup + plainRecipe("Loaf"));
    EXPECT_EQ(result.imported, 2);
    EXPECT_FALSE(result.failure);
    EXPECT_FALSE(result.cancelled);
    const QList<QVariantMap> rows = storedRows(m_db);
    ASSERT_EQ(rows.size(), 2);
    const QVariantMap& soup = rows[0];
    EXPECT_EQ(soup["RecipeID"].toLongLong(), 90000);
    EXPECT_EQ(soup["Title"].toString(), "Tomato Soup");
    // The stored code is the item number plus 20: 21 gives 41, 11 gives 31, and item 3 gives 23
    // for the second recipe. The single line "Soups, Italian" fills both the category and the
    // style.
    EXPECT_EQ(soup["Category"].toString(), "41"); // Soups, item 21
    EXPECT_EQ(soup["Style"].toString(), "31");    // Italian, item 11
    EXPECT_EQ(soup["Servings"].toInt(), 4);
    EXPECT_EQ(soup["Oven"].toInt(), 0);
    EXPECT_EQ(soup["PrepTime"].toString(), "");
    // 2 is the imported mark, which the default options set; with markImported off the column
    // holds 0.
    EXPECT_EQ(soup["Ignore"].toString(), "2");
    EXPECT_EQ(soup["Fav"].toString(), "0");
    EXPECT_EQ(soup["ENERG_KCAL"].toInt(), 0);
    // A row is the amount, a tilde, a unit two characters wide with the words straight after it,
    // and a tilde. Amounts are stored as rounded twentieths: 1 1/2 gives 30, 1/3 gives 6.67 and so
    // 7, 2 gives 40. The eggs have no unit and get two spaces, the heading becomes a row with
    // amount 0, and the semicolon turns into a comma.
    EXPECT_EQ(soup["Ingredients"].toString(),
              QStringLiteral("30~c flour~7~c sugar~40~  eggs~20~tssalt, pepper~0~  *** SAUCE ***~"
                             "20~cntomatoes~"));
    // The three spaces inside "Mix   well." shrink to one, and so does the indent, which leaves
    // the space after the leading "!!".
    EXPECT_EQ(soup["Directions"].toString(), QStringLiteral("!! Mix well. \r\n\r\n"));
    const QVariantMap& loaf = rows[1];
    EXPECT_EQ(loaf["RecipeID"].toLongLong(), 90001);
    EXPECT_EQ(loaf["Category"].toString(), "23"); // Breads, item 3
    EXPECT_EQ(loaf["Style"].toString(), "50");    // NONE
}

// A file means the same under a locale that writes "1,5": its numbers are read
// with a "." and stored as such, whatever the separator a person types.
TEST_F(ImportDriverTest, FileNumbersAreReadWithAPointUnderACommaLocale)
{
    // The same recipe in both formats, so one set of expected values serves for both. Its amounts
    // are a decimal, a mixed fraction, a number with a comma, and 0.05, which is exactly one
    // twentieth and is therefore stored as 1.
    const struct
    {
        ImportKind kind;
        QByteArray file;
    } cases[] = {
        {ImportKind::MealMaster, "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n \r\n"
                                 "      Title: Points\r\n Categories: Soups\r\n"
                                 "      Yield: 3.5 loaves\r\n \r\n"
                                 "    1.5 c  flour\r\n  1 1/2 c  sugar\r\n   0.05 oz vanilla\r\n"
                                 "    2,5 kg potatoes\r\n \r\n  Mix.\r\nMMMMM\r\n"},
        {ImportKind::MasterCook, "* Exported from MasterCook *\r\n\r\nPoints\r\n\r\n"
                                 "Recipe By     : Me\r\nServing Size  : 3.5\r\n"
                                 "Categories    : Soups\r\n\r\n"
                                 "  Amount  Measure       Ingredient -- Preparation Method\r\n"
                                 "--------  ------------  --------------------------------\r\n"
                                 "   1.5    c             flour\r\n"
                                 "   1 1/2  c             sugar\r\n"
                                 "   0.05   oz            vanilla\r\n"
                                 "   2,5    kg            potatoes\r\n\r\nMix.\r\n"},
    };
    // If the importer applied this setting to the file, 2,5 would become an amount and 1.5 would
    // not.
    m_notation.decimalSeparator = QLatin1Char(',');
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        // Both rounds use one database; without the delete, first() below would return the row of
        // the earlier round.
        m_db.execute(QStringLiteral("DELETE FROM CRecipe"));
        ImportOptions options;
        options.kind = c.kind;
        ASSERT_EQ(importBytes(c.file, options).imported, 1);
        const QVariantMap row = storedRows(m_db).first();
        // "2,5" is not a number of the file: it stays, as written, in the words.
        EXPECT_EQ(row["Ingredients"].toString(),
                  "30~c flour~30~c sugar~1~ozvanilla~0~  2,5 kg potatoes~");
        // The column holds whole servings: 3.5 goes to the even number.
        EXPECT_EQ(row["Servings"].toInt(), 4);
    }
}

// The mark is an option of the import, not a property of the file: the same recipe that gets 2 by
// default gets 0 here.
TEST_F(ImportDriverTest, UntickedMarkStoresRecipesAsChecked)
{
    ImportOptions options;
    options.markImported = false;
    EXPECT_EQ(importBytes(plainRecipe("Loaf"), options).imported, 1);
    EXPECT_EQ(storedRows(m_db).first()["Ignore"].toString(), "0");
}

// stopRequested turns true once the second save has been reported, and the title "Three" is not
// announced after that, so the importer has to ask between saving one recipe and analysing the
// next. Cancelling takes nothing back: both rows stay, and the closing message is the one for an
// ordinary import of two.
TEST_F(ImportDriverTest, ProgressTellsTitlesAndCountsAndCancelEndsAfterTheCurrentRecipe)
{
    QStringList titles;
    QList<int> counts;
    ImportProgress progress;
    progress.analysing = [&](const QString& title) { titles << title; };
    progress.saved = [&](int count) { counts << count; };
    // Cancel pressed while the count shows 2.
    progress.stopRequested = [&] { return !counts.isEmpty() && counts.last() == 2; };
    const ImportResult result =
        importBytes(plainRecipe("One") + plainRecipe("Two") + plainRecipe("Three"), {}, progress);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.imported, 2);
    EXPECT_EQ(recipeCount(m_db), 2);
    EXPECT_EQ(titles, QStringList({"One", "Two"}));
    EXPECT_EQ(counts, QList<int>({1, 2}));
    EXPECT_EQ(importClosingMessage(result), "2 Recipes imported.");
}

// The line before the first marker is dropped. The block "Bad" has a marker and a title, but
// "Author:" stands where "Recipe By" is required, so it adds nothing to the count or to the
// closing message.
TEST_F(ImportDriverTest, MasterCookBlocksThatAreNotRecipesAreNotCounted)
{
    ImportOptions options;
    options.kind = ImportKind::MasterCook;
    const ImportResult result =
        importBytes("preamble\r\n"
                    "* Exported from MasterCook *\r\n"
                    "\r\n  Good\r\n\r\nRecipe By     : Me\r\n"
                    "Serving Size  : 2     Preparation Time :0:10\r\n"
                    "Categories    : Soups\r\n\r\n"
                    "  Amount  Measure       Ingredient -- Preparation Method\r\n"
                    "--------  ------------  --------------------------------\r\n"
                    "   1      cup           water\r\n\r\nBoil.\r\n"
                    "* Exported from MasterCook *\r\n"
                    "\r\n  Bad\r\n\r\nAuthor: nobody\r\n",
                    options);
    EXPECT_EQ(result.imported, 1);
    EXPECT_EQ(importClosingMessage(result), "1 Recipes imported.");
    const QVariantMap row = storedRows(m_db).first();
    EXPECT_EQ(row["Title"].toString(), "Good");
    EXPECT_EQ(row["PrepTime"].toString(), "0:10");
    EXPECT_EQ(row["Ingredients"].toString(), "20~c water~");
    // The "Recipe By" line ends up behind the directions, after an empty line, and its run of
    // spaces before the colon is stored as one.
    EXPECT_EQ(row["Directions"].toString(), "!!Boil. \r\n\r\nRecipe By : Me");
}

TEST_F(ImportDriverTest, FilesWithoutRecipesImportNothing)
{
    // Nothing at all, bytes that are not text, and an MMMMM end marker with no recipe header
    // before it. The length 12 is passed because the literal begins with zero bytes, where a
    // constructor without a length would stop; it covers the 11 characters and the closing zero.
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray("\0\0\xff\xfe binary", 12), QByteArray("plain text\nMMMMM\n")}) {
        EXPECT_EQ(importBytes(bytes).imported, 0);
        ImportOptions mc;
        mc.kind = ImportKind::MasterCook;
        EXPECT_EQ(importBytes(bytes, mc).imported, 0);
    }
    EXPECT_EQ(recipeCount(m_db), 0);
}

TEST_F(ImportDriverTest, ARefusedRecipeIsSkippedCountedAndListedBesideTheDatabase)
{
    m_db.execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON CRecipe WHEN NEW.Title = 'Bad' "
                       "BEGIN SELECT RAISE(ABORT, 'refused by test'); END"));
    QBuffer unused;
    const QString source = path(QStringLiteral("three.mmf"));
    {
        QFile out(source);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(plainRecipe("Good") + plainRecipe("Bad") + plainRecipe("Also good"));
    }
    const ImportResult result =
        importRecipeFile(source, m_db, m_lists, m_notation, core::HandheldKind::Standalone, {});
    EXPECT_EQ(result.imported, 2);
    ASSERT_EQ(result.skipped.size(), 1);
    EXPECT_EQ(result.skipped.first().position, 2);
    EXPECT_EQ(result.skipped.first().title, "Bad");
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(result.reportPath, path(QStringLiteral("Imports skipped recipes.txt")));
    QFile report(result.reportPath);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(text.contains("2\tBad\t")) << text.toStdString();
    EXPECT_TRUE(text.contains("refused by test"));
    EXPECT_TRUE(importClosingMessage(result).startsWith(
        "2 Recipes imported.\r\n1 recipe could not be saved and was skipped"));
    QStringList titles;
    for (const QVariantMap& row : storedRows(m_db))
        titles << row["Title"].toString();
    EXPECT_EQ(titles, QStringList({"Good", "Also good"}));
}

// A report that cannot be written is told, not pointed to as if it were there.
TEST_F(ImportDriverTest, AReportThatCannotBeWrittenIsToldInTheClosingMessage)
{
    m_db.execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON CRecipe WHEN NEW.Title = 'Bad' "
                       "BEGIN SELECT RAISE(ABORT, 'refused by test'); END"));
    // A folder where the report would go: no file can be written there.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("Imports skipped recipes.txt"))));
    const QString source = path(QStringLiteral("two.mmf"));
    {
        QFile out(source);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(plainRecipe("Good") + plainRecipe("Bad"));
    }
    const ImportResult result =
        importRecipeFile(source, m_db, m_lists, m_notation, core::HandheldKind::Standalone, {});
    EXPECT_EQ(result.imported, 1);
    EXPECT_FALSE(result.reportWritten);
    const QString message = importClosingMessage(result);
    EXPECT_TRUE(message.contains(QStringLiteral("The list could not be written to %1")
                                     .arg(result.reportPath)))
        << message.toStdString();
}

// Category names that are neither the category nor the style stay with the
// recipe: a closing paragraph of its directions names them, the report beside
// the database lists the recipe and the closing message counts it. A recipe
// whose names were all used gets nothing added.
TEST_F(ImportDriverTest, UnusedCategoryNamesCloseTheDirectionsAndAreReported)
{
    const QByteArray mealMaster = "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n \r\n"
                                  "      Title: Weeknight Soup\r\n"
                                  " Categories: Weeknight, Soups, Italian, Grandma's\r\n"
                                  "      Yield: 4 servings\r\n \r\n"
                                  "      1 c  water\r\n \r\n  Simmer.\r\nMMMMM\r\n";
    const QByteArray masterCook =
        "*  Exported from  MasterCook  *\r\n\r\nStew\r\n\r\nRecipe By     : Cook\r\n"
        "Serving Size  : 4     Preparation Time :0:30\r\n"
        "Categories    : Soups                          Winter, cold days\r\n"
        "                Italian\r\n\r\n"
        "  Amount  Measure       Ingredient -- Preparation Method\r\n"
        "--------  ------------  --------------------------------\r\n"
        "   1      c             water\r\n\r\nStew it.\r\n";
    const struct
    {
        QByteArray file;
        ImportKind kind;
    } files[] = {{kTomatoSoup + mealMaster + plainRecipe("Loaf"), ImportKind::MealMaster},
                 {masterCook, ImportKind::MasterCook}};
    for (const auto& f : files) {
        const QString source = path(QStringLiteral("names.txt"));
        {
            QFile out(source);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(f.file);
        }
        ImportOptions options;
        options.kind = f.kind;
        const ImportResult result = importRecipeFile(source, m_db, m_lists, m_notation,
                                                     core::HandheldKind::Standalone, options);
        ASSERT_EQ(result.keptNames.size(), 1);
        EXPECT_EQ(result.reportPath, path(QStringLiteral("Imports skipped recipes.txt")));
        QFile report(result.reportPath);
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(report.readAll());
        // The file's name speaks of skipped recipes; its first line says what it lists.
        EXPECT_TRUE(text.startsWith("Import of " + source +
                                    ": recipes skipped, titles cut and recipes "
                                    "saved with kept category names, each under its heading "
                                    "below.\r\n\r\n"))
            << text.toStdString();
        EXPECT_TRUE(importClosingMessage(result).endsWith(
            "\r\n1 recipe names categories that match no category or style; the names are "
            "kept at the end of its directions, and the recipe is listed in " +
            result.reportPath));
        if (f.kind == ImportKind::MealMaster) {
            EXPECT_EQ(result.keptNames.first().position, 2);
            EXPECT_EQ(result.keptNames.first().title, "Weeknight Soup");
            EXPECT_EQ(result.keptNames.first().names, QStringList({"Weeknight", "Grandma's"}));
            EXPECT_TRUE(text.contains("2\tWeeknight Soup\tWeeknight, Grandma's\r\n"))
                << text.toStdString();
        } else {
            EXPECT_EQ(result.keptNames.first().names, QStringList({"Winter, cold days"}));
            EXPECT_TRUE(text.contains("1\tStew\tWinter, cold days\r\n")) << text.toStdString();
        }
    }
    const QList<QVariantMap> rows = storedRows(m_db);
    ASSERT_EQ(rows.size(), 4);
    // Every name used: the directions are as the file has them.
    EXPECT_EQ(rows[0]["Directions"].toString(), QStringLiteral("!! Mix well. \r\n\r\n"));
    EXPECT_EQ(rows[1]["Category"].toString(), "41"); // Soups
    EXPECT_EQ(rows[1]["Style"].toString(), "31");    // Italian
    EXPECT_EQ(rows[1]["Directions"].toString(),
              QStringLiteral("!! Simmer. \r\n\r\nCategories: Weeknight, Grandma's"));
    EXPECT_FALSE(rows[2]["Directions"].toString().contains("Categories"));
    EXPECT_EQ(rows[3]["Category"].toString(), "41");
    EXPECT_EQ(rows[3]["Style"].toString(), "31");
    EXPECT_TRUE(rows[3]["Directions"].toString().endsWith(
        "Recipe By : Cook\r\n\r\nCategories: Winter, cold days"))
        << rows[3]["Directions"].toString().toStdString();
}

// An ingredient line with an amount or a measure but no words (only a tab, as
// some MasterCook writers leave it, or nothing) keeps its row: the amount and
// unit are stored with empty words.
TEST_F(ImportDriverTest, RowsWithoutWordsKeepTheirAmountAndUnit)
{
    const auto masterCook = [](const QByteArray& line) {
        return "*  Exported from  MasterCook  *\r\n\r\nTabs\r\n\r\nRecipe By     : Cook\r\n"
               "Serving Size  : 4\r\nCategories    : Soups\r\n\r\n"
               "  Amount  Measure       Ingredient -- Preparation Method\r\n"
               "--------  ------------  --------------------------------\r\n"
               "  2                     eggs\r\n" +
               line + "\r\n\r\nStir.\r\n";
    };
    const auto mealMaster = [](const QByteArray& line) {
        return "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n \r\n      Title: Tabs\r\n"
               " Categories: Soups\r\n      Yield: 4\r\n \r\n      2    eggs\r\n" +
               line + "\r\n \r\n  Stir.\r\nMMMMM\r\n";
    };
    const struct
    {
        ImportKind kind;
        QByteArray line;
        const char* stored;
    } cases[] = {
        {ImportKind::MasterCook, "     1/2           cup  \t", "40~  eggs~10~c ~"},
        {ImportKind::MasterCook, "                 pound  \t", "40~  eggs~0~lb~"},
        {ImportKind::MasterCook, "  1       c             ", "40~  eggs~20~c ~"},
        {ImportKind::MasterCook, "  3                     \t", "40~  eggs~60~  ~"},
        {ImportKind::MealMaster, "      1 c  \t", "40~  eggs~20~c ~"},
        {ImportKind::MealMaster, "      1 c", "40~  eggs~20~c ~"},
        {ImportKind::MealMaster, "  1 1/2", "40~  eggs~30~  ~"},
    };
    for (const auto& c : cases) {
        m_db.execute(QStringLiteral("DELETE FROM CRecipe"));
        ImportOptions options;
        options.kind = c.kind;
        const QByteArray file =
            c.kind == ImportKind::MasterCook ? masterCook(c.line) : mealMaster(c.line);
        ASSERT_EQ(importBytes(file, options).imported, 1) << c.line.constData();
        EXPECT_EQ(storedRows(m_db).value(0)["Ingredients"].toString(), QLatin1String(c.stored))
            << c.line.constData();
    }
}

// Titles up to the column's 60 characters are stored whole; a longer one is
// cut there and listed in full in the report beside the database, and the
// closing message counts it.
TEST_F(ImportDriverTest, LongTitlesAreKeptToSixtyAndListedInFull)
{
    const QByteArray title58 = "Grandmother's Slow-Roasted Tomato and Fennel Soup, Autumn!";
    const QByteArray title75 = title58 + " With Fresh Bread";
    ASSERT_EQ(title58.size(), 58);
    ASSERT_EQ(title75.size(), 75);
    const QString source = path(QStringLiteral("long.mmf"));
    {
        QFile out(source);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(plainRecipe(title58) + plainRecipe(title75));
    }
    const ImportResult result =
        importRecipeFile(source, m_db, m_lists, m_notation, core::HandheldKind::Standalone, {});
    EXPECT_EQ(result.imported, 2);
    QStringList titles;
    for (const QVariantMap& row : storedRows(m_db))
        titles << row["Title"].toString();
    EXPECT_EQ(titles, QStringList({title58, QString::fromLatin1(title75.left(60))}));
    ASSERT_EQ(result.shortenedTitles.size(), 1);
    EXPECT_EQ(result.shortenedTitles.first().position, 2);
    EXPECT_EQ(result.shortenedTitles.first().title, QString::fromLatin1(title75));
    EXPECT_TRUE(result.skipped.isEmpty());
    EXPECT_EQ(result.reportPath, path(QStringLiteral("Imports skipped recipes.txt")));
    QFile report(result.reportPath);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(text.contains("2\t" + QString::fromLatin1(title75) + "\r\n")) << text.toStdString();
    EXPECT_FALSE(text.contains(QString::fromLatin1(title58) + "\r\n"));
    EXPECT_EQ(importClosingMessage(result),
              "2 Recipes imported.\r\n1 title was longer than 60 characters and was cut; "
              "it is listed in full in " +
                  result.reportPath);
}

// A file in which no recipe begins imports nothing and says so.
TEST_F(ImportDriverTest, AFileWithoutRecipesSaysSo)
{
    // There is a title, a category and an end marker, but no header line of either format, so no
    // recipe begins. The closing message names the file without its folder.
    const QString source = path(QStringLiteral("notes.txt"));
    {
        QFile out(source);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("      Title: Loose notes\r\n Categories: Soups\r\n\r\n  Stir.\r\n-----\r\n");
    }
    for (const ImportKind kind : {ImportKind::MealMaster, ImportKind::MasterCook}) {
        ImportOptions options;
        options.kind = kind;
        const ImportResult result = importRecipeFile(source, m_db, m_lists, m_notation,
                                                     core::HandheldKind::Standalone, options);
        EXPECT_EQ(result.found, 0);
        EXPECT_EQ(importClosingMessage(result),
                  "0 Recipes imported.\r\nNo recipe was found in notes.txt.");
    }
    EXPECT_EQ(recipeCount(m_db), 0);
    // A file with recipes does not say it.
    EXPECT_EQ(importClosingMessage(importBytes(plainRecipe("One"))), "1 Recipes imported.");
}

TEST_F(ImportDriverTest, ADatabaseThatCannotBeWrittenStopsTheImport)
{
    // query_only makes SQLite refuse writes on this connection while reads still work. Unlike a
    // single refused row, this has to set failure and end the import, with nothing stored.
    m_db.execute(QStringLiteral("PRAGMA query_only = ON"));
    const ImportResult result = importBytes(plainRecipe("One") + plainRecipe("Two"));
    m_db.execute(QStringLiteral("PRAGMA query_only = OFF"));
    EXPECT_EQ(result.imported, 0);
    ASSERT_TRUE(result.failure);
    EXPECT_TRUE(
        importClosingMessage(result).startsWith("0 Recipes imported.\r\nThe import stopped"));
    EXPECT_EQ(recipeCount(m_db), 0);
}

TEST_F(ImportDriverTest, AFullDiskKeepsTheCommittedRecipesAndNoHalfRecipe)
{
    QByteArray file;
    // The number in the title lets the loop at the end tell which recipes were stored.
    for (int i = 0; i < 20000; ++i)
        file += plainRecipe("Recipe " + QByteArray::number(i));
    // Room for several thousand recipes: at least one chunk is committed.
    const qint64 pages = m_db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    // Once the file would grow past this limit SQLite reports the database as full, which stands
    // in for a disk without space.
    m_db.execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 500));
    const ImportResult result = importBytes(file);
    ASSERT_TRUE(result.failure);
    EXPECT_GT(result.imported, 0);
    EXPECT_LT(result.imported, 20000);
    // Recipes are committed in chunks, and an unfinished chunk is lost when space runs out. The
    // result may therefore count committed recipes only; a count raised at each save could be too
    // high here.
    EXPECT_EQ(recipeCount(m_db), result.imported);
    const QList<QVariantMap> rows = storedRows(m_db);
    // The rows come sorted by RecipeID, so row i must be "Recipe i": what was stored is an
    // unbroken run from the start of the file, in file order. The ingredients show that no row was
    // left half written.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]["Title"].toString(), QStringLiteral("Recipe %1").arg(i));
        EXPECT_EQ(rows[i]["Ingredients"].toString(), "20~c water~");
    }
}

TEST_F(ImportDriverTest, TheWordIndexFollowsSmallAndLargeImports)
{
    // The indexes are made before anything is imported, because the test is about keeping existing
    // ones up to date.
    for (const auto field : {store::SearchField::Title, store::SearchField::Ingredients,
                             store::SearchField::Directions})
        ASSERT_TRUE(store::ensureSearchIndex(m_db, field));
    // Counts the titles in which these words stand next to each other: the double quotes make the
    // MATCH argument a phrase. Without them the words could stand apart or in another order.
    auto found = [&](const QString& title) {
        return m_db
            .scalar(QStringLiteral("SELECT count(*) FROM zx_search_title WHERE zx_search_title "
                                   "MATCH ?"),
                    {QLatin1Char('"') + title + QLatin1Char('"')})
            .toLongLong();
    };
    // A small import: the index takes each recipe as it is saved.
    EXPECT_EQ(importBytes(plainRecipe("Small import")).imported, 1);
    EXPECT_EQ(found("Small import"), 1);
    // A large one: the index is set aside and built again at the end, telling
    // how far it is.
    QByteArray large;
    // The 400 spaces follow the end marker, so they enlarge the file to about 560 bytes a recipe,
    // some 5 million in all, without adding a recipe or a word to the index.
    for (int i = 0; i < 9000; ++i)
        large += plainRecipe("Large import " + QByteArray::number(i)) + QByteArray(400, ' ') + "\n";
    ImportProgress progress;
    QList<int> percents;
    progress.indexing = [&](int percent) { percents << percent; };
    EXPECT_EQ(importBytes(large, {}, progress).imported, 9000);
    // Progress has to arrive in several steps, begin above 0, not go backwards and finish at 100;
    // equal neighbours pass the sorted check.
    ASSERT_GE(percents.size(), 3);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_GT(percents.first(), 0);
    EXPECT_EQ(percents.last(), 100);
    for (const auto field : {store::SearchField::Title, store::SearchField::Ingredients,
                             store::SearchField::Directions})
        EXPECT_TRUE(store::hasSearchIndex(m_db, field));
    // The index built at the end must also hold the recipe stored before this import, and exactly
    // 9000 hits mean that no new title is missing or entered twice.
    EXPECT_EQ(found("Small import"), 1);
    EXPECT_EQ(found("Large import 8999"), 1);
    EXPECT_EQ(found("Large import"), 9000);
}

// A missing source comes back as a failure that names the file, so it can be told from a file that
// merely holds no recipes.
TEST_F(ImportDriverTest, AFileThatCannotBeOpenedImportsNothing)
{
    const ImportResult result = importRecipeFile(path(QStringLiteral("missing.mmf")), m_db, m_lists,
                                                 m_notation, core::HandheldKind::Standalone, {});
    EXPECT_EQ(result.imported, 0);
    ASSERT_TRUE(result.failure);
    EXPECT_TRUE(result.failure->contains("missing.mmf"));
}

} // namespace
