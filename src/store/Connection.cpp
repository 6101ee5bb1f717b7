#include "store/Connection.h"

#include "store/DbError.h"
#include "store/detail/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <sodium.h>
#include <vector>

namespace store {

using detail::check;
using detail::quoteIdentifier;

namespace {

// Marks the files this program makes (SQLite's application id field).
constexpr int kApplicationId = 0x5a535452; // "ZSTR"

const QString kGateTable = QStringLiteral("zx_gate");
const QString kColumnTable = QStringLiteral("zx_column");
const QString kIndexTable = QStringLiteral("zx_index");

void ensureSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw DbError(dberr::MissingFile, QStringLiteral("The password library could not start."));
}

// The gate stores an Argon2 hash, never the password. The cost is kept small:
// the gate only stands for the engine's database password and is checked at
// every opening of a file.
QByteArray hashPassword(const QString& password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_MIN,
                          1024 * 1024) != 0)
        throw DbError(SQLITE_NOMEM, QStringLiteral("Out of memory while storing the password."));
    return QByteArray(hash);
}

// Hash checks are deliberately slow; a pair that passed once in this run passes
// again, so it is remembered (by a digest of the password, never the password).
bool verifyPassword(const QByteArray& hash, const QString& password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    QByteArray digest(crypto_generichash_BYTES, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char*>(digest.data()), size_t(digest.size()),
                       reinterpret_cast<const unsigned char*>(utf8.constData()),
                       size_t(utf8.size()), nullptr, 0);
    static std::mutex mutex;
    static std::set<std::pair<QByteArray, QByteArray>> verified;
    const std::pair<QByteArray, QByteArray> key{hash, digest};
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (verified.count(key))
            return true;
    }
    if (crypto_pwhash_str_verify(hash.constData(), utf8.constData(), quint64(utf8.size())) != 0)
        return false;
    const std::lock_guard<std::mutex> lock(mutex);
    verified.insert(key);
    return true;
}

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

// Statements ready for reuse, by their text. Small: a handful of texts are run
// over and over in the loops that matter (copies, imports, listings).
struct Connection::StatementCache
{
    static constexpr size_t kMaxTexts = 64;
    std::map<QString, std::vector<sqlite3_stmt*>> free;

    void clear()
    {
        for (auto& [sql, statements] : free) {
            for (sqlite3_stmt* stmt : statements)
                sqlite3_finalize(stmt);
        }
        free.clear();
    }
};

Connection::Connection(sqlite3* db, QString path)
    : m_db(db), m_path(std::move(path)), m_statements(std::make_unique<StatementCache>())
{
}

Connection::Connection(Connection&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_path(std::move(other.m_path)),
      m_statements(std::move(other.m_statements))
{
}

Connection& Connection::operator=(Connection&& other) noexcept
{
    if (this != &other) {
        close();
        m_db = std::exchange(other.m_db, nullptr);
        m_path = std::move(other.m_path);
        m_statements = std::move(other.m_statements);
    }
    return *this;
}

sqlite3_stmt* Connection::takeStatement(const QString& sql) const
{
    if (!m_db)
        throw DbError(SQLITE_MISUSE, QStringLiteral("The database is closed."));
    if (m_statements) {
        const auto found = m_statements->free.find(sql);
        if (found != m_statements->free.end() && !found->second.empty()) {
            sqlite3_stmt* stmt = found->second.back();
            found->second.pop_back();
            return stmt;
        }
    }
    return detail::prepare(m_db, sql);
}

void Connection::returnStatement(const QString& sql, sqlite3_stmt* stmt) const
{
    if (!stmt)
        return;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (!m_statements || !m_db ||
        (m_statements->free.size() >= StatementCache::kMaxTexts &&
         !m_statements->free.count(sql))) {
        sqlite3_finalize(stmt);
        return;
    }
    std::vector<sqlite3_stmt*>& list = m_statements->free[sql];
    if (list.size() >= 4) {
        sqlite3_finalize(stmt);
        return;
    }
    list.push_back(stmt);
}

Connection::~Connection()
{
    close();
}

void Connection::close()
{
    if (m_statements)
        m_statements->clear();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void Connection::fail() const
{
    detail::throwSqlite(m_db, SQLITE_ERROR);
}

Connection Connection::open(const QString& path, const std::optional<QString>& password)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw DbError(dberr::MissingFile, QStringLiteral("Could not find file '%1'.").arg(path));
    if (info.isDir())
        throw DbError(SQLITE_CANTOPEN,
                      QStringLiteral("'%1' is a folder, not a database file.").arg(path));

    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(path);
    const int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    Connection connection(db, path);
    if (rc != SQLITE_OK)
        detail::throwSqlite(db, rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    detail::registerTextFunctions(db);

    // Reading the schema is what tells a damaged or foreign file from a database.
    bool gated = false;
    {
        Query schema(connection,
                     QStringLiteral("SELECT count(*) FROM sqlite_master "
                                    "WHERE type = 'table' AND name = ?"),
                     {kGateTable});
        schema.next();
        gated = schema.value(0).toInt() > 0;
    }
    if (gated) {
        Query gate(connection, QStringLiteral("SELECT hash FROM zx_gate"));
        const bool hasHash = gate.next();
        const QByteArray hash = hasHash ? gate.value(0).toByteArray() : QByteArray();
        if (hasHash && (!password || !verifyPassword(hash, *password)))
            throw DbError(dberr::WrongPassword, QStringLiteral("Not a valid password."));
    }
    return connection;
}

void createDatabaseFile(const QString& path, const std::optional<QString>& password)
{
    if (QFileInfo::exists(path))
        return;
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        throw DbError(SQLITE_CANTOPEN,
                      QStringLiteral("The folder '%1' does not exist.").arg(info.absolutePath()));

    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(path);
    int rc =
        sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    try {
        Connection connection(db, path);
        if (rc != SQLITE_OK)
            detail::throwSqlite(db, rc);
        Transaction transaction(connection);
        connection.execute(QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId));
        if (password && !password->isEmpty()) {
            connection.execute(QStringLiteral("CREATE TABLE zx_gate (hash TEXT NOT NULL)"));
            connection.execute(QStringLiteral("INSERT INTO zx_gate (hash) VALUES (?)"),
                               {hashPassword(*password)});
        }
        transaction.commit();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

QStringList Connection::tables() const
{
    QStringList names;
    Query query(*this, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                      "ORDER BY rowid"));
    while (query.next()) {
        const QString name = query.value(0).toString();
        if (!name.startsWith(QLatin1String(kEnginePrefix), Qt::CaseInsensitive) &&
            !name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            names << name;
    }
    return names;
}

bool Connection::hasTable(const QString& name) const
{
    return tables().contains(name, Qt::CaseSensitive);
}

void Connection::createTable(const TableDef& table)
{
    Transaction transaction(*this);
    execute(QStringLiteral("CREATE TABLE IF NOT EXISTS zx_column (tbl TEXT NOT NULL, "
                           "col TEXT NOT NULL, nullable INTEGER NOT NULL)"));
    QStringList columns;
    for (const ColumnDef& column : table.columns) {
        QString def = quoteIdentifier(column.name) + QLatin1Char(' ') + declaredType(column);
        if (isTextType(column.type))
            def += QStringLiteral(" COLLATE ") + QLatin1String(detail::kTextCollation);
        columns << def;
    }
    execute(QStringLiteral("CREATE TABLE %1 (%2)")
                .arg(quoteIdentifier(table.name), columns.join(QStringLiteral(", "))));
    for (const ColumnDef& column : table.columns)
        execute(QStringLiteral("INSERT INTO zx_column (tbl, col, nullable) VALUES (?, ?, ?)"),
                {table.name, column.name, column.nullable ? 1 : 0});
    for (const IndexDef& index : table.indexes)
        addIndex(table.name, index);
    transaction.commit();
}

void Connection::addIndex(const QString& table, const IndexDef& index)
{
    Transaction transaction(*this);
    execute(QStringLiteral("CREATE TABLE IF NOT EXISTS zx_index (name TEXT NOT NULL, "
                           "tbl TEXT NOT NULL, physical TEXT NOT NULL, "
                           "primarykey INTEGER NOT NULL, ignorenulls INTEGER NOT NULL)"));
    QStringList columns;
    for (const QString& column : index.columns)
        columns << quoteIdentifier(column) + QStringLiteral(" ASC");
    const bool unique = index.unique || index.primaryKey;
    // Index names belong to their table; the engine's own names are per file, so
    // the stored index carries the table's name too.
    const QString physical = table + QStringLiteral("__") + index.name;
    execute(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                .arg(unique ? QStringLiteral("UNIQUE ") : QString(), quoteIdentifier(physical),
                     quoteIdentifier(table), columns.join(QStringLiteral(", "))));
    execute(QStringLiteral("INSERT INTO zx_index (name, tbl, physical, primarykey, ignorenulls) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {index.name, table, physical, index.primaryKey ? 1 : 0, index.ignoreNulls ? 1 : 0});
    transaction.commit();
}

void Connection::dropTable(const QString& name)
{
    Transaction transaction(*this);
    execute(QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(name)));
    if (scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'zx_column'"))
            .toInt() > 0)
        execute(QStringLiteral("DELETE FROM zx_column WHERE tbl = ? COLLATE BINARY"), {name});
    if (scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'zx_index'"))
            .toInt() > 0)
        execute(QStringLiteral("DELETE FROM zx_index WHERE tbl = ? COLLATE BINARY"), {name});
    transaction.commit();
}

TableDef Connection::tableDef(const QString& name) const
{
    TableDef table;
    table.name = name;
    const bool hasColumnMeta =
        const_cast<Connection*>(this)
            ->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'zx_column'"))
            .toInt() > 0;
    const bool hasIndexMeta =
        const_cast<Connection*>(this)
            ->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'zx_index'"))
            .toInt() > 0;

    Query columns(*this, QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info(?)"),
                  {name});
    while (columns.next()) {
        ColumnDef column =
            columnFromDeclared(columns.value(0).toString(), columns.value(1).toString());
        column.nullable = columns.value(2).toInt() == 0;
        if (hasColumnMeta) {
            Query meta(*this,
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
    Query indexes(*this,
                  QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                 "tbl_name = ? COLLATE BINARY AND sql IS NOT NULL ORDER BY rowid"),
                  {name});
    while (indexes.next()) {
        IndexDef index;
        const QString physical = indexes.value(0).toString();
        if (physical.startsWith(QLatin1String(kEnginePrefix), Qt::CaseInsensitive))
            continue; // the engine's own indexes are not part of the table's definition
        index.name = physical;
        Query list(*this,
                   QStringLiteral("SELECT \"unique\" FROM pragma_index_list(?) WHERE name = ?"),
                   {name, physical});
        if (list.next())
            index.unique = list.value(0).toInt() != 0;
        Query info(*this, QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"),
                   {physical});
        while (info.next())
            index.columns << info.value(0).toString();
        if (hasIndexMeta) {
            Query meta(*this,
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

int Connection::execute(const QString& sql, const QVariantList& params)
{
    sqlite3_stmt* stmt = takeStatement(sql);
    try {
        detail::bindAll(m_db, stmt, params);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        check(m_db, rc);
    } catch (...) {
        returnStatement(sql, stmt);
        throw;
    }
    returnStatement(sql, stmt);
    return sqlite3_changes(m_db);
}

void Connection::executeOnce(const QString& sql)
{
    check(m_db, sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr));
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params)
{
    Query query(*this, sql, params);
    return query.next() ? query.value(0) : QVariant();
}

qint64 Connection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

void Connection::setTriggersEnabled(bool enabled)
{
    int now = 0;
    if (sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, enabled ? 1 : 0, &now) !=
            SQLITE_OK ||
        now != (enabled ? 1 : 0))
        fail();
}

// Query

Query::Query(const Connection& connection, const QString& sql, const QVariantList& params)
    : m_connection(connection), m_sql(sql)
{
    m_stmt = connection.takeStatement(sql);
    try {
        detail::bindAll(connection.handle(), m_stmt, params);
    } catch (...) {
        connection.returnStatement(m_sql, m_stmt);
        throw;
    }
}

Query::~Query()
{
    m_connection.returnStatement(m_sql, m_stmt);
}

bool Query::next()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    check(m_connection.handle(), rc);
    return false;
}

int Query::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Query::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QVariant Query::value(int column) const
{
    return detail::columnValue(m_stmt, column);
}

QVariant Query::value(const QString& column) const
{
    for (int i = 0; i < columnCount(); ++i) {
        if (columnName(i).compare(column, Qt::CaseInsensitive) == 0)
            return value(i);
    }
    throw DbError(dberr::NoSuchField,
                  QStringLiteral("Item cannot be found in the collection: %1").arg(column));
}

// Transaction

Transaction::Transaction(Connection& connection) : m_connection(connection)
{
    static std::atomic<int> counter{0};
    m_name = QStringLiteral("zx_sp%1").arg(++counter);
    m_connection.executeOnce(QStringLiteral("SAVEPOINT ") + m_name);
}

Transaction::~Transaction()
{
    if (m_done || !m_connection.isOpen())
        return;
    try {
        m_connection.executeOnce(QStringLiteral("ROLLBACK TO ") + m_name);
        m_connection.executeOnce(QStringLiteral("RELEASE ") + m_name);
    } catch (...) {
        // A destructor never throws; the connection reports the state on its next use.
    }
}

void Transaction::commit()
{
    m_connection.executeOnce(QStringLiteral("RELEASE ") + m_name);
    m_done = true;
}

} // namespace store
