/*
 * Turns table definitions into SQLite tables and reads them back. Nullability, an index's short
 * name and its primary key and null flags are kept in two side tables, zx_column and zx_index,
 * which are created on first use. createTable and addIndex write the schema and these rows in one
 * transaction, dropTable removes both, and tableDef joins them again. A database may lack the side
 * tables, so dropTable and tableDef look for them first.
 */
#include "store/Catalog.h"

#include "store/Connection.h"
#include "store/DbError.h"
#include "store/detail/Sqlite.h"

#include <sqlite3.h>

namespace store {

using detail::quoteIdentifier;

namespace {

// The declared type also stores the column's kind: columnFromDeclared reads these same words back,
// so the two functions must change together. SQLite does not enforce the length in VARCHAR(n).
QString declaredType(const ColumnDef& column)
{
    switch (column.type) {
    case ColumnType::Int16:
        return QStringLiteral("SMALLINT");
    case ColumnType::Int32:
        return QStringLiteral("INTEGER");
    case ColumnType::Double:
        return QStringLiteral("DOUBLE");
    case ColumnType::Text:
        return column.size > 0 ? QStringLiteral("VARCHAR(%1)").arg(column.size)
                               : QStringLiteral("VARCHAR");
    case ColumnType::LongText:
        return QStringLiteral("LONGTEXT");
    case ColumnType::Binary:
        return QStringLiteral("BLOB");
    }
    return QStringLiteral("BLOB");
}

// Reverses declaredType, ignoring letter case. A type that matches none of the known words becomes
// Binary.
ColumnDef columnFromDeclared(const QString& name, const QString& type)
{
    ColumnDef column;
    column.name = name;
    const QString t = type.toUpper();
    if (t == QLatin1String("SMALLINT")) {
        column.type = ColumnType::Int16;
    } else if (t == QLatin1String("INTEGER")) {
        column.type = ColumnType::Int32;
    } else if (t == QLatin1String("DOUBLE")) {
        column.type = ColumnType::Double;
    } else if (t.startsWith(QLatin1String("VARCHAR"))) {
        column.type = ColumnType::Text;
        const qsizetype open = t.indexOf(QLatin1Char('('));
        // In VARCHAR(60) the parentheses stand at 7 and 10, so the two characters from 8 on are
        // taken and give 60. Plain VARCHAR has none and leaves the size at its default.
        if (open > 0)
            column.size = t.mid(open + 1, t.indexOf(QLatin1Char(')')) - open - 1).toInt();
    } else if (t == QLatin1String("LONGTEXT")) {
        column.type = ColumnType::LongText;
    } else {
        column.type = ColumnType::Binary;
    }
    return column;
}

bool isTextType(ColumnType type)
{
    return type == ColumnType::Text || type == ColumnType::LongText;
}

} // namespace

QStringList Catalog::tables() const
{
    QStringList names;
    Query query(m_connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                             "ORDER BY rowid"));
    while (query.next()) {
        const QString name = query.value(0).toString();
        if (!name.startsWith(QLatin1String(kEnginePrefix), Qt::CaseInsensitive) &&
            !name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            names << name;
    }
    return names;
}

// SQLite matches table names without regard to ASCII letter case, so false here does not mean that
// CREATE TABLE would accept the name.
bool Catalog::hasTable(const QString& name) const
{
    return tables().contains(name, Qt::CaseSensitive);
}

void Catalog::createTable(const TableDef& table)
{
    Transaction transaction(m_connection);
    m_connection.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS zx_column (tbl TEXT NOT NULL, "
                                        "col TEXT NOT NULL, nullable INTEGER NOT NULL)"));
    QStringList columns;
    for (const ColumnDef& column : table.columns) {
        QString def = quoteIdentifier(column.name) + QLatin1Char(' ') + declaredType(column);
        // The collation is part of the column, so comparisons, ordering and indexes on it use it
        // without naming it.
        if (isTextType(column.type))
            def += QStringLiteral(" COLLATE ") + QLatin1String(detail::kTextCollation);
        columns << def;
    }
    // Both texts go in with one arg call, which does not search the inserted text for place
    // markers; chained calls would replace a %2 inside a table name.
    m_connection.execute(QStringLiteral("CREATE TABLE %1 (%2)")
                             .arg(quoteIdentifier(table.name), columns.join(QStringLiteral(", "))));
    // Nullability is recorded here and not declared in the SQL above, so SQLite itself does not
    // refuse a NULL in a column that is not nullable.
    for (const ColumnDef& column : table.columns)
        m_connection.execute(
            QStringLiteral("INSERT INTO zx_column (tbl, col, nullable) VALUES (?, ?, ?)"),
            {table.name, column.name, column.nullable ? 1 : 0});
    // The table must exist by now. addIndex opens a Transaction of its own inside this one, so
    // Transaction has to allow nesting.
    for (const IndexDef& index : table.indexes)
        addIndex(table.name, index);
    transaction.commit();
}

void Catalog::addIndex(const QString& table, const IndexDef& index)
{
    Transaction transaction(m_connection);
    m_connection.execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS zx_index (name TEXT NOT NULL, "
                       "tbl TEXT NOT NULL, physical TEXT NOT NULL, "
                       "primarykey INTEGER NOT NULL, ignorenulls INTEGER NOT NULL)"));
    QStringList columns;
    for (const QString& column : index.columns)
        columns << quoteIdentifier(column) + QStringLiteral(" ASC");
    // A primary key is built as an ordinary unique index, and its zx_index row marks it as the
    // primary key. ignoreNulls changes nothing in the index itself and is just recorded.
    const bool unique = index.unique || index.primaryKey;
    // Index names belong to their table; the engine's own names are per file, so
    // the stored index carries the table's name too.
    const QString physical = table + QStringLiteral("__") + index.name;
    // For table category and index idxitem the stored name is category__idxitem, so a table style
    // can have an idxitem too.
    m_connection.execute(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                             .arg(unique ? QStringLiteral("UNIQUE ") : QString(),
                                  quoteIdentifier(physical), quoteIdentifier(table),
                                  columns.join(QStringLiteral(", "))));
    m_connection.execute(
        QStringLiteral("INSERT INTO zx_index (name, tbl, physical, primarykey, ignorenulls) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {index.name, table, physical, index.primaryKey ? 1 : 0, index.ignoreNulls ? 1 : 0});
    transaction.commit();
}

void Catalog::dropTable(const QString& name)
{
    Transaction transaction(m_connection);
    m_connection.execute(QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(name)));
    // DROP TABLE takes the table's indexes with it, but not its rows in the side tables. Left
    // behind, they would give a later table of the same name the old nullability. A DELETE on a
    // side table that does not exist would be an error, hence the count.
    if (m_connection
            .scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'zx_column'"))
            .toInt() > 0)
        m_connection.execute(QStringLiteral("DELETE FROM zx_column WHERE tbl = ? COLLATE BINARY"),
                             {name});
    if (m_connection
            .scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'zx_index'"))
            .toInt() > 0)
        m_connection.execute(QStringLiteral("DELETE FROM zx_index WHERE tbl = ? COLLATE BINARY"),
                             {name});
    transaction.commit();
}

TableDef Catalog::tableDef(const QString& name) const
{
    TableDef table;
    table.name = name;
    const bool hasColumnMeta =
        m_connection
            .scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'zx_column'"))
            .toInt() > 0;
    const bool hasIndexMeta =
        m_connection
            .scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'zx_index'"))
            .toInt() > 0;

    Query columns(m_connection,
                  QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info(?)"),
                  {name});
    while (columns.next()) {
        if (columns.value(0).toString().startsWith(QLatin1String(kEnginePrefix),
                                                   Qt::CaseInsensitive))
            continue; // the engine's own columns are not part of the table's definition
        ColumnDef column =
            columnFromDeclared(columns.value(0).toString(), columns.value(1).toString());
        // SQLite's flag serves where zx_column has no row. A column created as not nullable has
        // notnull 0, which gives true here; the recorded 0 then turns it to false.
        column.nullable = columns.value(2).toInt() == 0;
        if (hasColumnMeta) {
            Query meta(m_connection,
                       QStringLiteral("SELECT nullable FROM zx_column WHERE tbl = ? COLLATE "
                                      "BINARY AND col = ? COLLATE BINARY"),
                       {name, column.name});
            if (meta.next())
                column.nullable = meta.value(0).toInt() != 0;
        }
        table.columns.push_back(column);
    }
    if (table.columns.empty())
        throw DbError(SQLITE_ERROR, QStringLiteral("No table named '%1'.").arg(name));

    // Indexes in creation order.
    Query indexes(m_connection,
                  QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                 "tbl_name = ? COLLATE BINARY AND sql IS NOT NULL ORDER BY rowid"),
                  {name});
    // The condition on sql leaves out the indexes SQLite makes itself for UNIQUE and PRIMARY KEY
    // constraints, which have no SQL text.
    while (indexes.next()) {
        IndexDef index;
        const QString physical = indexes.value(0).toString();
        if (physical.startsWith(QLatin1String(kEnginePrefix), Qt::CaseInsensitive))
            continue; // the engine's own indexes are not part of the table's definition
        // The stored name stands unless a zx_index row supplies the short one.
        index.name = physical;
        Query list(m_connection,
                   QStringLiteral("SELECT \"unique\" FROM pragma_index_list(?) WHERE name = ?"),
                   {name, physical});
        if (list.next())
            index.unique = list.value(0).toInt() != 0;
        // seqno is a column's position in the index, so the columns come back in key order.
        Query info(m_connection,
                   QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"),
                   {physical});
        while (info.next())
            index.columns << info.value(0).toString();
        if (hasIndexMeta) {
            Query meta(m_connection,
                       QStringLiteral("SELECT name, primarykey, ignorenulls FROM zx_index WHERE "
                                      "physical = ? COLLATE BINARY"),
                       {physical});
            if (meta.next()) {
                index.name = meta.value(0).toString();
                index.primaryKey = meta.value(1).toInt() != 0;
                index.ignoreNulls = meta.value(2).toInt() != 0;
            }
        }
        table.indexes.push_back(index);
    }
    return table;
}

} // namespace store
