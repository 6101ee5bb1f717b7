#pragma once

#include "store/Query.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

namespace detail {
struct ConnectionAccess;
}

// Prefix of the engine's own tables, indexes and columns (password gate,
// catalog attributes, search indexes, title keys). They never appear in the
// table list or a table's definition.
inline constexpr char kEnginePrefix[] = "zx_";

// The program's collation that ignores letter case in every script, for
// statements that compare or order text by it; files never name it.
inline constexpr char kUnicodeCollation[] = "UNICASE";

// How long a statement waits for another program's lock on the file before it
// fails with a DbError that isBusy(). Readers wait only while another program
// commits (the rollback journal keeps the files plain SQLite files that any tool,
// and a plain file copy, reads whole); writers wait for the other's write.
inline constexpr int kBusyTimeoutMs = 3000;

// One open database file. Every database of the program is opened through this
// class; failures throw DbError. The table list and table definitions are the
// Catalog's; the password check is the PasswordGate's.
//
// Text columns compare without regard to ASCII letter case with `=` and
// ordering (SQLite's own NOCASE, so that every SQLite tool reads the files the
// same way); LIKE ignores letter case in every script (É matches é), and
// COLLATE UNICASE gives that comparison for `=` and ordering where a statement
// asks for it. COLLATE BINARY gives the exact comparison.
class Connection
{
public:
    // Opens an existing database. A file made with a password opens only with it;
    // a file without one accepts any password or none. A missing file throws
    // DbError with dberr::MissingFile.
    static Connection open(const QString& path, const std::optional<QString>& password = {});

    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    bool isOpen() const { return m_db != nullptr; }
    void close();
    const QString& path() const { return m_path; }
    bool isReadOnly() const;

    // Plain statements; user text goes in as bound parameters (?) only.
    int execute(const QString& sql, const QVariantList& params = {});
    int execute(const Statement& statement) { return execute(statement.sql, statement.params); }
    QVariant scalar(const QString& sql, const QVariantList& params = {}) const;
    qint64 lastInsertRowId() const;

    // Turns the database's triggers on or off for statements of this
    // connection; statements prepared before are prepared again.
    void setTriggersEnabled(bool enabled);

private:
    friend struct detail::ConnectionAccess;

    Connection(sqlite3* db, QString path);
    [[noreturn]] void fail() const; // throws the connection's last error
    sqlite3_stmt* takeStatement(const QString& sql) const;
    void returnStatement(const QString& sql, sqlite3_stmt* stmt) const;
    void executeOnce(const QString& sql);

    struct StatementCache;

    sqlite3* m_db = nullptr;
    QString m_path;
    std::unique_ptr<StatementCache> m_statements;
};

// Creates an empty database file unless a file of that path exists already.
// With a non-empty password the file opens only with that password.
void createDatabaseFile(const QString& path, const std::optional<QString>& password = {});

} // namespace store
