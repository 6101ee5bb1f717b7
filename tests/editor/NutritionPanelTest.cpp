/*
 * Checks how nutrition values become cell texts and labels, how typed cells become values again,
 * and how a calculation is started and shown. Values, labels and cells are matched by position, so
 * the order of the eight entries matters throughout. A panel also remembers whether nutrition is
 * on view and which totals were calculated last; showing stored values again clears those totals.
 * The calculation itself is replaced by a fake that records its arguments, so these tests cover
 * what is handed over and not the analysis.
 */
#include "editor/NutritionPanel.h"

#include "editor/RecipeView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using editor::NutritionCalculation;
using editor::NutritionLineStatus;
using editor::NutritionPanel;
using editor::NutritionValues;

namespace {

TEST(NutritionPanel, ValuesShowRoundedToWholeNumbers)
{
    struct Case
    {
        double value;
        const char* shown;
    };
    // Positive halves go up, 2.5 to 3 and 99999.5 to 100000. A value that rounds to zero from
    // below shows no minus sign, and NaN and infinity, which have no whole number, show as 0.
    const Case cases[] = {{2.6, "3"},     {0.2, "0"},    {2.5, "3"},         {0, "0"},
                          {-0.2, "0"},    {-2.6, "-3"},  {1234.4, "1234"},   {99999.5, "100000"},
                          {std::nan(""), "0"}, {std::numeric_limits<double>::infinity(), "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(NutritionPanel::valueText(c.value), QString::fromLatin1(c.shown));
    }
}

TEST(NutritionPanel, DetailLabelsCarryTheEnergyShares)
{
    // 500 kcal: 20 g protein is 16 %, 17 g fat 30.6 %, 67.4 g carbohydrate 53.92 %.
    const NutritionValues values = {500, 20, 17, 5, 67.4, 3, 800, 40};
    // The shares count 4 kcal per gram of protein and carbohydrate and 9 per gram of fat: 20 x 4 /
    // 500, 17 x 9 / 500 and 67.4 x 4 / 500. Each is rounded by itself, so they need not add up to
    // 100; here they make 101.
    const QStringList detail = NutritionPanel::labels(NutritionPanel::Form::Detail, values);
    EXPECT_EQ(detail, (QStringList{QStringLiteral("Calories (kcal)"),
                                   QStringLiteral("Protein (g)  (16% of calories)"),
                                   QStringLiteral("Total Fat (g)  (31%)"),
                                   QStringLiteral("Saturated Fat (g)"),
                                   QStringLiteral("Carbohydrate (g)  (54%)"),
                                   QStringLiteral("Fiber (g)"), QStringLiteral("Sodium (mg)"),
                                   QStringLiteral("Cholesterol (mg)")}));
    // The same values give labels without shares in the new-recipe form.
    EXPECT_EQ(NutritionPanel::labels(NutritionPanel::Form::NewRecipe, values),
              NutritionPanel::plainLabels());
}

TEST(NutritionPanel, NoEnergyMeansNoShares)
{
    // Nutrients without energy (a recipe typed in by hand) divide by nothing.
    for (const double energy : {0.0, -10.0, std::nan("")}) {
        SCOPED_TRACE(energy);
        // Negative and NaN energy must be caught as well as zero: dividing by -10 would give the
        // protein a share of 80 / -10, or -800 %.
        const NutritionValues values = {energy, 20, 10, 0, 30, 0, 0, 0};
        const QStringList labels = NutritionPanel::labels(NutritionPanel::Form::Detail, values);
        EXPECT_EQ(labels[1], QStringLiteral("Protein (g)  (0% of calories)"));
        EXPECT_EQ(labels[2], QStringLiteral("Total Fat (g)  (0%)"));
        EXPECT_EQ(labels[4], QStringLiteral("Carbohydrate (g)  (0%)"));
    }
}

TEST(NutritionPanel, CellsReadBackAsNumbersOrZero)
{
    struct Case
    {
        const char* text;
        QChar separator;
        double value;
    };
    const QChar dot = QLatin1Char('.');
    const QChar comma = QLatin1Char(',');
    // The whole text must be a number, apart from spaces around it: "12 g" is 0, not 12. The
    // separator decides too, so "2,5" is 2.5 with a comma and 0 with a dot. A number too large to
    // hold, such as 1e999, also gives 0.
    const Case cases[] = {{"12", dot, 12},     {" 7 ", dot, 7},   {"2.5", dot, 2.5},
                          {"2,5", comma, 2.5}, {"2,5", dot, 0},   {"", dot, 0},
                          {"abc", dot, 0},     {"12 g", dot, 0},  {"1.2.3", dot, 0},
                          {"-4", dot, -4},     {"1e999", dot, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NutritionPanel::cellValue(QString::fromLatin1(c.text), c.separator), c.value);
    }
    // A single-precision value, as the cell is read.
    EXPECT_EQ(NutritionPanel::cellValue(QStringLiteral("0.1"), dot), double(0.1f));

    // Fewer than eight texts are accepted: these four fill the first four values and the others
    // stay 0. Unreadable and null texts count as 0.
    const NutritionValues read = NutritionPanel::cellValues(
        {QStringLiteral("350"), QStringLiteral("x"), QString(), QStringLiteral("2")}, dot);
    EXPECT_EQ(read, (NutritionValues{350, 0, 0, 2, 0, 0, 0, 0}));
    // A cell left showing its stored value keeps that value whole; one changed
    // (or calculated) gives what it shows.
    const NutritionValues stored = {250.4, 2.4, 0, 0, 0, 0, 0, 0};
    // 250.4 shows as "250" and 2.4 as "2", so these cells count as untouched and keep their
    // fractions. The third shows 3 where 0 was stored, so 3 is taken.
    EXPECT_EQ(NutritionPanel::cellValues({QStringLiteral("250"), QStringLiteral("2"),
                                          QStringLiteral("3")},
                                         dot, stored),
              (NutritionValues{250.4, 2.4, 3, 0, 0, 0, 0, 0}));
    // "251" is not what 250.4 shows as, so it replaces the value. An emptied cell is a change too:
    // it gives 0 and does not fall back to 2.4.
    EXPECT_EQ(NutritionPanel::cellValues({QStringLiteral("251"), QStringLiteral("")}, dot, stored),
              (NutritionValues{251, 0, 0, 0, 0, 0, 0, 0}));
    // What calculated totals store: the whole numbers the table shows.
    EXPECT_EQ(NutritionPanel::shownValues({512.5, 20.4, 0.2, 2.6, 55.5, 4, 800.49, 90}),
              (NutritionValues{513, 20, 0, 3, 56, 4, 800, 90}));
}

// Fills the entries from the front and leaves the rest at 0. Since 0 is a valid row and -1 means
// no row, callers must write out each -1 they need. The list must not be longer than the array,
// because std::copy does not check.
NutritionLineStatus lineStatus(std::initializer_list<qint16> entries)
{
    NutritionLineStatus lines{};
    std::copy(entries.begin(), entries.end(), lines.begin());
    return lines;
}

TEST(NutritionPanel, UnmatchedRowsByTheFirstNineAndTheLast)
{
    struct Case
    {
        const char* name;
        NutritionLineStatus lines;
        QList<int> rows;
    };
    // At most ten entries count, indexes 0 to 9. The "ten" case puts a 5 in the eleventh to show
    // that it adds no row.
    const Case cases[] = {
        {"none", lineStatus({-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}), {}},
        {"lines 3 and 7", lineStatus({3, 7, -1, -1, -1, -1, -1, -1, -1, -1}), {3, 7}},
        // Twelve unmatched lines 0 to 11: the first nine and the twelfth, and
        // the eleventh entry (never written) is not read.
        {"twelve", lineStatus({0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 0}), {0, 1, 2, 3, 4, 5, 6, 7, 8, 11}},
        {"ten", lineStatus({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 5}), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NutritionPanel::unmatchedRows(c.lines), c.rows);
    }
}

TEST(NutritionPanel, SwitchingResetsTheTotalsAndShowsStoredValuesInTheDetailForm)
{
    NutritionCalculation calculation;
    calculation.totals = {400, 10, 10, 1, 50, 2, 300, 20};

    NutritionPanel detail(NutritionPanel::Form::Detail);
    EXPECT_FALSE(detail.nutritionShown());
    EXPECT_EQ(detail.buttonCaption(), QStringLiteral("Nutrition"));
    EXPECT_EQ(detail.frameCaption(), QStringLiteral("Directions"));
    const NutritionValues stored = {500, 20, 0, 0, 0, 0, 0, 0};
    NutritionPanel::Cells cells = detail.showNutrition(stored);
    EXPECT_TRUE(detail.nutritionShown());
    EXPECT_EQ(detail.buttonCaption(), QStringLiteral("Directions"));
    EXPECT_EQ(detail.frameCaption(), QStringLiteral("Nutritional Information per Serving"));
    EXPECT_EQ(cells.values, NutritionPanel::valueTexts(stored));
    EXPECT_EQ(cells.labels[1], QStringLiteral("Protein (g)  (16% of calories)"));

    cells = detail.showCalculation(calculation);
    EXPECT_EQ(detail.totals(), calculation.totals);
    EXPECT_EQ(cells.values[0], QStringLiteral("400"));
    // The share is worked out anew from the calculated totals: 10 x 4 / 400 is 10 %, where the
    // stored values gave 16 %.
    EXPECT_EQ(cells.labels[1], QStringLiteral("Protein (g)  (10% of calories)"));
    detail.showDirections();
    // Stored values on view are not totals: after this call totals() is all zero again, neither
    // the 400 kcal calculated before nor the stored 500.
    detail.showNutrition(stored);
    EXPECT_EQ(detail.totals(), NutritionValues{});

    // The new-recipe form's values are the user's: a switch leaves them.
    NutritionPanel typed(NutritionPanel::Form::NewRecipe);
    cells = typed.showNutrition(stored);
    // No cell texts come back although stored values were passed in, so the caller has nothing to
    // write over the typed ones.
    EXPECT_TRUE(cells.values.isEmpty());
    EXPECT_EQ(cells.labels, NutritionPanel::plainLabels());
}

// Records what the analysis was given and answers with a set result.
class FakeCalculator final : public editor::NutritionCalculator
{
public:
    qint16 analyse(const QString& ingredients, NutritionValues& totals, float servings,
                   NutritionLineStatus& lines, const QString& recipeName) override
    {
        given = ingredients;
        givenServings = servings;
        givenName = recipeName;
        totalsBefore = totals;
        linesBefore = lines;
        // Added rather than assigned, so the caller sees exactly 250 only if the totals it passed
        // in began at zero.
        totals[0] += 250;
        lines = answer;
        return 1;
    }

    QString given;
    float givenServings = 0;
    QString givenName;
    // Starts with a 1 so that the test's comparison with all zeros can pass only after analyse()
    // has copied what it was given.
    NutritionValues totalsBefore{1};
    NutritionLineStatus linesBefore{1};
    NutritionLineStatus answer = lineStatus({2, -1, -1, -1, -1, -1, -1, -1, -1, -1});
};

TEST(NutritionPanel, CalculationTakesTheStoredRecipeAndTheTraceSetting)
{
    editor::RecipeView view;
    view.recipeId = 12;
    view.title = QStringLiteral("Apple pie");
    view.ingredientText = QStringLiteral("30~c flour~");
    view.baseServings = 2.5;
    FakeCalculator calculator;
    const NutritionCalculation traced =
        editor::calculateNutrition(calculator, editor::storedIngredients(view), 1);
    EXPECT_EQ(calculator.given, view.ingredientText);
    EXPECT_EQ(calculator.givenServings, 2.5f);
    EXPECT_EQ(calculator.givenName, QStringLiteral("Apple pie (ID: 12)"));
    EXPECT_EQ(calculator.totalsBefore, NutritionValues{});
    EXPECT_EQ(calculator.linesBefore, NutritionLineStatus{});
    EXPECT_EQ(traced.status, 1);
    EXPECT_EQ(traced.totals[0], 250);
    EXPECT_EQ(traced.lines, calculator.answer);

    // Of the settings tried, only 1 hands over a recipe name. The fake still holds the name from
    // the traced call, so an empty one proves that it was called again.
    for (const int setting : {0, 2}) {
        editor::calculateNutrition(calculator, editor::storedIngredients(view), setting);
        EXPECT_TRUE(calculator.givenName.isEmpty()) << setting;
    }
}

} // namespace
