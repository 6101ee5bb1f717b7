/*
 * Runs ingredient texts through shell::NutritionLibrary, with and without a nutrition database,
 * and checks the status, the totals and the mark for each line. The analyse helper makes a new
 * library and a zeroed Result for each call, so values the library leaves alone can be recognised.
 */
#include "shell/NutritionLibrary.h"

#include "nutrition/NutritionFixture.h"

#include <gtest/gtest.h>

namespace {

// Registered during static initialisation, before the tests run. GoogleTest owns the environment,
// so it must not be deleted here.
[[maybe_unused]] const ::testing::Environment* const kSettings =
    ::testing::AddGlobalTestEnvironment(new nutrition::testing::SettingsEnvironment);

using editor::NutritionLineStatus;
using editor::NutritionValues;

class NutritionLibraryTest : public nutrition::testing::InstallFolderTest
{
protected:
    struct Result
    {
        qint16 status = 0;
        NutritionValues totals{};
        NutritionLineStatus lines{};
    };

    Result analyse(const QString& text)
    {
        Result result;
        shell::NutritionLibrary library;
        result.status = library.analyse(text, result.totals, 1, result.lines, {});
        return result;
    }
};

TEST_F(NutritionLibraryTest, WithoutTheDatabaseNothingIsAnalysed)
{
    const Result result = analyse(QStringLiteral("20~c butter~"));
    EXPECT_EQ(result.status, editor::nutritionStatus::DatabaseMissing);
    EXPECT_EQ(result.totals, NutritionValues{});
    EXPECT_EQ(result.lines, NutritionLineStatus{}); // untouched: the form marks nothing
}

TEST_F(NutritionLibraryTest, EachCallIsAFreshAnalysis)
{
    nutrition::testing::Food butter;
    butter.ndb = 1001;
    butter.desc = QStringLiteral("BUTTER,SALTED");
    // Butter is the only food in the table, so "zzyzx" finds no match and the status becomes
    // SomeUnmatched.
    buildTable({butter});
    const QString text = QStringLiteral("20~c butter~20~c zzyzx~");
    const Result first = analyse(text);
    const Result second = analyse(text);
    // Butter sets the first mark to 1; zzyzx and the eight entries without an ingredient get -1.
    EXPECT_EQ(first.status, editor::nutritionStatus::SomeUnmatched);
    EXPECT_DOUBLE_EQ(first.totals[0], 100); // one cup of 100 g at 100 kcal per 100 g
    // The library writes the first ten entries; the eleventh stays as it was.
    EXPECT_EQ(first.lines, (NutritionLineStatus{1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0}));
    EXPECT_EQ(second.totals, first.totals);
    EXPECT_EQ(second.lines, first.lines);
}

} // namespace
