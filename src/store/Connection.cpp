#include "store/Connection.h"

#include "store/DbError.h"
#include "store/OpenForReading.h"
#include "store/PasswordGate.h"
#include "store/TitleKeys.h"
#include "store/detail/ConnectionAccess.h"
#include "store/detail/SchemaUpgrade.h"
#include "store/detail/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <vector>

namespace store {

using detail::check;

namespace {

// Marks the files this program makes (SQLite's application id field).
constexpr int kApplicationId = 0x5a535452; // "ZSTR"

} // namespace

// Statements ready for reuse, by their text. Small: a handful of texts are run
// over and over in the loops that matter (copies, imports, listings). When it
// is full, the text used longest ago makes room for a new one, so that the
// one-off statements of opening a database (catalog look-ups, title keys) never
// keep a loop's statements out.
struct Connection::StatementCache
{
    static constexpr size_t kMaxTexts = 64;
    struct Entry
    {
        std::vector<sqlite3_stmt*> statements;
        quint64 lastUse = 0;
    };
    std::map<QString, Entry> free;
    quint64 uses = 0;

    void finalize(Entry& entry)
    {
        for (sqlite3_stmt* stmt : entry.statements)
            sqlite3_finalize(stmt);
        entry.statements.clear();
    }

    void evictOldest()
    {
        auto oldest = free.begin();
        for (auto it = free.begin(); it != free.end(); ++it) {
            if (it->second.lastUse < oldest->second.lastUse)
                oldest = it;
        }
        if (oldest != free.end()) {
            finalize(oldest->second);
            free.erase(oldest);
        }
    }

    void clear()
    {
        for (auto& [sql, entry] : free)
            finalize(entry);
        free.clear();
    }
};

Connection::Connection(sqlite3* db, QString path)
    : m_db(db), m_path(std::move(path)), m_statements(std::make_unique<StatementCache>())
{
}

// The source is left without handle and cache, so its destructor has nothing to close.
Connection::Connection(Connection&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_path(std::move(other.m_path)),
      m_statements(std::move(other.m_statements))
{
}

Connection& Connection::operator=(Connection&& other) noexcept
{
    if (this != &other) {
        // Must come first, or the old handle would be overwritten without being closed.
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
        if (found != m_statements->free.end() && !found->second.statements.empty()) {
            found->second.lastUse = ++m_statements->uses;
            sqlite3_stmt* stmt = found->second.statements.back();
            found->second.statements.pop_back();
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
    if (!m_statements || !m_db) {
        sqlite3_finalize(stmt);
        return;
    }
    if (m_statements->free.size() >= StatementCache::kMaxTexts && !m_statements->free.count(sql))
        m_statements->evictOldest();
    StatementCache::Entry& entry = m_statements->free[sql];
    entry.lastUse = ++m_statements->uses;
    if (entry.statements.size() >= 4) {
        sqlite3_finalize(stmt);
        return;
    }
    entry.statements.push_back(stmt);
}

Connection::~Connection()
{
    close();
}

void Connection::close()
{
    // Cached statements go first, because sqlite3_close_v2 keeps the database open until its last
    // statement is finalized. A second call finds nothing left to do.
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

namespace {

// Opens the file with the engine flags `flags`, registers the program's text
// functions and checks the password; no conversion, no keys.
Connection openFile(const QString& path, const std::optional<QString>& password, int flags)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw DbError(dberr::MissingFile, QStringLiteral("Could not find file '%1'.").arg(path));
    if (info.isDir())
        throw DbError(SQLITE_CANTOPEN,
                      QStringLiteral("'%1' is a folder, not a database file.").arg(path));

    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(path);
    const int rc = sqlite3_open_v2(file.constData(), &db, flags, nullptr);
    Connection connection = detail::ConnectionAccess::adopt(db, path);
    if (rc != SQLITE_OK)
        detail::throwSqlite(db, rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    detail::registerTextFunctions(db);

    PasswordGate::check(connection, password);
    return connection;
}

} // namespace

Connection Connection::open(const QString& path, const std::optional<QString>& password)
{
    Connection connection = openFile(path, password, SQLITE_OPEN_READWRITE);
    // A file of the earlier build is converted to SQLite's own collations, and
    // a recipe table gets its title keys (see TitleKeys.h). A file that cannot
    // be converted, or whose keys cannot be written, is not opened: the caller
    // tells the user why instead of the program working on it half prepared.
    // (A file only to be read opens through openForReading, which does neither.)
    bool converted = false;
    try {
        converted = detail::upgradeCollations(connection);
        if (converted)
            prepareTitleKeys(connection);
    } catch (const core::NumberedError& error) {
        throw DbError(error.number(),
                      QStringLiteral("The database '%1' could not be prepared for use (its "
                                     "collations converted and its titles keyed): %2")
                          .arg(path, error.description()),
                      error.kind());
    }
    if (!converted)
        throw DbError(SQLITE_READONLY,
                      QStringLiteral("The database '%1' was made by an earlier version and must "
                                     "be converted before it is used, but it cannot be written "
                                     "(it is read-only). Make the file writable and open it "
                                     "again.")
                          .arg(path));
    return connection;
}

namespace {

// Puts a file back to its last commit when a program was killed while writing
// to it: the journal it left can be played back only by a connection that may
// write, and until then a read-only connection cannot read the file at all.
// True when that was done.
bool rollBackLeftJournal(const QString& path)
{
    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(path);
    bool done = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                sqlite3_db_readonly(db, "main") == 0;
    if (done) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Any read plays the journal back first.
        done = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) ==
               SQLITE_OK;
    }
    sqlite3_close_v2(db);
    return done;
}

} // namespace

Connection openForReading(const QString& path, const std::optional<QString>& password)
{
    try {
        return openFile(path, password, SQLITE_OPEN_READONLY);
    } catch (const DbError& error) {
        if (error.number() != SQLITE_READONLY_ROLLBACK || !rollBackLeftJournal(path))
            throw;
    }
    return openFile(path, password, SQLITE_OPEN_READONLY);
}

void createDatabaseFile(const QString& path, const std::optional<QString>& password)
{
    // An existing file is left as it is and counts as success, whatever its password.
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
        // Lives inside the try, so that the file is closed before the handler removes it; Windows
        // does not normally delete an open file.
        Connection connection = detail::ConnectionAccess::adopt(db, path);
        if (rc != SQLITE_OK)
            detail::throwSqlite(db, rc);
        Transaction transaction(connection);
        connection.execute(QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId));
        if (password)
            PasswordGate::install(connection, *password);
        transaction.commit();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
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

// Bypasses the cache. Unlike execute, it runs several statements separated by semicolons, but
// takes no parameters.
void Connection::executeOnce(const QString& sql)
{
    check(m_db, sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr));
}

// Without a row the result is an invalid QVariant, which toInt() turns into 0.
QVariant Connection::scalar(const QString& sql, const QVariantList& params) const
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
    // SQLite writes the resulting state to now, so a setting that did not take effect is noticed
    // even when the call returns SQLITE_OK.
    if (sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, enabled ? 1 : 0, &now) !=
            SQLITE_OK ||
        now != (enabled ? 1 : 0))
        fail();
}

bool Connection::isReadOnly() const
{
    // A closed connection counts as not read-only.
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

} // namespace store
