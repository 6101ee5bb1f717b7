/*
 * Runs the conversion of a whole recipe database against a real database file created anew for
 * each test. ConvertMetricUS asks for confirmation, converts and announces the end, while
 * convertRecipeDatabase does the conversion without a prompter. The tests insert recipes, run one
 * of the two, and then check the returned outcome, the prompts, the progress events and the texts
 * read back by SQL. Together they fix what happens to recipes before and after a failure.
 */
#include "units/DatabaseConversion.h"

#include "core/ErrorReport.h"
#include "store/Connection.h"
#include "store/RecipeDatabase.h"
#include "support/RecipeRows.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace units;

namespace {

const QString kPassword = QStringLiteral("quince");

// All three callbacks write to one list, so the tests can check their order relative to each other
// and not just that they were called.
struct RecordingProgress : core::Progress
{
    QStringList events;
    void start(int total) override { events << QStringLiteral("start %1").arg(total); }
    void advance(int position) override { events << QStringLiteral("at %1").arg(position); }
    void finish() override { events << QStringLiteral("finish"); }
};

class DatabaseConversionTest : public TempDirTest
{
protected:
    // The order matters: the file has to exist before the table can be added, and both are in
    // place before the connection opens. The connection is held by pointer because it cannot be
    // opened when the fixture is constructed.
    void SetUp() override
    {
        m_path = path(QStringLiteral("Recipes.mdb"));
        store::CreateDatabaseFile(m_path, kPassword);
        store::CreateRecipeTable(m_path, core::HandheldKind::Standalone, kPassword);
        m_connection =
            std::make_unique<store::Connection>(store::Connection::open(m_path, kPassword));
    }

    void addRecipe(int id, const QString& ingredients)
    {
        insertRecipe(*m_connection, {{QStringLiteral("RecipeID"), id},
                                     {QStringLiteral("Title"), QStringLiteral("Recipe %1").arg(id)},
                                     {QStringLiteral("Ingredients"), ingredients}});
    }

    // The conversion to a string makes NULL and empty text look alike. A test that has to tell
    // them apart must query the value itself.
    QString ingredients(int id)
    {
        return m_connection
            ->scalar(QStringLiteral("SELECT Ingredients FROM CRecipe WHERE RecipeID = ?"), {id})
            .toString();
    }

    QString m_path;
    std::unique_ptr<store::Connection> m_connection;
    ScriptedPrompter m_prompter;
};

} // namespace

TEST_F(DatabaseConversionTest, ConvertsEveryRecipeAfterYes)
{
    addRecipe(1, QStringLiteral("20~ptmilk~20~c flour~"));
    addRecipe(2, QStringLiteral("20~qtwater~0~  *** Glaze ***~"));
    // The scripted answer to the confirmation. A test that leaves this list empty gets an answer
    // other than yes.
    m_prompter.confirms = {true};
    RecordingProgress progress;

    const auto result = ConvertMetricUS(*m_connection, UnitTarget::Metric, m_prompter, &progress);

    EXPECT_EQ(result.outcome, DatabaseConversionResult::Outcome::Completed);
    // Recipe 1 keeps its cup line and changes its pint line, and counts once: the number is of
    // recipes, not of lines.
    EXPECT_EQ(result.converted, 2);
    // 1 pt is 0.57 l, and 0.57 * 20 = 11.4 is stored as 11. The heading in recipe 2 has no
    // quantity and passes through unchanged.
    EXPECT_EQ(ingredients(1), QStringLiteral("11~l milk~20~c flour~"));
    EXPECT_EQ(ingredients(2), QStringLiteral("23~l water~0~  *** Glaze ***~"));
    EXPECT_EQ(m_prompter.texts(),
              (QStringList{QStringLiteral("Are you sure you want to convert this recipe database\n"
                                          "to/from Metric/US units?"),
                           QStringLiteral("Conversion Complete")}));
    // Positions count from 1 up to the total given at the start, and the end is reported after the
    // last recipe.
    EXPECT_EQ(progress.events,
              (QStringList{QStringLiteral("start 2"), QStringLiteral("at 1"),
                           QStringLiteral("at 2"), QStringLiteral("finish")}));

    // Back to US: the quart does not come back, it becomes two pints.
    m_prompter.confirms = {true};
    // The progress argument may be left out. 23 twentieths are 1.15 l, at 1.75 pt to the litre
    // about 2 pt, stored as 40.
    ConvertMetricUS(*m_connection, UnitTarget::US, m_prompter);
    EXPECT_EQ(ingredients(2), QStringLiteral("40~ptwater~0~  *** Glaze ***~"));
}

TEST_F(DatabaseConversionTest, AnythingButYesChangesNothing)
{
    addRecipe(1, QStringLiteral("20~ptmilk~"));
    const auto result = ConvertMetricUS(*m_connection, UnitTarget::Metric, m_prompter);
    EXPECT_EQ(result.outcome, DatabaseConversionResult::Outcome::Declined);
    EXPECT_EQ(ingredients(1), QStringLiteral("20~ptmilk~"));
    // The one message shown is the question itself; nothing is announced after a refusal.
    EXPECT_EQ(m_prompter.shown.size(), 1u);
}

TEST_F(DatabaseConversionTest, NoRecipesNoMessage)
{
    m_prompter.confirms = {true};
    RecordingProgress progress;
    const auto result = ConvertMetricUS(*m_connection, UnitTarget::US, m_prompter, &progress);
    EXPECT_EQ(result.outcome, DatabaseConversionResult::Outcome::NoRecipes);
    // The question comes before the recipes are counted, so it is asked even for an empty table.
    // After that there is neither a completion message nor a progress start.
    EXPECT_EQ(m_prompter.shown.size(), 1u);
    EXPECT_TRUE(progress.events.isEmpty());
}

TEST_F(DatabaseConversionTest, StopsAtARecipeWithAnIncompleteLine)
{
    addRecipe(1, QStringLiteral("20~ptmilk~"));
    // The second line lacks its closing "~". Its first line could be converted, but the recipe is
    // left whole rather than half rewritten.
    addRecipe(2, QStringLiteral("20~ptmilk~40~eaeggs"));
    addRecipe(3, QStringLiteral("20~ptmilk~"));
    m_prompter.confirms = {true};
    RecordingProgress progress;

    const auto result = ConvertMetricUS(*m_connection, UnitTarget::Metric, m_prompter, &progress);

    EXPECT_EQ(result.outcome, DatabaseConversionResult::Outcome::Stopped);
    EXPECT_EQ(result.stoppedAt, 2);
    // Recipe 1 was finished before the stop and stays converted; recipe 3 comes after it and is
    // never reached.
    EXPECT_EQ(result.converted, 1);
    EXPECT_EQ(ingredients(1), QStringLiteral("11~l milk~"));
    EXPECT_EQ(ingredients(2), QStringLiteral("20~ptmilk~40~eaeggs"));
    EXPECT_EQ(ingredients(3), QStringLiteral("20~ptmilk~"));
    EXPECT_FALSE(m_prompter.texts().contains(QStringLiteral("Conversion Complete")));
    // The end of progress is reported on an early stop too, so a progress display is not left
    // open.
    EXPECT_EQ(progress.events.last(), QStringLiteral("finish"));
}

TEST_F(DatabaseConversionTest, AFailureLeavesEachRecipeConvertedOrUntouched)
{
    for (int id = 1; id <= 4; ++id)
        addRecipe(id, QStringLiteral("20~ptmilk~40~lbbeef~"));
    // The trigger makes the database itself refuse the update of recipe 3, so the failure arrives
    // in the middle of the run, after two successful updates.
    m_connection->execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON CRecipe WHEN old.RecipeID = 3 "
                       "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    const QString converted = QStringLiteral("11~l milk~18~kgbeef~");
    const QString original = QStringLiteral("20~ptmilk~40~lbbeef~");

    // Committing after every recipe keeps the ones done before the failure.
    try {
        convertRecipeDatabase(*m_connection, UnitTarget::Metric, nullptr, {0});
        FAIL() << "the failure was not reported";
    } catch (const core::FatalError& error) {
        EXPECT_EQ(error.label(), QStringLiteral("Converting  US/Metric Recipes"));
    }
    // Recipe 4 is unchanged because the run ends at the first failure instead of skipping to the
    // next recipe.
    EXPECT_EQ(ingredients(1), converted);
    EXPECT_EQ(ingredients(2), converted);
    EXPECT_EQ(ingredients(3), original);
    EXPECT_EQ(ingredients(4), original);

    // Grouped commits: the group that failed is rolled back whole.
    m_connection->execute(QStringLiteral("UPDATE CRecipe SET Ingredients = ? WHERE RecipeID <> 3"),
                          {original});
    // The reset above leaves out recipe 3, which still has its original text and which the trigger
    // would refuse again. This time recipes 1 and 2 are updated inside the same group as the
    // failing one, so their changes go with it.
    EXPECT_THROW(convertRecipeDatabase(*m_connection, UnitTarget::Metric, nullptr, {60000}),
                 core::FatalError);
    for (int id = 1; id <= 4; ++id)
        EXPECT_EQ(ingredients(id), original) << id;
}

TEST_F(DatabaseConversionTest, EmptyAndNullTextsStayAsTheyAre)
{
    addRecipe(1, QString());
    // Leaving the column out of the insert makes it NULL, and the conversion must not turn that
    // into empty text.
    insertRecipe(*m_connection,
                 {{QStringLiteral("RecipeID"), 2}, {QStringLiteral("Title"), QStringLiteral("x")}});
    const auto result = convertRecipeDatabase(*m_connection, UnitTarget::US);
    EXPECT_EQ(result.outcome, DatabaseConversionResult::Outcome::Completed);
    EXPECT_EQ(ingredients(1), QString());
    EXPECT_TRUE(
        m_connection->scalar(QStringLiteral("SELECT Ingredients FROM CRecipe WHERE RecipeID = 2"))
            .isNull());
}
