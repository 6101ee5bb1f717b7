#pragma once

#include "nutrition/NutrientRecord.h"
#include "store/Catalog.h"

#include <QString>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

namespace store {
class Connection;
}

namespace nutrition {

inline const QString kNutritionTable = QStringLiteral("Nutrition");

// The case-folded copy of SHRT_DESC that the prefix look-ups run on. Its column
// has no collation of its own, so the index on it orders by the folded bytes and
// a prefix becomes a range of that index.
inline const QString kFoldedDescField = QStringLiteral("SHRT_FOLD");

// The eight nutrient fields in the order of the totals.
const std::array<QString, kNutrientCount>& nutrientFields();

// The table `Nutrition` as the builder creates it: the fields the analysis reads,
// the folded description with its index, and a unique index on NDB_NO.
store::TableDef nutritionTableDef();

// The statement of a prefix look-up: a range of the folded description's index
// (two bound values, the folded prefix and its upper bound), in record order.
QString prefixSearchSql();

// The text that prefix look-ups compare: letter case folded away.
QString foldDescription(const QString& text);

// A record that a look-up found: its key, its description and its place in the
// table's record order.
struct Candidate
{
    QVariant ndbNo;
    QString shrtDesc;
    qint64 row = 0;
};

// Read access to the table `Nutrition` of an open nutrient database. Failures of
// the engine (a missing table or field, a damaged file) throw store::DbError.
class NutrientTable
{
public:
    explicit NutrientTable(const store::Connection& connection);

    // The records whose SHRT_DESC begins with `prefix`, letter case ignored, in the
    // table's record order. Every character of the prefix is data (no wildcards).
    std::vector<Candidate> startingWith(const QString& prefix) const;

    // The first record, in record order, with the candidate's NDB_NO; the candidate's
    // own record when its NDB_NO is empty.
    NutrientRecord select(const Candidate& candidate) const;

    // False for a table made elsewhere without the folded description: look-ups
    // then walk every description once per call instead of using the index.
    bool hasFoldedIndex() const { return m_hasFolded; }

private:
    const store::Connection& m_connection;
    bool m_hasFolded = false;
    mutable std::optional<std::vector<std::pair<QString, Candidate>>> m_scanRows;
};

} // namespace nutrition
