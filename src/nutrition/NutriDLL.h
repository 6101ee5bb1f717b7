#pragma once

#include "nutrition/IngredientTables.h"
#include "nutrition/NutrientRecord.h"
#include "nutrition/NutrientTable.h"
#include "nutrition/WordMatch.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#if defined(KALORIX_LIBRARY)
#define KALORIX_EXPORT Q_DECL_EXPORT
#else
#define KALORIX_EXPORT Q_DECL_IMPORT
#endif

namespace store {
class Connection;
}

namespace nutrition {

// Totals per serving, in the order of nutrientFields().
using NutrientTotals = std::array<double, kNutrientCount>;

// Numbers of the lines that could not be matched: the first nine, then the last
// one in entry 9; -1 after the last stored number.
inline constexpr int kLineStatusEntries = 10;
using LineStatusList = std::array<qint16, kLineStatusEntries>;

// Results of Analyse_Nutrients.
namespace status {
inline constexpr qint16 AllMatched = 0;
inline constexpr qint16 SomeUnmatched = 1;
// The nutrient database could not be read: a damaged or locked file, a wrong
// password, a missing table or field. The totals hold the lines before it.
inline constexpr qint16 DatabaseFailure = 8;
// No nutrient database in the install folder; nothing was analysed.
inline constexpr qint16 DatabaseMissing = 9;
} // namespace status

// How one analysed ingredient line was matched and weighed.
struct LineExplanation
{
    int line = 0;         // line number, from 0
    float quantity = 0;   // in the line's unit
    QString unit;         // two-character unit code
    QString words;        // the ingredient words as matched
    bool matched = false;
    QVariant ndbNo;       // the chosen food, when matched
    QString shrtDesc;
    float grams = 0;      // the weight the line adds, 0 when it weighs nothing
    QString measure;      // which measure gave the weight, or why there is none
};

// The nutrition library: estimates one serving's energy and seven nutrients from
// a recipe's ingredient text. Each line's words are matched to a record of the
// table `Nutrition` of nutrition.mdb in the install folder, its quantity and unit
// weighed in grams through that record's household measures, and the record's
// per-100-gram values added in proportion. The database is opened and closed
// within each call; nothing else survives between calls but the last call's
// ingredient tables. A call never throws.
class KALORIX_EXPORT NutriDLL final
{
public:
    NutriDLL();
    ~NutriDLL();
    NutriDLL(const NutriDLL&) = delete;
    NutriDLL& operator=(const NutriDLL&) = delete;

    // The connection to the nutrient database while a call runs; null otherwise.
    store::Connection* cnnObj() const { return m_cnnObj.get(); }

    // Adds the recipe's per-serving amounts to `Nutrients` and lists unmatched
    // lines in `LineStatus`. A non-empty `RecipeName` appends a trace of every
    // choice to nutri.txt in the install folder. Returns a status:: value.
    qint16 Analyse_Nutrients(const QString& Ingredients, NutrientTotals& Nutrients,
                             const float& servings, LineStatusList& LineStatus,
                             const QString& RecipeName);

    // While set, every analysed line of later calls is explained into `lines`
    // (cleared at the start of each call); null stops it.
    void explainTo(std::vector<LineExplanation>* lines) { m_explain = lines; }

    QString FirstWord(QString& Line, WordList& Parts) const;
    // The household-measure routines read the record the last match chose.
    float grams(float qty, const QString& unit, const QString& Ingred) const;
    float cups(const QString& Ingred) const;
    float tbl(const QString& Ingred) const;
    float tsp(const QString& Ingred) const;
    float capacity(const QString& unit, const QString& Ingred) const;
    float weight(const QString& unit) const;
    float misc1(const QString& unit, const QString& Ingred) const;
    float eachx(const QString& unit) const;
    WordList ParseString(const QString& StringToParse) const;
    QString removeExtraSpaces(const QString& strString) const;

private:
    void LoadIngredients(const QString& Ingredients);
    void FilterLike(const QString& pattern);
    void BestMatch(WordList& list);
    void AddNutrients(NutrientTotals& Nutrients, float w, float servings) const;

    bool matchLine(int c);
    const NutrientRecord& chosen() const;
    void release();

    std::unique_ptr<store::Connection> m_cnnObj;
    std::unique_ptr<NutrientTable> m_table;
    IngredientTables m_tables;
    std::vector<Candidate> m_candidates;    // the working record set while matching
    std::optional<NutrientRecord> m_chosen; // ... and after it
    std::vector<LineExplanation>* m_explain = nullptr;
};

} // namespace nutrition
