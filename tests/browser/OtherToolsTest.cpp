#include "BrowserFixture.h"
#include "browser/CopyMessages.h"
#include "store/SearchIndex.h"
#include "store/RecipeCopy.h"
#include "support/SqliteShell.h"

#include <QFile>

namespace {

// The recipe files are plain SQLite databases: what the sqlite3 shell (or any
// other SQLite program) does to them, the program reads back right.
class OtherToolsTest : public BrowserTest
{
protected:
    QString recipes() const { return path(QStringLiteral("Recipes.mdb")); }

    QList<qint64> search(const QString& words)
    {
        m_browser->setSearchMode(store::SearchField::Title);
        m_browser->wordSearch(words);
        return listed();
    }

    // Copies recipes by number from a new database of the given titles into
    // Recipes.mdb; what became of each.
    QList<store::CopyResult::Kind> copyIn(const QStringList& titles)
    {
        const QString other = path(QStringLiteral("Other.mdb"));
        store::CreateDatabaseFile(other, QLatin1String(kPassword));
        store::CreateRecipeTable(other, core::HandheldKind::Standalone, QLatin1String(kPassword));
        store::Connection source = store::Connection::open(other, QLatin1String(kPassword));
        for (int i = 0; i < titles.size(); ++i)
            insertRecipe(source, {{QStringLiteral("RecipeID"), 100 + i},
                                  {QStringLiteral("Title"), titles[i]},
                                  {QStringLiteral("Category"), QStringLiteral("21")},
                                  {QStringLiteral("Style"), QStringLiteral("50")},
                                  {QStringLiteral("Ignore"), QStringLiteral("0")}});
        store::CopyOptions options;
        options.kind = core::HandheldKind::Standalone;
        options.recipePassword = QLatin1String(kPassword);
        QList<store::CopyResult::Kind> kinds;
        store::CopyBatch batch(source, other, recipes(), false, options,
                               browser::copyNoticesTo(m_prompter));
        EXPECT_EQ(batch.open(), store::CopyRefusal::None);
        for (int i = 0; i < titles.size(); ++i)
            kinds << batch.copy(*store::recipeRow(source, 100 + i)).kind;
        batch.finish();
        return kinds;
    }
};

using Kind = store::CopyResult::Kind;

TEST_F(OtherToolsTest, RecipesAddedChangedAndDeletedByTheShellListSearchAndCopyRight)
{
    openDatabase();
    add(1, QStringLiteral("apple pie"));
    add(2, QStringLiteral("Banana bread"));
    add(3, QStringLiteral("Éclair"));
    add(4, QStringLiteral("cherry tart"));
    m_browser->ShowRecipes();
    ASSERT_EQ(listed(), (QList<qint64>{1, 2, 4, 3}));
    ASSERT_EQ(search(QStringLiteral("bread")), QList<qint64>{2}); // builds the word index

    shellSql(
        recipes(),
        QStringLiteral("INSERT INTO CRecipe (RecipeID, Category, Title, Style, Ignore, Fav, DL) "
                       "VALUES (5, '21', 'ébène cake', '50', '0', '0', ' ');"
                       "UPDATE CRecipe SET Title = 'Zucchini bread' WHERE RecipeID = 1;"
                       "UPDATE CRecipe SET Title = 'Ägg' WHERE RecipeID = 4;"
                       "UPDATE CRecipe SET Title = 'ÉCLAIR' WHERE RecipeID = 3;"
                       "DELETE FROM CRecipe WHERE RecipeID = 2;"));
    expectOpensInTheShell(recipes());

    openDatabase(); // the program opens the file again
    m_browser->ShowRecipes();
    // By the titles without regard to case in every script: zucchini, ägg, ébène, éclair.
    EXPECT_EQ(listed(), (QList<qint64>{1, 4, 5, 3}));
    struct Case
    {
        const char* words;
        QList<qint64> expected;
    };
    const Case cases[] = {
        {"bread", {1}}, // through the word index the shell's statements kept
        {"banana", {}}, // deleted by the shell
        {"ÉBÈNE", {5}}, // added by the shell, scanned
        {"cake", {5}},  {"clair", {3}}, {"ägg", {4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(search(QString::fromUtf8(c.words)), c.expected) << c.words;

    // A title the shell wrote is a duplicate in any letter case.
    EXPECT_EQ(copyIn({QStringLiteral("ÉBÈNE CAKE"), QStringLiteral("zucchini BREAD"),
                      QStringLiteral("Fresh figs")}),
              (QList<Kind>{Kind::Skipped, Kind::Skipped, Kind::Copied}));
    expectOpensInTheShell(recipes());
}

TEST_F(OtherToolsTest, ADumpRestoredByTheShellOpensInTheProgram)
{
    openDatabase();
    add(1, QStringLiteral("Zucchini bread"));
    add(2, QStringLiteral("Éclair"));
    add(3, QStringLiteral("apple pie"));
    m_browser->ShowRecipes();
    ASSERT_EQ(search(QStringLiteral("bread")), QList<qint64>{1});

    const ShellRun dump = sqliteShell({recipes(), QStringLiteral(".dump")});
    ASSERT_EQ(dump.code, 0) << dump.err.toStdString();
    const QString restored = path(QStringLiteral("Restored.mdb"));
    const ShellRun load = sqliteShell({QStringLiteral("-bail"), restored}, dump.out.toUtf8());
    ASSERT_EQ(load.code, 0) << load.err.toStdString();
    ASSERT_TRUE(load.err.isEmpty()) << load.err.toStdString();
    expectOpensInTheShell(restored);

    m_browser.reset();
    m_current.reset();
    ASSERT_TRUE(QFile::remove(recipes()));
    ASSERT_TRUE(QFile::rename(restored, recipes()));
    openDatabase();
    m_browser->ShowRecipes();
    EXPECT_EQ(listed(), (QList<qint64>{3, 1, 2}));
    EXPECT_EQ(search(QStringLiteral("bread")), QList<qint64>{1});
    EXPECT_EQ(search(QStringLiteral("ÉCLAIR")), QList<qint64>{2});
    EXPECT_EQ(copyIn({QStringLiteral("APPLE PIE"), QStringLiteral("éclair")}),
              (QList<Kind>{Kind::Skipped, Kind::Skipped}));
}

} // namespace
