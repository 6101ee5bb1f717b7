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
    QString sql = QStringLiteral("SELECT rowid FROM \"%1\"").arg(store::kRecipeTable);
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
    for (qsizetype first = 0; first < rows.size(); first += kRowsPerStatement) {
        const qsizetype count = std::min<qsizetype>(kRowsPerStatement, rows.size() - first);
        QStringList marks;
        QVariantList params{value};
        for (qsizetype i = 0; i < count; ++i) {
            marks << QStringLiteral("?");
            params << rows[first + i];
        }
        connection.execute(QStringLiteral("UPDATE \"%1\" SET \"%2\" = ? WHERE rowid IN (%3)")
                               .arg(store::kRecipeTable, column, marks.join(QLatin1Char(','))),
                           params);
        if (progress)
            progress->advance(done + int(first + count));
    }
}

} // namespace browser
