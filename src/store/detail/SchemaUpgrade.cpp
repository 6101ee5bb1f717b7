/*
 * Replaces one collation name by another in a database's stored schema. SQLite cannot alter the
 * collation of an existing column, so each table that names the old one is copied into a scratch
 * table with the new declaration, which then takes its name. A second pass remakes the indexes and
 * triggers that still name it although their table did not. Both passes run in one transaction, so
 * an error part way leaves the file as it was.
 */
#include "store/detail/SchemaUpgrade.h"

#include "store/Connection.h"
#include "store/DbError.h"
#include "store/Statement.h"
#include "store/detail/Sqlite.h"

#include <QStringList>

namespace store::detail {

namespace {

const QString kOldCollation = QStringLiteral("COLLATE ") + QLatin1String(kUnicodeCollation);
const QString kNewCollation = QStringLiteral("COLLATE ") + QLatin1String(kTextCollation);
const QString kScratchTable = QStringLiteral("zx_upgrade");

struct SchemaEntry
{
    QString type;
    QString name;
    QString sql;
};

QList<SchemaEntry> entriesOf(const Connection& connection, const QString& table)
{
    QList<SchemaEntry> entries;
    // Indexes that SQLite makes itself for UNIQUE or PRIMARY KEY have no SQL text; they are left
    // out here because the new CREATE TABLE brings them back.
    Query query(connection,
                QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE tbl_name = ? "
                               "COLLATE BINARY AND type IN ('index', 'trigger') AND sql IS NOT "
                               "NULL ORDER BY rowid"),
                {table});
    while (query.next())
        entries << SchemaEntry{query.value(0).toString(), query.value(1).toString(),
                               query.value(2).toString()};
    return entries;
}

QStringList columnsOf(const Connection& connection, const QString& table)
{
    QStringList columns;
    Query info(connection, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    while (info.next())
        columns << quoteIdentifier(info.value(0).toString());
    return columns;
}

void rebuild(Connection& connection, const QString& table, const QString& sql)
{
    // Read before anything is dropped: DROP TABLE also removes the table's indexes and triggers,
    // and their texts with them.
    const QList<SchemaEntry> dependents = entriesOf(connection, table);
    const QStringList columns = columnsOf(connection, table);
    const qsizetype open = sql.indexOf(QLatin1Char('('));
    if (open < 0 || columns.isEmpty())
        throw DbError(SQLITE_CORRUPT, QStringLiteral("The table '%1' cannot be read.").arg(table));
    // Only the part from the first parenthesis is kept, so the same column definitions can follow
    // the scratch table's name.
    QString body = sql.mid(open);
    body.replace(kOldCollation, kNewCollation, Qt::CaseInsensitive);

    const QString list = columns.join(QStringLiteral(", "));
    connection.execute(QStringLiteral("DROP TABLE IF EXISTS ") + quoteIdentifier(kScratchTable));
    connection.execute(
        QStringLiteral("CREATE TABLE %1 %2").arg(quoteIdentifier(kScratchTable), body));
    // Rowids are copied explicitly; otherwise SQLite could number the rows anew, and whatever
    // refers to a recipe by rowid, such as a word index, would point at other rows.
    connection.execute(QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT rowid, %2 FROM %3")
                           .arg(quoteIdentifier(kScratchTable), list, quoteIdentifier(table)));
    connection.execute(QStringLiteral("DROP TABLE ") + quoteIdentifier(table));
    connection.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                           .arg(quoteIdentifier(kScratchTable), quoteIdentifier(table)));
    // Made again only after the rename, since their texts name the table by its own name. This
    // also means no trigger runs during the copy.
    for (const SchemaEntry& entry : dependents) {
        QString again = entry.sql;
        again.replace(kOldCollation, kNewCollation, Qt::CaseInsensitive);
        connection.execute(again);
    }
}

} // namespace

bool upgradeCollations(Connection& connection)
{
    // upper() makes the search independent of how the clause was cased in the file; the bound text
    // has to be in capitals for this to match.
    const QString named = QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE "
                                         "instr(upper(sql), ?) > 0 ORDER BY rowid");
    const QVariantList namedParams{kOldCollation};
    QList<SchemaEntry> tables;
    {
        Query query(connection, named, namedParams);
        while (query.next()) {
            // Other entries leave an empty placeholder, so that a file in which only an index or a
            // trigger names the collation does not pass for finished below.
            if (query.value(0).toString() == QLatin1String("table"))
                tables << SchemaEntry{query.value(0).toString(), query.value(1).toString(),
                                      query.value(2).toString()};
            else
                tables << SchemaEntry{}; // an index or trigger naming it: handled below
        }
    }
    if (tables.isEmpty())
        return true;
    if (connection.isReadOnly())
        return false;

    Transaction transaction(connection);
    for (const SchemaEntry& table : std::as_const(tables)) {
        if (!table.name.isEmpty())
            rebuild(connection, table.name, table.sql);
    }
    // What still names the collation (an index or trigger of a table that did
    // not): made again with the built-in one.
    QList<SchemaEntry> rest;
    {
        // Asked again rather than taken from the first query, because rebuild() has already remade
        // the dependents of the tables it copied.
        Query query(connection, named, namedParams);
        while (query.next())
            rest << SchemaEntry{query.value(0).toString(), query.value(1).toString(),
                                query.value(2).toString()};
    }
    for (const SchemaEntry& entry : std::as_const(rest)) {
        if (entry.type != QLatin1String("index") && entry.type != QLatin1String("trigger"))
            continue;
        QString again = entry.sql;
        again.replace(kOldCollation, kNewCollation, Qt::CaseInsensitive);
        // The old entry has to go first, as the new one takes the same name.
        connection.execute(
            QStringLiteral("DROP %1 %2").arg(entry.type.toUpper(), quoteIdentifier(entry.name)));
        connection.execute(again);
    }
    transaction.commit();
    return true;
}

} // namespace store::detail
