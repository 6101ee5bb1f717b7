/*
 * Finds recipe rows by condition and writes one column on many of them, using rowids as the common
 * key. The list that recipeRows returns can be passed straight to setColumnOnRows.
 */
#include "browser/RecipeRows.h"

#include "core/Progress.h"
#include "store/Connection.h"
#include "store/RecipeDatabase.h"

#include <QStringList>

namespace browser {

namespace {

constexpr int kRowsPerStatement = 500;

} // namespace

QList<qint64> recipeRows(store::Connection& connection, const QString& where,
                         const QVariantList& params, const QString& orderBy)
{
    // The condition and the order are pasted into the SQL as they stand, so values belong in
    // params. The trailing rowid gives rows with equal sort keys a fixed order.
    QString sql =
        QStringLiteral("SELECT rowid FROM ") + store::quoteIdentifier(store::kRecipeTable);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy + QStringLiteral(", rowid");
    QList<qint64> rows;
    store::Query query(connection, sql, params);
    while (query.next())
        rows << query.value(0).toLongLong();
    return rows;
}

void setColumnOnRows(store::Connection& connection, const QList<qint64>& rows,
                     const QString& column, const QVariant& value, core::ProgressRun* progress,
                     int done)
{
    // With 1200 rows this runs blocks of 500, 500 and 200, reporting done plus 500, 1000 and 1200.
    // An empty list runs no statement.
    for (qsizetype first = 0; first < rows.size(); first += kRowsPerStatement) {
        const qsizetype count = std::min<qsizetype>(kRowsPerStatement, rows.size() - first);
        QVariantList keys;
        for (qsizetype i = 0; i < count; ++i)
            keys << rows[first + i];
        connection.execute(store::updateStatement(
            store::kRecipeTable, store::Row{{column, value}},
            QStringLiteral("rowid IN (%1)").arg(store::parameterMarks(count)), keys));
        if (progress)
            progress->advance(done + int(first + count));
    }
}

} // namespace browser
