/*
 * Builds the SQL text of inserts and updates together with the values for its parameter marks.
 * Names cannot be bound in SQL, so they are quoted into the text, while values stay apart in the
 * statement's parameters. A Row keeps columns and values in two lists matched by position, and
 * that shared order is what makes the nth mark receive the nth value.
 */
#include "store/Statement.h"

#include "store/DbError.h"

#include <sqlite3.h>

namespace store {

QString quoteIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString qualifiedTable(const QString& table, const QString& schema)
{
    return schema.isEmpty() ? quoteIdentifier(table)
                            : quoteIdentifier(schema) + QLatin1Char('.') + quoteIdentifier(table);
}

QString parameterMarks(qsizetype count)
{
    QString marks;
    // Three characters per entry is enough: three marks give "?, ?, ?", 7 characters of the 9
    // reserved. A count of zero gives an empty string.
    marks.reserve(count * 3);
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            marks += QLatin1String(", ");
        marks += QLatin1Char('?');
    }
    return marks;
}

Row::Row(std::initializer_list<std::pair<QString, QVariant>> pairs)
{
    for (const auto& [column, value] : pairs)
        set(column, value);
}

qsizetype Row::indexOf(const QString& column) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Row Row::ofDistinctColumns(QStringList columns, QVariantList values)
{
    Q_ASSERT(columns.size() == values.size());
    Row row;
    row.m_columns = std::move(columns);
    row.m_values = std::move(values);
    return row;
}

Row& Row::set(const QString& column, const QVariant& value)
{
    const qsizetype at = indexOf(column);
    if (at >= 0) {
        // The first spelling of the name stays: setting "Title" and then "title" leaves one
        // column, "Title", with the second value.
        m_values[at] = value;
    } else {
        m_columns << column;
        m_values << value;
    }
    return *this;
}

QVariant Row::value(const QString& column) const
{
    const qsizetype at = indexOf(column);
    return at >= 0 ? m_values[at] : QVariant();
}

Statement insertStatement(const QString& table, const Row& row, const QString& schema)
{
    const QString target = qualifiedTable(table, schema);
    // SQL has no insert with an empty column list, so this case needs a form of its own.
    if (row.isEmpty())
        return {QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(target), {}};
    QStringList columns;
    columns.reserve(row.size());
    for (const QString& column : row.columns())
        columns << quoteIdentifier(column);
    // The three texts go in through one arg() call, so a "%1" inside a table or column name is not
    // taken for a placeholder.
    return {QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(target, columns.join(QLatin1String(", ")), parameterMarks(row.size())),
            row.values()};
}

Statement updateStatement(const QString& table, const Row& row, const QString& where,
                          const QVariantList& whereParams, const QString& schema)
{
    if (row.isEmpty())
        throw DbError(SQLITE_MISUSE, QStringLiteral("An update names no column."));
    QStringList assignments;
    assignments.reserve(row.size());
    for (const QString& column : row.columns())
        assignments << quoteIdentifier(column) + QLatin1String(" = ?");
    Statement statement{
        QStringLiteral("UPDATE %1 SET %2")
            .arg(qualifiedTable(table, schema), assignments.join(QLatin1String(", "))),
        row.values()};
    // Without a condition the statement changes every row of the table.
    if (!where.isEmpty())
        statement.sql += QLatin1String(" WHERE ") + where;
    statement.params << whereParams;
    return statement;
}

} // namespace store
