#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <utility>

namespace store {

// An identifier (table, column, index or schema name) as it goes into a
// statement: in double quotes, a double quote inside doubled. Every statement
// the program builds from names quotes them here, so names that are also
// words of the query language (Ignore) or hold quotes stay names.
QString quoteIdentifier(const QString& name);

// A table name for a statement, with the schema of an attached database in
// front when one is given ("zx_target"."CRecipe").
QString qualifiedTable(const QString& table, const QString& schema = {});

// "?, ?, ?": the parameter marks of a value or IN list of `count` entries.
QString parameterMarks(qsizetype count);

// Columns and their values in the order they were set; setting a column again
// (any letter case) replaces its value in place.
class Row
{
public:
    Row() = default;
    Row(std::initializer_list<std::pair<QString, QVariant>> pairs);

    // A table's own columns (distinct names) with their values, in order,
    // without looking for a column set twice: a row per copied recipe is built
    // this way, where the search for repeats would cost a pass per column.
    static Row ofDistinctColumns(QStringList columns, QVariantList values);

    Row& set(const QString& column, const QVariant& value);
    bool contains(const QString& column) const { return indexOf(column) >= 0; }
    QVariant value(const QString& column) const; // invalid when the row has no such column

    const QStringList& columns() const { return m_columns; }
    const QVariantList& values() const { return m_values; }
    qsizetype size() const { return m_columns.size(); }
    bool isEmpty() const { return m_columns.isEmpty(); }

private:
    qsizetype indexOf(const QString& column) const;

    QStringList m_columns;
    QVariantList m_values;
};

// A statement text and the values of its parameter marks, in order.
struct Statement
{
    QString sql;
    QVariantList params;
};

// INSERT INTO table (columns) VALUES (?, ...); an empty row inserts the
// columns' defaults.
Statement insertStatement(const QString& table, const Row& row, const QString& schema = {});

// UPDATE table SET column = ?, ... WHERE `where`; the condition's own
// parameters follow the row's values.
Statement updateStatement(const QString& table, const Row& row, const QString& where,
                          const QVariantList& whereParams = {}, const QString& schema = {});

} // namespace store
