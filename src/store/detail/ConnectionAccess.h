#pragma once

// The engine layer's own access to a connection's raw handle and statement
// cache; not part of its interface.

#include "store/Connection.h"

#include <sqlite3.h>

namespace store::detail {

struct ConnectionAccess
{
    static sqlite3* handle(const Connection& connection) { return connection.m_db; }

    // Prepared statements are kept for reuse by their text; taking one that is
    // not in the cache prepares it.
    static sqlite3_stmt* takeStatement(const Connection& connection, const QString& sql)
    {
        return connection.takeStatement(sql);
    }
    static void returnStatement(const Connection& connection, const QString& sql,
                                sqlite3_stmt* stmt)
    {
        connection.returnStatement(sql, stmt);
    }

    // Runs a statement without keeping it for reuse (savepoint statements carry
    // a name of their own each time and would fill the cache).
    static void executeOnce(Connection& connection, const QString& sql)
    {
        connection.executeOnce(sql);
    }

    static Connection adopt(sqlite3* db, const QString& path) { return Connection(db, path); }
};

} // namespace store::detail
