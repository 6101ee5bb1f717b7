/*
 * Stores a case-folded copy of each recipe title in a column of its own and keeps it current. NULL
 * in that column is the one sign of a stale key: a trigger sets it when a title changes alone, and
 * refreshTitleKeys() looks for it and writes the key again. prepareTitleKeys() must have made the
 * column before anything refreshes or writes keys. It compares the stored trigger and index with
 * the texts built here and replaces those that differ.
 */
#include "store/TitleKeys.h"

#include "store/Connection.h"
#include "store/DbError.h"
#include "store/RecipeDatabase.h"
#include "store/Statement.h"

#include <QVariantList>

namespace store {

namespace {

const QString kKeyIndex = QStringLiteral("zx_titlekey");

// A title changed without its key (the key is the same before and after)
// loses the key. Titles that differ only in ASCII letter case keep it: their
// keys are the same.
QString triggerSql()
{
    const QString table = quoteIdentifier(kRecipeTable);
    const QString key = quoteIdentifier(kTitleKeyColumn);
    const QString title = quoteIdentifier(QStringLiteral("Title"));
    // A tool that changes only the title from Soup to Stew leaves the key soup before and after,
    // so the key becomes NULL; a write that also sets the key stew fails the first condition and
    // keeps it. The inner UPDATE sets the key column alone, so it does not fire this trigger,
    // which watches the title.
    return QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 WHEN new.%4 IS old.%4 AND "
                          "new.%2 IS NOT old.%2 BEGIN UPDATE %3 SET %4 = NULL WHERE rowid = "
                          "new.rowid; END")
        .arg(quoteIdentifier(kTitleKeyTrigger), title, table, key);
}

QString indexSql()
{
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
        .arg(quoteIdentifier(kKeyIndex), quoteIdentifier(kRecipeTable),
             quoteIdentifier(kTitleKeyColumn));
}

// SQLite keeps the text of a CREATE statement in sqlite_master, so an exact match shows that the
// entry was made by the same text. Any change to triggerSql() or indexSql(), even in spacing,
// makes prepareTitleKeys() build that entry anew in existing files.
bool hasEntry(const Connection& connection, const QString& type, const QString& name,
              const QString& sql)
{
    return connection
               .scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = ? AND "
                                      "name = ? COLLATE BINARY AND sql = ? COLLATE BINARY"),
                       {type, name, sql})
               .toInt() > 0;
}

bool hasRecipeTable(const Connection& connection)
{
    return connection
               .scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                                      "AND name = ? COLLATE BINARY"),
                       {kRecipeTable})
               .toInt() > 0;
}

} // namespace

// Stored keys come from this folding, and only NULL keys are computed again; with a different
// folding here, keys already in a file would no longer match new ones.
QString titleKey(const QString& title)
{
    return title.toCaseFolded();
}

bool hasTitleKeys(const Connection& connection, const QString& schema)
{
    return connection
               .scalar(
                   QStringLiteral("SELECT count(*) FROM pragma_table_info(?, ?) WHERE name = ?"),
                   {kRecipeTable, schema, kTitleKeyColumn})
               .toInt() > 0;
}

bool refreshTitleKeys(Connection& connection)
{
    const QString stale = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %3 IS NULL")
                              .arg(quoteIdentifier(QStringLiteral("Title")),
                                   quoteIdentifier(kRecipeTable), quoteIdentifier(kTitleKeyColumn));
    QList<std::pair<qint64, QString>> rows;
    {
        // The rows are gathered and the query closed before the first update, since the updates
        // change the very column the query selects by.
        Query query(connection, stale);
        while (query.next())
            rows.append({query.value(0).toLongLong(), titleKey(query.value(1).toString())});
    }
    if (rows.isEmpty())
        return true;
    // Reached only when stale rows exist, so a read-only file with all its keys still counts as
    // ready.
    if (connection.isReadOnly())
        return false;
    Transaction transaction(connection);
    for (const auto& [row, key] : std::as_const(rows))
        connection.execute(updateStatement(kRecipeTable, Row{{kTitleKeyColumn, key}},
                                           QStringLiteral("rowid = ?"), {row}));
    transaction.commit();
    return true;
}

bool prepareTitleKeys(Connection& connection)
{
    if (!hasRecipeTable(connection))
        return false;
    const bool hasColumn = hasTitleKeys(connection);
    const QString trigger = triggerSql();
    const QString index = indexSql();
    if (!hasColumn || !hasEntry(connection, QStringLiteral("trigger"), kTitleKeyTrigger, trigger) ||
        !hasEntry(connection, QStringLiteral("index"), kKeyIndex, index)) {
        // Without writes a missing trigger or index does no harm to the keys; what counts is that
        // the column exists and holds no NULL.
        if (connection.isReadOnly())
            return hasColumn && refreshTitleKeys(connection);
        Transaction transaction(connection);
        // The column comes first, because the trigger and the index both name it.
        if (!hasColumn)
            connection.execute(
                QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT")
                    .arg(quoteIdentifier(kRecipeTable), quoteIdentifier(kTitleKeyColumn)));
        connection.execute(QStringLiteral("DROP TRIGGER IF EXISTS ") +
                           quoteIdentifier(kTitleKeyTrigger));
        connection.execute(trigger);
        connection.execute(QStringLiteral("DROP INDEX IF EXISTS ") + quoteIdentifier(kKeyIndex));
        connection.execute(index);
        transaction.commit();
    }
    return refreshTitleKeys(connection);
}

void setTitleKey(Row& row, const QString& title)
{
    row.set(kTitleKeyColumn, titleKey(title));
}

} // namespace store
