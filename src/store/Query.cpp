/*
 * Runs one prepared statement: the constructor takes it from the connection and binds the
 * parameters, next() steps it, and the destructor gives it back. The connection is held by
 * reference and must outlive the query. Column values may be read only after next() has returned
 * true.
 */
#include "store/Query.h"

#include "store/Connection.h"
#include "store/DbError.h"
#include "store/detail/ConnectionAccess.h"
#include "store/detail/Sqlite.h"

namespace store {

using detail::ConnectionAccess;

Query::Query(const Connection& connection, const QString& sql, const QVariantList& params)
    : m_connection(connection), m_sql(sql)
{
    m_stmt = ConnectionAccess::takeStatement(connection, sql);
    // A throwing constructor gets no destructor call, so the statement has to be handed back here.
    try {
        detail::bindAll(ConnectionAccess::handle(connection), m_stmt, params);
    } catch (...) {
        ConnectionAccess::returnStatement(connection, m_sql, m_stmt);
        throw;
    }
}

Query::~Query()
{
    ConnectionAccess::returnStatement(m_connection, m_sql, m_stmt);
}

bool Query::next()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    detail::check(ConnectionAccess::handle(m_connection), rc);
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
    // With repeated column names the leftmost one wins.
    for (int i = 0; i < columnCount(); ++i) {
        if (columnName(i).compare(column, Qt::CaseInsensitive) == 0)
            return value(i);
    }
    throw DbError(dberr::NoSuchField,
                  QStringLiteral("Item cannot be found in the collection: %1").arg(column));
}

} // namespace store
