#pragma once

#include "store/Catalog.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

// Prefix of the engine's own tables (password gate, catalog attributes, search
// indexes). They never appear in the table list.
inline constexpr char kEnginePrefix[] = "zx_";

// One open database file. Every database of the program is opened through this
// class; failures throw DbError.
//
// Text columns compare without regard to letter case in every script (É equals é)
// with `=`, ordering and LIKE; COLLATE BINARY gives the exact comparison.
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

    // Catalog.
    QStringList tables() const;               // user tables only, in creation order
    bool hasTable(const QString& name) const; // exact letter case
    void createTable(const TableDef& table);
    void addIndex(const QString& table, const IndexDef& index);
    void dropTable(const QString& name);
    TableDef tableDef(const QString& name) const;

    // Plain statements; user text goes in as bound parameters (?) only.
    int execute(const QString& sql, const QVariantList& params = {});
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    qint64 lastInsertRowId() const;

    // Turns the database's triggers on or off for statements of this
    // connection; statements prepared before are prepared again.
    void setTriggersEnabled(bool enabled);

    sqlite3* handle() const { return m_db; }
    [[noreturn]] void fail() const; // throws the connection's last error

    // Prepared statements are kept for reuse by their text; taking one that is
    // not in the cache prepares it.
    sqlite3_stmt* takeStatement(const QString& sql) const;
    void returnStatement(const QString& sql, sqlite3_stmt* stmt) const;

private:
    friend void createDatabaseFile(const QString& path, const std::optional<QString>& password);
    friend class Transaction;

    // Runs a statement without keeping it for reuse (savepoint statements carry
    // a name of their own each time and would fill the cache).
    void executeOnce(const QString& sql);
    Connection(sqlite3* db, QString path);

    struct StatementCache;

    sqlite3* m_db = nullptr;
    QString m_path;
    std::unique_ptr<StatementCache> m_statements;
};

// Creates an empty database file unless a file of that path exists already.
// With a non-empty password the file opens only with that password.
void createDatabaseFile(const QString& path, const std::optional<QString>& password = {});

// A prepared statement on a connection, stepped row by row.
class Query
{
public:
    Query(const Connection& connection, const QString& sql, const QVariantList& params = {});
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    ~Query();

    bool next(); // steps to the next row; false at the end
    int columnCount() const;
    QString columnName(int column) const;
    QVariant value(int column) const;
    QVariant value(const QString& column) const;

private:
    const Connection& m_connection;
    QString m_sql;
    sqlite3_stmt* m_stmt = nullptr;
};

// Runs a block as one transaction: rolled back unless commit() was called.
// Nested guards become savepoints.
class Transaction
{
public:
    explicit Transaction(Connection& connection);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    void commit();

private:
    Connection& m_connection;
    QString m_name;
    bool m_done = false;
};

} // namespace store
