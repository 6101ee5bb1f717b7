/*
 * Turns nutrition values into the texts of the nutrition table and reads them back for saving.
 * Eight values travel in one fixed order, and labels, cells and energy shares are matched by index
 * alone. The panel object holds which view is showing and the totals of the last calculation,
 * while the conversions are static and keep no state. Cells show whole numbers, so the reading
 * side decides whether a rounded text or the exact stored value counts.
 */
#include "editor/NutritionPanel.h"

#include "editor/RecipeView.h"
#include "units/Number.h"

#include <cmath>

namespace editor {

namespace {

// Index of each value in the eight.
constexpr int kEnergy = 0;
constexpr int kProtein = 1;
constexpr int kFat = 2;
// Saturated fat sits at 3, which is why this is not next to fat. The order has to match
// plainLabels() here and nutritionColumns() in RecipeCompress.cpp; moving one alone would store
// values under the wrong name.
constexpr int kCarbohydrate = 4;

// Entries of the unmatched-line list that the marking reads.
constexpr int kMarkedEntries = 10;

} // namespace

QString nutritionTraceName(int nutriTrace, const QString& title, qint64 recipeId)
{
    if (nutriTrace != 1)
        return {};
    return title + QStringLiteral(" (ID: ") + QString::number(recipeId) + QLatin1Char(')');
}

// Starts from a new result because analyse() adds to the totals it is given; reusing an old one
// would sum two calculations. The status has to be read along with the totals, as they stay 0 when
// there is no nutrient database.
NutritionCalculation calculateNutrition(NutritionCalculator& calculator,
                                        const RecipeIngredients& recipe, int nutriTrace)
{
    NutritionCalculation result;
    result.status = calculator.analyse(recipe.text, result.totals, float(recipe.servings),
                                       result.lines,
                                       nutritionTraceName(nutriTrace, recipe.title, recipe.recipeId));
    return result;
}

RecipeIngredients storedIngredients(const RecipeView& view)
{
    return {view.recipeId, view.title, view.ingredientText, view.baseServings};
}

QString NutritionPanel::buttonCaption() const
{
    return m_shown ? QStringLiteral("Directions") : QStringLiteral("Nutrition");
}

QString NutritionPanel::frameCaption() const
{
    return m_shown ? QStringLiteral("Nutritional Information per Serving")
                   : QStringLiteral("Directions");
}

// For the new-recipe form `stored` is ignored and the value list comes back empty, which tells the
// caller to leave the typed cells alone.
NutritionPanel::Cells NutritionPanel::showNutrition(const NutritionValues& stored)
{
    m_shown = true;
    m_totals = {};
    if (m_form == Form::NewRecipe)
        return {plainLabels(), {}};
    return {labels(m_form, stored), valueTexts(stored)};
}

// Does not switch the view: m_shown stays as showNutrition() or showDirections() left it.
NutritionPanel::Cells NutritionPanel::showCalculation(const NutritionCalculation& calculation)
{
    m_totals = calculation.totals;
    return {labels(m_form, m_totals), valueTexts(m_totals)};
}

QString NutritionPanel::valueText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Halves go away from zero, so 2.5 shows as 3 and -2.5 as -3.
    const double rounded = units::roundDecimals(value, 0, units::Halves::AwayFromZero);
    // A small negative value rounds to 0, shown without a sign.
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 0);
}

QStringList NutritionPanel::valueTexts(const NutritionValues& values)
{
    QStringList texts;
    for (const double value : values)
        texts << valueText(value);
    return texts;
}

QStringList NutritionPanel::plainLabels()
{
    return {QStringLiteral("Calories (kcal)"),   QStringLiteral("Protein (g)"),
            QStringLiteral("Total Fat (g)"),     QStringLiteral("Saturated Fat (g)"),
            QStringLiteral("Carbohydrate (g)"),  QStringLiteral("Fiber (g)"),
            QStringLiteral("Sodium (mg)"),       QStringLiteral("Cholesterol (mg)")};
}

QStringList NutritionPanel::labels(Form form, const NutritionValues& values)
{
    QStringList texts = plainLabels();
    if (form == Form::NewRecipe)
        return texts;
    const EnergyShares shares = energyShares(values);
    texts[kProtein] += QStringLiteral("  (") + valueText(shares.protein) +
                       QStringLiteral("% of calories)");
    texts[kFat] += QStringLiteral("  (") + valueText(shares.fat) + QStringLiteral("%)");
    texts[kCarbohydrate] +=
        QStringLiteral("  (") + valueText(shares.carbohydrate) + QStringLiteral("%)");
    return texts;
}

// The factors are the kcal per gram times 100 for percent. With 500 kcal, 20 g protein, 10 g fat
// and 60 g carbohydrate the shares are 8000/500 = 16, 9000/500 = 18 and 24000/500 = 48. They need
// not add up to 100.
NutritionPanel::EnergyShares NutritionPanel::energyShares(const NutritionValues& values)
{
    const double energy = values[kEnergy];
    // Written as a negation so that NaN is caught as well as 0 and negative energy.
    if (!(energy > 0))
        return {};
    return {values[kProtein] * 400 / energy, values[kFat] * 900 / energy,
            values[kCarbohydrate] * 400 / energy};
}

double NutritionPanel::cellValue(const QString& text, QChar separator)
{
    const std::optional<double> number = units::readNumber(text, separator);
    if (!number)
        return 0;
    // A number too large for single precision, such as 1e39, is stored as 0 and not as infinity.
    const float single = float(*number);
    return std::isfinite(single) ? double(single) : 0;
}

NutritionValues NutritionPanel::cellValues(const QStringList& texts, QChar separator)
{
    NutritionValues values{};
    // Stops at the shorter of the two; values without a cell stay 0.
    for (int i = 0; i < kNutritionRows && i < texts.size(); ++i)
        values[size_t(i)] = cellValue(texts[i], separator);
    return values;
}

NutritionValues NutritionPanel::cellValues(const QStringList& texts, QChar separator,
                                           const NutritionValues& stored)
{
    NutritionValues values = cellValues(texts, separator);
    for (int i = 0; i < kNutritionRows && i < texts.size(); ++i) {
        // A stored 12.4 shows as "12", and a cell still reading "12" gives 12.4 back, while "13"
        // gives 13. Typing the same "12" again also keeps 12.4. A stored value that is not finite
        // shows as "0" and is saved as 0.
        if (texts[i] == valueText(stored[size_t(i)]) && std::isfinite(stored[size_t(i)]))
            values[size_t(i)] = stored[size_t(i)];
    }
    return values;
}

NutritionValues NutritionPanel::shownValues(const NutritionValues& totals)
{
    // The shown texts have no decimals, so any separator reads them.
    return cellValues(valueTexts(totals), QLatin1Char('.'));
}

// Entries 3, 7, -1 give rows 3 and 7. A list that analyse() left untouched holds zeros and would
// give row 0 ten times, so look at the status before marking rows.
QList<int> NutritionPanel::unmatchedRows(const NutritionLineStatus& lines)
{
    QList<int> rows;
    for (int i = 0; i < kMarkedEntries && lines[size_t(i)] != -1; ++i)
        rows << lines[size_t(i)];
    return rows;
}

} // namespace editor
