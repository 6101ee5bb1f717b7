#include "store/SearchIndex.h"

#include "store/Catalog.h"
#include "store/Connection.h"
#include "store/DbError.h"
#include "store/RecipeDatabase.h"
#include "store/TitleKeys.h"

#include <QStringList>
#include <algorithm>

namespace store {

namespace {


constexpr int kPendingBytes = 16 * 1024 * 1024;
// Recipes (by rowid) indexed in one statement when an index is built.
constexpr qint64 kRowsPerStep = 10000;

struct IndexSql
{
    QString table;
    QString create;
    QStringList triggerNames;
    QStringList triggers;
    QString settings;
};

// The index keeps no copy of the text (content=''): an old row is taken out by
// handing the index the text it was made from, which the triggers read from
// `old`. Only the engine's own functions appear in the triggers, so any program
// that writes `CRecipe` keeps the index in step.
IndexSql indexSql(SearchField field)
{
    const QString table = searchIndexTable(field);
    const QString column = searchColumn(field);
    const QString quoted = QLatin1Char('"') + column + QLatin1Char('"');
    const QString recipes = QLatin1Char('"') + kRecipeTable + QLatin1Char('"');
    const QString add =
        QStringLiteral("INSERT INTO %1(rowid, %2) VALUES (new.rowid, new.%2);").arg(table, quoted);
    const QString remove =
        QStringLiteral("INSERT INTO %1(%1, rowid, %2) VALUES ('delete', old.rowid, old.%2);")
            .arg(table, quoted);

    IndexSql sql;
    sql.table = table;
    sql.create = QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, content='', "
                                "tokenize='trigram case_sensitive 0')")
                     .arg(table, quoted);
    // The index gathers new text in memory and writes it out when this much is
    // waiting (or at the end of a transaction); more than the default 1 MB
    // means fewer, larger pieces to merge later, which makes filling the index
    // about a quarter quicker.
    sql.settings = QStringLiteral("INSERT INTO %1(%1, rank) VALUES ('hashsize', %2)")
                       .arg(table)
                       .arg(kPendingBytes);
    sql.triggerNames = {table + QStringLiteral("_ai"), table + QStringLiteral("_ad"),
                        table + QStringLiteral("_au")};
    sql.triggers = {
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN %3 END")
            .arg(sql.triggerNames[0], recipes, add),
        QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN %3 END")
            .arg(sql.triggerNames[1], recipes, remove),
        QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 BEGIN %4 %5 END")
            .arg(sql.triggerNames[2], quoted, recipes, remove, add),
    };
    return sql;
}

QString storedSql(Connection& connection, const QString& type, const QString& name,
                  const QString& schema = QStringLiteral("main"))
{
    return connection
        .scalar(QStringLiteral("SELECT sql FROM \"%1\".sqlite_master WHERE type = ? AND name = ? "
                               "COLLATE BINARY")
                    .arg(schema),
                {type, name})
        .toString();
}

} // namespace

QString searchColumn(SearchField field)
{
    switch (field) {
    case SearchField::Title:
        return QStringLiteral("Title");
    case SearchField::Ingredients:
        return QStringLiteral("Ingredients");
    case SearchField::Directions:
        return QStringLiteral("Directions");
    }
    return QStringLiteral("Title");
}

QString searchIndexTable(SearchField field)
{
    return QLatin1String(kEnginePrefix) + QStringLiteral("search_") + searchColumn(field).toLower();
}

bool hasSearchIndex(Connection& connection, SearchField field, const QString& schema)
{
    const IndexSql sql = indexSql(field);
    if (storedSql(connection, QStringLiteral("table"), sql.table, schema) != sql.create)
        return false;
    for (int i = 0; i < sql.triggers.size(); ++i) {
        if (storedSql(connection, QStringLiteral("trigger"), sql.triggerNames[i], schema) !=
            sql.triggers[i])
            return false;
    }
    return true;
}

void dropSearchIndex(Connection& connection, SearchField field)
{
    const IndexSql sql = indexSql(field);
    Transaction transaction(connection);
    for (const QString& name : sql.triggerNames)
        connection.execute(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(name));
    connection.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(sql.table));
    transaction.commit();
}

bool ensureSearchIndex(Connection& connection, SearchField field, const IndexProgress& progress)
{
    try {
        if (hasSearchIndex(connection, field))
            return true;
        if (!Catalog(connection).hasTable(kRecipeTable))
            return false;
        const IndexSql sql = indexSql(field);
        const QString column = QLatin1Char('"') + searchColumn(field) + QLatin1Char('"');
        Transaction transaction(connection);
        dropSearchIndex(connection, field);
        connection.execute(sql.create);
        connection.execute(sql.settings);
        // The recipes go in by ranges of rowids, so that a long build can tell
        // how far it is.
        const QString fill = QStringLiteral("INSERT INTO %1(rowid, %2) SELECT rowid, %2 FROM "
                                            "\"%3\" WHERE rowid BETWEEN ? AND ?")
                                 .arg(sql.table, column, kRecipeTable);
        qint64 first = 0;
        qint64 last = -1;
        {
            Query bounds(
                connection,
                QStringLiteral("SELECT min(rowid), max(rowid) FROM \"%1\"").arg(kRecipeTable));
            if (bounds.next() && !bounds.value(0).isNull()) {
                first = bounds.value(0).toLongLong();
                last = bounds.value(1).toLongLong();
            }
        }
        // A step takes the rowids from the first one not yet indexed up to
        // kRowsPerStep on; rowids far apart cost a step each, never more.
        QVariant from = last >= first ? QVariant(first) : QVariant();
        while (!from.isNull()) {
            const qint64 start = from.toLongLong();
            const qint64 to = last - start < kRowsPerStep ? last : start + kRowsPerStep - 1;
            connection.execute(fill, {start, to});
            if (progress)
                progress((double(to) - double(first) + 1) / (double(last) - double(first) + 1));
            from = connection.scalar(
                QStringLiteral("SELECT min(rowid) FROM \"%1\" WHERE rowid > ?").arg(kRecipeTable),
                {to});
        }
        for (const QString& trigger : sql.triggers)
            connection.execute(trigger);
        transaction.commit();
        return true;
    } catch (const DbError&) {
        // Read-only file, a locked database or an engine without the full-text
        // module: the search scans instead.
        return false;
    }
}

int countIndexMatches(Connection& connection, SearchField field, const QString& match)
{
    return connection
        .scalar(
            QStringLiteral("SELECT count(*) FROM %1 WHERE %1 MATCH ?").arg(searchIndexTable(field)),
            {match})
        .toInt();
}

SearchIndexFeed::SearchIndexFeed(Connection& connection, const QStringList& schemas)
    : m_connection(connection)
{
    // The switch is the connection's: every database attached to it must hold
    // no trigger but the indexes' own, and only those of the named ones.
    QList<Schema> fed;
    try {
        QStringList attached;
        {
            Query databases(connection, QStringLiteral("PRAGMA database_list"));
            while (databases.next())
                attached << databases.value(1).toString();
        }
        for (const QString& name : std::as_const(attached)) {
            Schema schema{name, {}};
            // The title keys' trigger only empties a key the program writes
            // itself (TitleKeys.h).
            QStringList ours{kTitleKeyTrigger};
            if (schemas.contains(name)) {
                for (const SearchField field : kSearchFields) {
                    if (hasSearchIndex(connection, field, name)) {
                        schema.fields << field;
                        ours << indexSql(field).triggerNames;
                    }
                }
            }
            const QString master = name == QLatin1String("temp")
                                       ? QStringLiteral("sqlite_temp_master")
                                       : QStringLiteral("\"%1\".sqlite_master").arg(name);
            Query triggers(
                connection,
                QStringLiteral("SELECT name FROM %1 WHERE type = 'trigger'").arg(master));
            while (triggers.next()) {
                if (!ours.contains(triggers.value(0).toString()))
                    return;
            }
            if (!schema.fields.isEmpty())
                fed << schema;
        }
        if (fed.isEmpty())
            return;
        connection.setTriggersEnabled(false);
        m_schemas = fed;
    } catch (const DbError&) {
        m_schemas.clear(); // the triggers stay on and do the work
    }
}

SearchIndexFeed::~SearchIndexFeed()
{
    if (!active())
        return;
    try {
        m_connection.setTriggersEnabled(true);
    } catch (const DbError&) {
        // The switch only fails on a closed connection, which has no triggers to run.
    }
}

const SearchIndexFeed::Schema* SearchIndexFeed::schema(const QString& name, qsizetype* at) const
{
    for (qsizetype i = 0; i < m_schemas.size(); ++i) {
        if (m_schemas[i].name == name) {
            if (at)
                *at = i;
            return &m_schemas[i];
        }
    }
    return nullptr;
}

SearchIndexFeed::Texts SearchIndexFeed::textsOf(const QString& name, qint64 rowid) const
{
    const Schema* fed = schema(name);
    if (!fed)
        return {};
    QStringList columns;
    for (const SearchField field : fed->fields)
        columns << QLatin1Char('"') + searchColumn(field) + QLatin1Char('"');
    Query row(m_connection,
              QStringLiteral("SELECT %1 FROM \"%2\".\"%3\" WHERE rowid = ?")
                  .arg(columns.join(QStringLiteral(", ")), name, kRecipeTable),
              {rowid});
    Texts texts;
    if (row.next()) {
        for (int i = 0; i < columns.size(); ++i)
            texts << row.value(i);
    }
    return texts;
}

void SearchIndexFeed::added(const QString& name, qint64 rowid)
{
    qsizetype at = 0;
    if (!schema(name, &at))
        return;
    Texts texts = textsOf(name, rowid);
    if (!texts.isEmpty())
        m_staged << Change{at, rowid, std::move(texts), false};
}

void SearchIndexFeed::removed(const QString& name, qint64 rowid, const Texts& before)
{
    qsizetype at = 0;
    if (!schema(name, &at) || before.isEmpty())
        return;
    m_staged << Change{at, rowid, before, true};
}

void SearchIndexFeed::keep()
{
    m_kept << m_staged;
    m_staged.clear();
}

void SearchIndexFeed::discard()
{
    m_staged.clear();
}

void SearchIndexFeed::write()
{
    // One row and plain values per statement: a statement that may write more
    // than one row opens a savepoint, which writes the pending text out.
    for (const Change& change : std::as_const(m_kept)) {
        const Schema& fed = m_schemas[change.schema];
        for (qsizetype i = 0; i < fed.fields.size(); ++i) {
            const QString table = searchIndexTable(fed.fields[i]);
            const QString column =
                QLatin1Char('"') + searchColumn(fed.fields[i]) + QLatin1Char('"');
            if (change.remove)
                m_connection.execute(QStringLiteral("INSERT INTO \"%1\".%2(%2, rowid, %3) VALUES "
                                                    "('delete', ?, ?)")
                                         .arg(fed.name, table, column),
                                     {change.rowid, change.texts[i]});
            else
                m_connection.execute(
                    QStringLiteral("INSERT INTO \"%1\".%2(rowid, %3) VALUES (?, ?)")
                        .arg(fed.name, table, column),
                    {change.rowid, change.texts[i]});
        }
    }
    m_kept.clear();
}

bool ensureListingIndex(Connection& connection)
{
    try {
        // A table made without keys gets them, and rows another program added
        // or retitled get theirs, first.
        if (!prepareTitleKeys(connection))
            return false;
    } catch (const DbError&) {
        return false; // some rows keep no key: the listing orders by the titles
    }
    const QString name = QLatin1String(kEnginePrefix) + QStringLiteral("listing");
    const QString create = QStringLiteral("CREATE INDEX %1 ON \"%2\" (\"Ignore\", %3)")
                               .arg(name, kRecipeTable, listingIndexOrder());
    try {
        if (storedSql(connection, QStringLiteral("index"), name) != create &&
            !connection.isReadOnly()) {
            Transaction transaction(connection);
            connection.execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(name));
            connection.execute(create);
            transaction.commit();
        }
    } catch (const DbError&) {
        // Without the index the listing reads the table, in the same order.
    }
    return true;
}

QString listingIndexOrder()
{
    // The title itself comes last: a search that scans the titles then reads
    // this small index alone instead of every row with its ingredients and
    // directions. It only orders titles whose keys are equal ("Éclair", "éclair").
    return quoteIdentifier(kTitleKeyColumn) +
           QStringLiteral(", \"Category\", \"Fav\", \"Style\", \"Title\"");
}

QString listingFallbackOrder()
{
    return QStringLiteral("\"Title\" COLLATE %1, \"Category\", \"Fav\", \"Style\"")
        .arg(QLatin1String(kUnicodeCollation));
}

bool engineLowerIsAscii(Connection& connection)
{
    static const QString probe = QStringLiteral("\u00C9\u0130\u03A3");
    return connection.scalar(QStringLiteral("SELECT lower(?) = ?"), {probe, probe}).toBool();
}

} // namespace store
