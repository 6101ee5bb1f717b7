/*
 * Checks how recipe marks are set, cleared and picked at random, by driving the browser and
 * reading the DL column back from the database. A mark is stored as + and a cleared one as a
 * single blank, which the tests keep apart from null. The database tests add recipes by number,
 * act through m_browser and compare the stored marks with the listing; the counting and picking
 * functions are also called directly.
 */
#include "browser/Marks.h"

#include "BrowserFixture.h"

#include <QRandomGenerator>

namespace {

class MarksTest : public BrowserTest
{
protected:
    void addNumbered(int count)
    {
        // One transaction holds the whole batch. Padding to four digits keeps title order equal to
        // number order: recipe 7 becomes Recipe 0007 and sorts before Recipe 0010.
        store::Transaction transaction(db());
        for (int id = 1; id <= count; ++id)
            add(id, QStringLiteral("Recipe %1").arg(id, 4, 10, QLatin1Char('0')));
        transaction.commit();
    }

    RecordingProgress m_progress;
};

TEST_F(MarksTest, SpaceTogglesTheStoredMark)
{
    openDatabase();
    add(1, QStringLiteral("A"), {{"DL", QVariant()}});
    add(2, QStringLiteral("B"), {{"DL", "+"}});
    m_browser->ShowRecipes();

    EXPECT_EQ(m_browser->toggleMark(0), QStringLiteral("+")); // null becomes marked
    EXPECT_EQ(field(1, "DL").toString(), QStringLiteral("+"));
    EXPECT_EQ(m_browser->model()->index(0, 0).data().toString(), QStringLiteral("+"));
    EXPECT_EQ(m_browser->toggleMark(0), QStringLiteral(" "));
    EXPECT_EQ(field(1, "DL"), QVariant(QStringLiteral(" "))); // one blank, not null
    EXPECT_EQ(m_browser->model()->index(0, 0).data().toString(), QStringLiteral(" "));

    EXPECT_EQ(m_browser->toggleMark(1), QStringLiteral(" "));
    EXPECT_EQ(m_browser->toggleMark(7), std::nullopt);

    // A recipe removed meanwhile is not brought back by its mark.
    db().execute(QStringLiteral("DELETE FROM CRecipe WHERE RecipeID = 2"));
    // The listing was not rebuilt after the delete, so row 1 still stands for recipe 2 and the
    // toggle has to notice that its record is gone.
    EXPECT_EQ(m_browser->toggleMark(1), std::nullopt);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM CRecipe")).toInt(), 1);
}

TEST_F(MarksTest, SelectAllAfterASearchMarksExactlyTheListedRecipes)
{
    openDatabase();
    add(1, QStringLiteral("Lemon Tart"));
    add(2, QStringLiteral("Lime Pie"));
    add(3, QStringLiteral("Lemon Curd"), {{"Category", "25"}});
    add(4, QStringLiteral("Lemon Hidden"), {{"Ignore", "1"}});
    m_browser->pickCategory(QStringLiteral("Appetizers"), 0);
    m_browser->wordSearch(QStringLiteral("lemon"));
    // Title order puts Lemon Curd before Lemon Tart. Recipe 4 is left out by its Ignore value, and
    // the picked category does not narrow the search.
    ASSERT_EQ(listed(), (QList<qint64>{3, 1}));
    m_browser->setProgress(&m_progress);

    m_browser->selectAllDisplayed();
    EXPECT_EQ(marked(), (QList<qint64>{1, 3}));
    EXPECT_EQ(m_progress.starts, QList<int>{2});
    EXPECT_EQ(m_progress.values.last(), 2);
    EXPECT_EQ(m_progress.finishes, 1);
    // The listing is rebuilt by the browse filters, showing the marks.
    EXPECT_EQ(listed(), (QList<qint64>{1, 2}));
    // Row 0 is recipe 1 with its new mark, row 1 is recipe 2, which the search had not listed.
    // Recipe 3 is marked too but drops out by its category.
    EXPECT_EQ(m_browser->model()->index(0, 0).data().toString(), QStringLiteral("+"));
    EXPECT_EQ(m_browser->model()->index(1, 0).data().toString(), QStringLiteral(" "));
}

TEST_F(MarksTest, DeselectClearsMarksOfTheWholeDatabase)
{
    openDatabase();
    add(1, QStringLiteral("A"), {{"DL", "+"}});
    // Ignored and in another category, so clearing by the listing alone would miss it.
    add(2, QStringLiteral("B"), {{"DL", "+"}, {"Ignore", "1"}, {"Category", "25"}});
    add(3, QStringLiteral("C"));
    m_browser->setProgress(&m_progress);
    m_browser->deselectAll();
    EXPECT_EQ(marked(), QList<qint64>{});
    EXPECT_EQ(field(2, "DL").toString(), QStringLiteral(" "));
    EXPECT_EQ(m_progress.starts, QList<int>{2});
    EXPECT_TRUE(m_browser->isShown());

    // Nothing marked: no progress bar, only the rebuild.
    m_browser->deselectAll();
    EXPECT_EQ(m_progress.starts, QList<int>{2});
    EXPECT_TRUE(m_browser->isShown());
}

TEST_F(MarksTest, RandomCountRules)
{
    // Halves go to the even neighbour (2.5 gives 2, 3.5 gives 4), the result is capped at the
    // number of recipes, and negative, unreadable or too large answers give 0. The largest
    // accepted answer is 32767.
    const struct
    {
        const char* answer;
        int recipes;
        int expected;
    } cases[] = {
        {"1000", 5000, 1000}, {"5000", 120, 120},  {"abc", 120, 0}, {"-3", 120, 0},
        {"2.5", 120, 2},      {"3.5", 120, 4},     {" 7 ", 120, 7}, {"32767", 40000, 32767},
        {"32768", 40000, 0},  {"1e3", 5000, 1000}, {"", 120, 0},    {"0", 120, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(browser::randomCount(QString::fromLatin1(c.answer), c.recipes), c.expected)
            << c.answer;
}

TEST_F(MarksTest, RandomSelectionReplacesAllMarks)
{
    openDatabase();
    addNumbered(120);
    db().execute(QStringLiteral("UPDATE CRecipe SET Ignore = '1' WHERE RecipeID <= 10"));
    db().execute(QStringLiteral("UPDATE CRecipe SET DL = '+' WHERE RecipeID IN (1, 50)"));
    QRandomGenerator random(42);
    m_browser->setRandomGenerator(&random);
    m_browser->setProgress(&m_progress);

    m_prompter.inputs = {QStringLiteral("5000")};
    m_browser->SelectMarkedPalm();
    ASSERT_EQ(m_prompter.shown.size(), 1u);
    EXPECT_EQ(m_prompter.shown[0].kind, QStringLiteral("input"));
    EXPECT_EQ(m_prompter.shown[0].text,
              QStringLiteral("How many random records do you want selected?\r\n(An integer from 1 "
                             "to 4000)\r\n\r\nPlease Note that all previous selections will be "
                             "removed."));
    EXPECT_EQ(marked().size(), 120); // ignored recipes count too

    m_prompter.inputs = {QStringLiteral("7")};
    m_browser->SelectMarkedPalm();
    // Going from 120 marks to 7 shows that the old ones are cleared first; adding to them would
    // have left 120.
    EXPECT_EQ(marked().size(), 7);
    EXPECT_EQ(m_progress.starts.last(), 7);

    m_prompter.inputs = {std::nullopt}; // cancelled
    m_browser->SelectMarkedPalm();
    EXPECT_EQ(marked().size(), 7);
    // An empty answer keeps the marks like a cancel, while the unreadable one below counts as 0
    // and still clears them.
    m_prompter.inputs = {QString()};
    m_browser->SelectMarkedPalm();
    EXPECT_EQ(marked().size(), 7);

    m_prompter.inputs = {QStringLiteral("lots")};
    m_browser->SelectMarkedPalm();
    EXPECT_EQ(marked().size(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM CRecipe WHERE DL IS NULL")).toInt(),
              0);
}

TEST_F(MarksTest, RandomPicksAreDifferentAndSpreadOverAllRows)
{
    QList<qint64> rows;
    for (int i = 0; i < 50; ++i)
        rows << i;
    QRandomGenerator random(1);
    QList<int> seen(50, 0);
    for (int run = 0; run < 2000; ++run) {
        const QList<qint64> picked = browser::pickRandomRows(rows, 10, random);
        ASSERT_EQ(picked.size(), 10);
        QList<qint64> unique = picked;
        std::sort(unique.begin(), unique.end());
        // On a sorted list std::unique returns the end only if no neighbours are equal, so the ten
        // picks differ.
        ASSERT_EQ(std::unique(unique.begin(), unique.end()), unique.end());
        for (qint64 row : picked)
            ++seen[int(row)];
    }
    // Each row is picked about 2000 * 10 / 50 = 400 times.
    for (int count : seen) {
        // The standard deviation for one row is about 18, the square root of 2000 * 0.2 * 0.8, so
        // a margin of 100 is wide.
        EXPECT_GT(count, 300);
        EXPECT_LT(count, 500);
    }
}

TEST_F(MarksTest, RandomSelectionInAnEmptyDatabaseAsksNothing)
{
    openDatabase();
    m_browser->SelectMarkedPalm();
    EXPECT_TRUE(m_prompter.shown.empty());
}

} // namespace
