/*
 * Defines the layout of the table `Nutrition` and reads it in two steps: startingWith() collects
 * light candidates for a prefix, and select() then loads the full record of one of them. The
 * constructor checks once whether the folded description exists, which decides between an index
 * range and a walk over descriptions held in memory. Both ways compare text through
 * foldDescription() and return the same record order. The column order is shared with the code
 * that fills the table.
 */
#include "nutrition/NutrientTable.h"

#include "store/Connection.h"

namespace nutrition {

namespace {

// Every field the analysis reads from the chosen record, in this order.
const QString kRecordColumns = QStringLiteral(
    "NDB_NO, SHRT_DESC, GMWT_1, GMWT_DESC1, GMWT_2, GMWT_DESC2, REFUSE_PCT, energ_kcal, "
    "protein, tot_lipid, FA_Sat, carbohydrt, Fiber_td, sodium, cholestrl");

// Text that is no number counts as empty, like null, and never as 0.
std::optional<double> numberOf(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

// Unlike null, an empty text is kept as an empty string.
std::optional<QString> textOf(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    return value.toString();
}

} // namespace

// select() reads the nutrients by position and the builder binds them by position, so a change of
// order here must be made in kRecordColumns and kNutrientSource too.
const std::array<QString, kNutrientCount>& nutrientFields()
{
    static const std::array<QString, kNutrientCount> fields = {
        QStringLiteral("energ_kcal"), QStringLiteral("protein"),    QStringLiteral("tot_lipid"),
        QStringLiteral("FA_Sat"),     QStringLiteral("carbohydrt"), QStringLiteral("Fiber_td"),
        QStringLiteral("sodium"),     QStringLiteral("cholestrl")};
    return fields;
}

// The builder binds its values in this column order: seven descriptive fields, eight nutrients,
// then the folded text. A column moved or added here needs the same change there.
store::TableDef nutritionTableDef()
{
    using store::ColumnType;
    store::TableDef table;
    table.name = kNutritionTable;
    table.columns = {
        {QStringLiteral("NDB_NO"), ColumnType::Int32, 0, false},
        {QStringLiteral("SHRT_DESC"), ColumnType::Text, 60, false},
        {QStringLiteral("GMWT_1"), ColumnType::Double, 0, true},
        {QStringLiteral("GMWT_DESC1"), ColumnType::Text, 120, true},
        {QStringLiteral("GMWT_2"), ColumnType::Double, 0, true},
        {QStringLiteral("GMWT_DESC2"), ColumnType::Text, 120, true},
        {QStringLiteral("REFUSE_PCT"), ColumnType::Double, 0, true},
    };
    for (const QString& name : nutrientFields())
        table.columns.push_back({name, ColumnType::Double, 0, true});
    // Binary: no collation, so the index orders the folded text by its bytes.
    table.columns.push_back({kFoldedDescField, ColumnType::Binary, 0, false});
    table.indexes = {
        {QStringLiteral("PrimaryKey"), {QStringLiteral("NDB_NO")}, true, true, false},
        {QStringLiteral("ShrtFold"), {kFoldedDescField}, false, false, false},
    };
    return table;
}

QString prefixSearchSql()
{
    return QStringLiteral("SELECT rowid, NDB_NO, SHRT_DESC FROM Nutrition "
                          "WHERE SHRT_FOLD >= ? AND SHRT_FOLD < ? ORDER BY rowid");
}

// The builder stores this form and look-ups fold their prefix with it. If the folding changes,
// databases already built no longer match and must be built again.
QString foldDescription(const QString& text)
{
    return text.toCaseFolded();
}

NutrientTable::NutrientTable(const store::Connection& connection) : m_connection(connection)
{
    store::Query info(m_connection,
                      QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = ?"),
                      {kNutritionTable, kFoldedDescField});
    m_hasFolded = info.next() && info.value(0).toInt() > 0;
}

std::vector<Candidate> NutrientTable::startingWith(const QString& prefix) const
{
    const QString folded = foldDescription(prefix);
    std::vector<Candidate> found;
    if (m_hasFolded) {
        // Every text that begins with `folded` sorts between it and `folded`
        // followed by the last code point.
        QString upper = folded;
        // For the prefix "On" the range runs from "on" up to "on" followed by U+10FFFF: "onions,
        // raw" lies inside it, "orange" beyond it.
        upper.append(QChar::fromUcs4(0x10FFFF));
        store::Query query(m_connection, prefixSearchSql(), {folded, upper});
        while (query.next())
            found.push_back(
                {query.value(1), query.value(2).toString(), query.value(0).toLongLong()});
        return found;
    }

    // Filled by the first look-up and kept as long as this object lives, so later changes to the
    // table are not seen. The member changes inside a const method, so two threads must not share
    // the object without a lock.
    if (!m_scanRows) {
        std::vector<std::pair<QString, Candidate>> rows;
        store::Query query(m_connection, QStringLiteral("SELECT rowid, NDB_NO, SHRT_DESC FROM "
                                                        "Nutrition ORDER BY rowid"));
        while (query.next()) {
            const QString desc = query.value(2).toString();
            rows.emplace_back(foldDescription(desc),
                              Candidate{query.value(1), desc, query.value(0).toLongLong()});
        }
        // Stored only after the whole read succeeded; if the query throws midway, the next look-up
        // starts afresh instead of searching half a table.
        m_scanRows = std::move(rows);
    }
    for (const auto& [key, candidate] : *m_scanRows) {
        if (key.startsWith(folded))
            found.push_back(candidate);
    }
    return found;
}

NutrientRecord NutrientTable::select(const Candidate& candidate) const
{
    // A table made elsewhere may repeat an NDB_NO. The lowest rowid then wins, which need not be
    // the row the candidate came from.
    const bool byKey = !candidate.ndbNo.isNull() && candidate.ndbNo.isValid();
    const QString sql = QStringLiteral("SELECT %1 FROM Nutrition WHERE %2 ORDER BY rowid LIMIT 1")
                            .arg(kRecordColumns, byKey ? QStringLiteral("NDB_NO = ?")
                                                       : QStringLiteral("rowid = ?"));
    store::Query query(m_connection, sql, {byKey ? candidate.ndbNo : QVariant(candidate.row)});
    NutrientRecord record;
    if (!query.next()) {
        // The record went away between the look-up and the re-selection.
        record.ndbNo = candidate.ndbNo;
        // Measures, refuse and nutrients stay empty in this record.
        record.shrtDesc = candidate.shrtDesc;
        return record;
    }
    record.ndbNo = query.value(0);
    record.shrtDesc = query.value(1).toString();
    record.gmwt1 = numberOf(query.value(2));
    record.gmwtDesc1 = textOf(query.value(3));
    record.gmwt2 = numberOf(query.value(4));
    record.gmwtDesc2 = textOf(query.value(5));
    record.refusePct = numberOf(query.value(6));
    // Seven columns stand before energ_kcal in kRecordColumns, so the nutrients take positions 7
    // to 14.
    for (int i = 0; i < kNutrientCount; ++i)
        record.nutrients[size_t(i)] = numberOf(query.value(7 + i));
    return record;
}

} // namespace nutrition
