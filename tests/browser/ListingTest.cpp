#include "BrowserFixture.h"
#include "browser/Messages.h"
#include "core/ErrorReport.h"

using browser::ListingKind;
using core::HandheldKind;

namespace {

// One filter combination and the recipe numbers it must list, in display order. An empty category
// or style means that no pick is made, which differs from picking an unknown name.
struct FilterCase
{
    const char* name;
    const char* category;
    const char* style;
    bool favorites;
    bool imported;
    QList<qint64> expected;
};

class ListingTest : public BrowserTest
{
protected:
    // One fixture for every rule: ordered by title, not by number.
    void addStandardRecipes()
    {
        // Title order ignores letter case, so "apple pie" comes first and "Zucchini Fritters"
        // last. An empty QVariant stores NULL, which no SQL comparison matches; that keeps recipes
        // 5 and 7 apart from recipe 4 with its empty string.
        add(1, QStringLiteral("Zucchini Fritters"), {{"Style", "25"}, {"Fav", "1"}});
        add(2, QStringLiteral("apple pie"));
        add(3, QStringLiteral("Cherry Soup"), {{"Category", "21x"}});
        add(4, QStringLiteral("Empty Category"), {{"Category", ""}});
        add(5, QStringLiteral("Null Category"), {{"Category", QVariant()}});
        add(6, QStringLiteral("Imported Soup"), {{"Category", "22"}, {"Ignore", "2"}});
        add(7, QStringLiteral("Null Ignore"), {{"Ignore", QVariant()}});
        add(8, QStringLiteral("Ignored"), {{"Ignore", "1"}});
        add(9, QStringLiteral("Minestrone"), {{"Category", "22"}, {"Style", "25"}, {"Fav", "1"}});
        add(10, QStringLiteral("Banana Bread"), {{"Category", "25"}, {"Style", ""}});
        add(11, QStringLiteral("Fav Import"), {{"Category", "22"}, {"Ignore", "2"}, {"Fav", "1"}});
    }

    void choose(const FilterCase& c)
    {
        // Starts from a cleared filter, because the cases share one database and browser and an
        // earlier pick would otherwise still apply.
        m_browser->reset();
        if (*c.category)
            m_browser->pickCategory(QString::fromUtf8(c.category), -1);
        if (*c.style)
            m_browser->pickStyle(QString::fromUtf8(c.style), -1);
        m_browser->setFavorites(c.favorites);
        m_browser->setImported(c.imported);
        // The favourites and imported settings are made after the picks, so the listing is built
        // once more with the complete filter.
        m_browser->ShowRecipes();
    }
};

TEST_F(ListingTest, QueryRulesOfAStandardDatabase)
{
    openDatabase();
    addStandardRecipes();
    // Without a filter, 4 and 5 drop out for lack of a category, 6 and 11 as imported, 8 as
    // ignored and 7 for its NULL Ignore, leaving {2, 10, 3, 9, 1}. An unknown name matches rows
    // whose field is an empty string: recipe 4 for the category and recipe 10 for the style, but
    // not recipe 5 with NULL.
    const FilterCase cases[] = {
        {"no filter: every categorised normal recipe by title",
         "",
         "",
         false,
         false,
         {2, 10, 3, 9, 1}},
        {"category by exact code outside MyRecipes (21x not under 21)",
         "Appetizers",
         "",
         false,
         false,
         {2, 1}},
        {"category name in other letter case", "SOUPS", "", false, false, {9}},
        {"style equal", "", "Italian", false, false, {9, 1}},
        {"category and style", "Soups", "Italian", false, false, {9}},
        {"favourites", "", "", true, false, {9, 1}},
        {"imported only", "", "", false, true, {11, 6}},
        {"imported favourites", "", "", true, true, {11}},
        {"unknown category name: only an empty Category", "Nothing", "", false, false, {4}},
        {"unknown style name: only an empty Style", "", "Nothing", false, false, {10}},
    };
    for (const FilterCase& c : cases) {
        choose(c);
        EXPECT_EQ(listed(), c.expected) << c.name;
        EXPECT_EQ(m_browser->isShown(), !c.expected.isEmpty()) << c.name;
    }
}

TEST_F(ListingTest, CategoryCodeBeginningRuleByDatabaseAndHandheld)
{
    struct Case
    {
        const char* name;
        const char* file;
        HandheldKind kind;
        QList<qint64> expected;
    };
    // Picking Appetizers looks for code 21. The exact rule accepts "21" alone; the beginning rule
    // also takes "21AP12" and "210". "2" is too short and "31" begins differently, so recipes 4
    // and 5 never appear.
    const Case cases[] = {
        {"standard database, Palm: exact code", "Recipes.mdb", HandheldKind::Palm, {1}},
        {"standard database, Pocket PC: beginning only",
         "Recipes.mdb",
         HandheldKind::PocketPC,
         {1, 2, 3}},
        {"Palm MyRecipes: beginning only", "MyRecipes.mdb", HandheldKind::Palm, {1, 2, 3}},
        {"standalone MyRecipes: beginning only",
         "MyRecipes.mdb",
         HandheldKind::Standalone,
         {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir()).removeRecursively();
        QDir().mkpath(dir());
        openDatabase(QString::fromLatin1(c.file), c.kind);
        add(1, QStringLiteral("A"), {{"Category", "21"}});
        add(2, QStringLiteral("B"), {{"Category", "21AP12"}});
        add(3, QStringLiteral("C"), {{"Category", "210"}});
        add(4, QStringLiteral("D"), {{"Category", "2"}});
        add(5, QStringLiteral("E"), {{"Category", "31"}});
        m_browser->pickCategory(QStringLiteral("Appetizers"), 0);
        EXPECT_EQ(listed(), c.expected);
    }
}

TEST_F(ListingTest, NoRowsBeepsAndHidesTheGrid)
{
    openDatabase();
    add(1, QStringLiteral("Soup"), {{"Category", "22"}});
    m_browser->ShowRecipes();
    ASSERT_TRUE(m_browser->isShown());
    EXPECT_EQ(beeps(), 0);

    // No recipe has code 25. The pick rebuilds the listing, finds nothing, hides the grid and
    // beeps once; the count was 0 just before, so the beep comes from this pick.
    m_browser->pickCategory(QStringLiteral("Desserts"), 2);
    EXPECT_FALSE(m_browser->isShown());
    EXPECT_EQ(m_browser->model()->rowCount(), 0);
    EXPECT_EQ(beeps(), 1);
}

TEST_F(ListingTest, OnlyNarrowedAwayShowsAnEmptyGridWithoutBeep)
{
    // The beginning test finds rows; the exact narrowing that follows it removes them all.
    openDatabase(QStringLiteral("Recipes.mdb"), HandheldKind::Palm);
    // "21x" begins with 21 but is not equal to it. The search therefore counts as successful, with
    // the grid shown and no beep, even though no row is left to display.
    add(1, QStringLiteral("Cherry"), {{"Category", "21x"}});
    m_browser->pickCategory(QStringLiteral("Appetizers"), 0);
    EXPECT_EQ(beeps(), 0);
    EXPECT_TRUE(m_browser->isShown());
    EXPECT_EQ(m_browser->model()->rowCount(), 0);
}

TEST_F(ListingTest, HeadersAndColumns)
{
    openDatabase();
    add(1, QStringLiteral("Soup"));
    m_browser->ShowRecipes();
    // The pointer is used again after the pick, so the browser must refill the same model object
    // and not replace it.
    browser::ListingModel* model = m_browser->model();
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QString());
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("ID"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(),
              QStringLiteral("   Use spacebar to select recipes"));
    EXPECT_EQ(m_browser->listingKind(), ListingKind::Browse);

    // Picking a category adds a fourth column, which shows the stored code "21" and not the name
    // Appetizers.
    m_browser->pickCategory(QStringLiteral("Appetizers"), 0);
    ASSERT_EQ(model->columnCount(), 4);
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Category"));
    EXPECT_EQ(model->index(0, 3).data().toString(), QStringLiteral("21"));
}

TEST_F(ListingTest, ResetKeepsTheListingUntilTheNextBuild)
{
    openDatabase();
    add(1, QStringLiteral("Soup"), {{"Category", "22"}});
    add(2, QStringLiteral("Starter"));
    m_browser->pickCategory(QStringLiteral("Soups"), 1);
    ASSERT_EQ(listed(), (QList<qint64>{1}));
    // After reset the filter is already empty while the old Soups row is still listed. The next
    // ShowRecipes brings in recipe 2 as well.
    m_browser->reset();
    EXPECT_EQ(listed(), (QList<qint64>{1}));
    EXPECT_TRUE(m_browser->filter().categoryName.isEmpty());
    m_browser->ShowRecipes();
    EXPECT_EQ(listed(), (QList<qint64>{1, 2}));
}

TEST_F(ListingTest, ListingReadsRowsLazily)
{
    openDatabase();
    {
        store::Transaction transaction(db());
        for (int id = 1; id <= 2000; ++id)
            add(id, QStringLiteral("Recipe %1").arg(id, 5, 10, QLatin1Char('0')));
        transaction.commit();
    }
    m_browser->ShowRecipes();
    EXPECT_EQ(m_browser->model()->rowCount(), 2000);
    // A row far down is read when it is asked for, and shows the data of its row.
    EXPECT_EQ(m_browser->model()->index(1499, 2).data().toString(), QStringLiteral("Recipe 01500"));
    // A row deleted by someone else meanwhile shows empty instead of failing.
    db().execute(QStringLiteral("DELETE FROM CRecipe WHERE RecipeID = 1000"));
    // The test has not asked for row 999 before, so its data is first read after the deletion and
    // comes back as an invalid QVariant.
    EXPECT_FALSE(m_browser->model()->index(999, 2).data().isValid());
}

TEST_F(ListingTest, OpenedByNumberLeavesTheListingEmpty)
{
    openDatabase();
    add(12, QStringLiteral("Twelve"));
    add(13, QStringLiteral("Thirteen"));
    // "12.4" opens recipe 12 and spaces around a number are ignored. Zero, negative numbers and
    // empty text show the listing instead, while "1e12" is accepted as a number but matches no
    // recipe.
    const struct
    {
        const char* text;
        browser::GotoOutcome::Kind kind;
        qint64 opened;
    } cases[] = {
        {"12.4", browser::GotoOutcome::Opened, 12}, {" 13 ", browser::GotoOutcome::Opened, 13},
        {"0", browser::GotoOutcome::Listed, 0},     {"-5", browser::GotoOutcome::Listed, 0},
        {"", browser::GotoOutcome::Listed, 0},
        {"99", browser::GotoOutcome::NotFound, 0},  {"1e12", browser::GotoOutcome::NotFound, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Ends the state left by a case that opened a recipe; otherwise the "0" case after " 13 "
        // would have no listing to show.
        m_browser->recipeClosed();
        m_prompter.shown.clear();
        const browser::GotoOutcome outcome = m_browser->gotoAction(QString::fromLatin1(c.text));
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(outcome.recipeId, c.opened);
        if (c.kind == browser::GotoOutcome::Listed) {
            EXPECT_TRUE(m_browser->isShown());
        }
        if (c.kind == browser::GotoOutcome::NotFound) {
            EXPECT_EQ(m_prompter.texts(), QStringList{QStringLiteral("Recipe not Found")});
            EXPECT_EQ(m_browser->gotoNumber(), -1);
        }
    }

    // Text that is no number is refused with a message; nothing is opened.
    m_prompter.shown.clear();
    EXPECT_EQ(m_browser->gotoAction(QStringLiteral("abc")).kind, browser::GotoOutcome::NotFound);
    EXPECT_EQ(m_prompter.texts(), QStringList{browser::text::kNotARecipeNumber.arg("abc")});
    // The last case of the loop left -1 here, so the 0 shows that refused text also resets the
    // number.
    EXPECT_EQ(m_browser->gotoNumber(), 0);

    // While a recipe opened by number is on show, rebuilds list nothing and
    // opening any row opens that recipe.
    m_browser->recipeClosed();
    m_browser->ShowRecipes();
    m_browser->gotoAction(QStringLiteral("13"));
    m_browser->ShowRecipes();
    EXPECT_FALSE(m_browser->isShown());
    // The listing has no rows at this point, yet row 0 still answers 13, the recipe opened by
    // number.
    EXPECT_EQ(m_browser->listedRecipeNumber(0), 13);
    m_browser->recipeClosed();
    m_browser->ShowRecipes();
    // "Thirteen" sorts before "Twelve", so row 1 is recipe 12. Row 5 lies past the end and gives
    // nullopt.
    EXPECT_EQ(listed(), (QList<qint64>{13, 12}));
    EXPECT_EQ(m_browser->listedRecipeNumber(1), 12);
    EXPECT_EQ(m_browser->listedRecipeNumber(5), std::nullopt);
}

TEST_F(ListingTest, AListingThatCannotBeBuiltIsReportedNotBeeped)
{
    // Another tool dropped the recipe table while the database was open: a
    // beep would pass for "no recipes match".
    openDatabase();
    store::Catalog(db()).dropTable(QStringLiteral("CRecipe"));
    try {
        m_browser->ShowRecipes();
        FAIL() << "the failure was not reported";
    } catch (const core::FatalError& error) {
        EXPECT_EQ(error.label(), QStringLiteral("OverviewActivate1"));
    }
    EXPECT_FALSE(m_browser->isShown());
    EXPECT_EQ(beeps(), 0);
}

} // namespace
