#pragma once

#include "editor/RecipeDraft.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace editor {

struct RecipeIngredients;
struct RecipeView;

// The number of rows of the nutrition table, one per nutrition value.
inline constexpr int kNutritionRows = 8;

// The unmatched-line list the nutrition library fills: eleven entries, all 0
// before the call. The library writes entries 0 to 9: line numbers (from 0) of
// the lines it could not match, then -1 after the last one.
inline constexpr int kNutritionLineEntries = 11;
using NutritionLineStatus = std::array<qint16, kNutritionLineEntries>;

// What the nutrition library answers.
namespace nutritionStatus {
inline constexpr qint16 AllMatched = 0;
inline constexpr qint16 SomeUnmatched = 1;
// The nutrient database could not be read; the totals hold the lines before it.
inline constexpr qint16 DatabaseFailure = 8;
// There is no nutrient database; nothing was analysed.
inline constexpr qint16 DatabaseMissing = 9;
} // namespace nutritionStatus

// The nutrition analysis as the recipe forms use it. The library sits above the
// forms; the shell hands them an implementation (one fresh library instance per
// call).
class NutritionCalculator
{
public:
    NutritionCalculator() = default;
    virtual ~NutritionCalculator() = default;
    NutritionCalculator(const NutritionCalculator&) = delete;
    NutritionCalculator& operator=(const NutritionCalculator&) = delete;

    // Adds one serving's amounts of the stored ingredient text to `totals`,
    // lists the unmatched lines in `lines` and, when `recipeName` is not empty,
    // traces its choices under that name. Returns a nutritionStatus value.
    virtual qint16 analyse(const QString& ingredients, NutritionValues& totals, float servings,
                           NutritionLineStatus& lines, const QString& recipeName) = 0;
};

// A program without the nutrition library: every analysis finds no database.
class NoNutritionCalculator final : public NutritionCalculator
{
public:
    qint16 analyse(const QString&, NutritionValues&, float, NutritionLineStatus&,
                   const QString&) override
    {
        return nutritionStatus::DatabaseMissing;
    }
};

// One analysis of a stored recipe, as Calculate runs it.
struct NutritionCalculation
{
    qint16 status = nutritionStatus::AllMatched;
    NutritionValues totals{};
    NutritionLineStatus lines{};
};

// The trace name of a recipe: "Title (ID: n)" when the NutriTrace setting is 1,
// otherwise empty (no trace).
QString nutritionTraceName(int nutriTrace, const QString& title, qint64 recipeId);

// Runs the analysis over a recipe's stored ingredient text and servings, with
// the totals and the list set to 0 first.
NutritionCalculation calculateNutrition(NutritionCalculator& calculator,
                                        const RecipeIngredients& recipe, int nutriTrace);

// The stored ingredients of a loaded recipe, as the analysis reads them.
RecipeIngredients storedIngredients(const RecipeView& view);

// The nutrition table of the recipe forms (the frame Frame3 switches between
// the directions and it): what its cells show and what saving reads back from
// them, and the state of the switch. Rows count from 0 here (row 0 is the
// energy); the ingredient grid's rows count from 0 too.
class NutritionPanel
{
public:
    // The detail form's labels carry the energy shares; the new-recipe form's
    // are plain, and there the values are the user's.
    enum class Form
    {
        Detail,
        NewRecipe
    };

    // What the table shows after a switch or a calculation: the labels of
    // column 1 and, when they change, the values of column 2.
    struct Cells
    {
        QStringList labels;
        QStringList values; // empty: the values stay as they are
    };

    explicit NutritionPanel(Form form) : m_form(form) {}

    bool nutritionShown() const { return m_shown; }
    // The Nutrition button's caption: "Directions" while the table shows.
    QString buttonCaption() const;
    // Frame3's caption.
    QString frameCaption() const;

    // The directions view (the form opens with it).
    void showDirections() { m_shown = false; }
    // The nutrition view: the totals go back to 0. The detail form shows the
    // recipe's stored values; the new-recipe form keeps what the table holds.
    Cells showNutrition(const NutritionValues& stored);
    // The results of a calculation: the totals, their values and, in the detail
    // form, the labels with the shares of the new totals.
    Cells showCalculation(const NutritionCalculation& calculation);

    // The totals of the last calculation since the nutrition view was shown.
    const NutritionValues& totals() const { return m_totals; }

    // Value texts: numbers rounded to whole ones ("###0", "##0", "####0").
    static QString valueText(double value);
    static QStringList valueTexts(const NutritionValues& values);
    // Labels of rows 0 to 7; the detail form's rows 1, 2 and 4 carry the energy
    // shares: "Protein (g)  (16% of calories)", "Total Fat (g)  (30%)",
    // "Carbohydrate (g)  (54%)".
    static QStringList labels(Form form, const NutritionValues& values);
    static QStringList plainLabels();
    // Shares of the energy in percent supplied by protein (4 kcal a gram), fat
    // (9) and carbohydrate (4); all 0 when the energy is not above 0.
    struct EnergyShares
    {
        double protein = 0;
        double fat = 0;
        double carbohydrate = 0;
    };
    static EnergyShares energyShares(const NutritionValues& values);

    // What saving reads from a value cell: a number gives its value (single
    // precision), anything else (empty, text) 0.
    static double cellValue(const QString& text, QChar separator);
    static NutritionValues cellValues(const QStringList& texts, QChar separator);
    // The same, but a cell that still shows its stored value (as valueText
    // writes it) gives the stored value itself: the table rounds, and saving a
    // recipe must not round what the user left alone.
    static NutritionValues cellValues(const QStringList& texts, QChar separator,
                                      const NutritionValues& stored);
    // The values saving stores for totals shown in the table: what the cells
    // show, read back.
    static NutritionValues shownValues(const NutritionValues& totals);

    // The ingredient rows whose words are marked red: for each entry from the
    // first while it is not -1 and its index is below 10, the row of that line.
    static QList<int> unmatchedRows(const NutritionLineStatus& lines);

private:
    Form m_form;
    bool m_shown = false;
    NutritionValues m_totals{};
};

} // namespace editor
