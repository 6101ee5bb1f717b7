/*
 * Checks the rules that give a new recipe its number: MaxrecNo, GetMax with its ranges per PC
 * number, and highestPlusOne. Each starts from the highest number present and adds one, but they
 * differ in their lower limit and in how they fail. MaxrecNo and GetMax return a RecipeNumber that
 * carries a failure text, while highestPlusOne throws DbError. The fixture supplies databases with
 * chosen numbers, and one without the recipe table to provoke the failures.
 */
#include "store/RecipeNumbers.h"

#include "store/Connection.h"
#include "store/DbError.h"
#include "store/RecipeDatabase.h"
#include "support/RecipeRows.h"
#include "support/TempDir.h"

using namespace store;

namespace {

const QString kPassword = QStringLiteral("quince");

class RecipeNumbersTest : public TempDirTest
{
protected:
    // A recipe database holding recipes of the given numbers.
    Connection database(const QString& name, const QList<qint64>& numbers,
                        HandheldKind kind = HandheldKind::Palm)
    {
        const QString file = path(name);
        CreateDatabaseFile(file, kPassword);
        CreateRecipeTable(file, kind, kPassword);
        Connection connection = Connection::open(file, passwordFor(file, kPassword));
        // Numbers go in as listed, and several tests list them unsorted, so a rule that took the
        // last row for the highest would be caught.
        for (qint64 number : numbers)
            insertRecipe(connection,
                         {{QStringLiteral("RecipeID"), number},
                          {QStringLiteral("Title"), QStringLiteral("Recipe %1").arg(number)}});
        return connection;
    }

    // A database without `CRecipe`, where every rule fails.
    Connection withoutRecipes()
    {
        const QString file = path(QStringLiteral("Other.mdb"));
        createDatabaseFile(file);
        return Connection::open(file);
    }
};

TEST_F(RecipeNumbersTest, MaxrecNoGivesAtLeast90000)
{
    struct Case
    {
        const char* name;
        QList<qint64> numbers;
        qint64 expected;
    };
    // The result is the larger of 90000 and the highest number plus one. 1500 gives 1501 and is
    // lifted to 90000, 89999 reaches 90000 by itself, and from 90000 on the sum counts.
    const Case cases[] = {
        {"empty", {}, 90000},
        {"highest 1500", {3, 1500, 12}, 90000},
        {"highest 89999", {89999}, 90000},
        {"after 90000", {1500, 90000}, 90001},
        {"MyRecipes range numbers", {1000007, 5}, 1000008},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Connection connection = database(QStringLiteral("Max%1.mdb").arg(n++), c.numbers);
        const RecipeNumber result = MaxrecNo(connection);
        EXPECT_TRUE(result.ok());
        EXPECT_EQ(result.number, c.expected);
    }
}

TEST_F(RecipeNumbersTest, MaxrecNoFailureGivesItsMessageAndZero)
{
    const Connection connection = withoutRecipes();
    const RecipeNumber result = MaxrecNo(connection);
    // Zero is no recipe number, so a caller that overlooks the failure text does not get a usable
    // one. GetMax differs here and still returns a number.
    EXPECT_EQ(result.number, 0);
    EXPECT_EQ(result.failure, QStringLiteral("error in MaxrecNo"));

    // The largest 32-bit number has no successor.
    const Connection full = database(QStringLiteral("Full.mdb"), {2147483647});
    EXPECT_EQ(MaxrecNo(full).number, 0);
    EXPECT_FALSE(MaxrecNo(full).ok());
}

TEST_F(RecipeNumbersTest, PcNumberRanges)
{
    struct Case
    {
        int pcNumber;
        qint64 lowest;
        qint64 below;
    };
    // A range includes its lowest number and excludes below, so neighbouring ranges do not
    // overlap. PC 1 starts at 1 and not at 0, and the values 0, 4 and -2 fall back to its range.
    const Case cases[] = {{1, 1, 1000000}, {2, 1000000, 2000000}, {3, 2000000, 3000000},
                          {0, 1, 1000000}, {4, 1, 1000000},       {-2, 1, 1000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pcNumber);
        EXPECT_EQ(pcNumberRange(c.pcNumber).lowest, c.lowest);
        EXPECT_EQ(pcNumberRange(c.pcNumber).below, c.below);
    }
}

TEST_F(RecipeNumbersTest, GetMaxStaysInThePcNumbersRange)
{
    const Connection myRecipes = database(QStringLiteral("MyRecipes.mdb"), {5, 1000000, 1000007});
    const Connection empty = database(QStringLiteral("Empty-MyRecipes.mdb"), {});
    const Connection firstFull = database(QStringLiteral("Full.mdb"), {12, 999999});
    struct Case
    {
        const char* name;
        // A reference, so the databases above have to outlive the table; three of them serve all
        // the cases.
        const Connection& target;
        int pcNumber;
        qint64 expected;
    };
    // The highest number is sought inside the range only: for PC 1 the 1000000 and 1000007 do not
    // count, and 5 + 1 gives 6. A range without recipes yields its lowest number. The sum is not
    // held to the upper limit, so 999999 leads to 1000000, and that is no failure.
    const Case cases[] = {
        {"PC 2 continues its range", myRecipes, 2, 1000008},
        {"PC 3 starts its range", myRecipes, 3, 2000000},
        {"PC 1", myRecipes, 1, 6},
        {"LastValue 0 counts as PC 1", myRecipes, 0, 6},
        {"empty, PC 1", empty, 1, 1},
        {"empty, PC 2", empty, 2, 1000000},
        {"full range spills into the next", firstFull, 1, 1000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RecipeNumber result = GetMax(c.target, c.pcNumber);
        EXPECT_TRUE(result.ok());
        EXPECT_EQ(result.number, c.expected);
    }
}

TEST_F(RecipeNumbersTest, GetMaxFailureGivesItsMessageAndTheRangesLowest)
{
    const Connection connection = withoutRecipes();
    const RecipeNumber result = GetMax(connection, 2);
    // On failure the number is the lowest of the range, the same as for an empty range, so only
    // the failure text tells the two apart. The text ends with that number.
    EXPECT_EQ(result.number, 1000000);
    EXPECT_TRUE(result.failure.startsWith(QStringLiteral("Error ")))
        << result.failure.toStdString();
    EXPECT_TRUE(result.failure.contains(QStringLiteral("CRecipe")));
    EXPECT_TRUE(result.failure.endsWith(QStringLiteral(" in GetMax - 1000000")));

    const RecipeNumber first = GetMax(connection, 0);
    EXPECT_EQ(first.number, 1);
    EXPECT_TRUE(first.failure.endsWith(QStringLiteral(" in GetMax - 1")));
}

// No lower limit of 90000 and no ranges apply here: an empty table gives 1, and 90012 gives 90013.
// The largest 32-bit number and a missing table both throw instead of returning a number.
TEST_F(RecipeNumbersTest, HighestPlusOne)
{
    EXPECT_EQ(highestPlusOne(database(QStringLiteral("A.mdb"), {})), 1);
    EXPECT_EQ(highestPlusOne(database(QStringLiteral("B.mdb"), {3, 90012, 17})), 90013);
    EXPECT_EQ(highestPlusOne(database(QStringLiteral("C.mdb"), {1000007})), 1000008);
    EXPECT_THROW(highestPlusOne(database(QStringLiteral("D.mdb"), {2147483647})), DbError);
    EXPECT_THROW(highestPlusOne(withoutRecipes()), DbError);
}

} // namespace
