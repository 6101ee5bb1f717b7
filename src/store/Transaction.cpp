#include "store/Transaction.h"

#include "store/Connection.h"
#include "store/detail/ConnectionAccess.h"

#include <atomic>

namespace store {

using detail::ConnectionAccess;

Transaction::Transaction(Connection& connection) : m_connection(connection)
{
    sqlite3* db = ConnectionAccess::handle(connection);
    // The outermost transaction of a writable file takes the write lock at
    // once, waiting for another program's write to end (up to the busy
    // timeout). A transaction that read first would be refused its write at
    // once, without waiting, when another program wrote meanwhile.
    if (db && sqlite3_get_autocommit(db) != 0 && !connection.isReadOnly()) {
        ConnectionAccess::executeOnce(m_connection, QStringLiteral("BEGIN IMMEDIATE"));
        m_outermost = true;
        return;
    }
    static std::atomic<int> counter{0};
    m_name = QStringLiteral("zx_sp%1").arg(++counter);
    ConnectionAccess::executeOnce(m_connection, QStringLiteral("SAVEPOINT ") + m_name);
}

Transaction::~Transaction()
{
    if (m_done || !m_connection.isOpen())
        return;
    try {
        if (m_outermost) {
            ConnectionAccess::executeOnce(m_connection, QStringLiteral("ROLLBACK"));
        } else {
            ConnectionAccess::executeOnce(m_connection, QStringLiteral("ROLLBACK TO ") + m_name);
            ConnectionAccess::executeOnce(m_connection, QStringLiteral("RELEASE ") + m_name);
        }
    } catch (...) {
        // A destructor never throws; the connection reports the state on its next use.
    }
}

void Transaction::commit()
{
    // A commit that waits for another program's readers past the busy timeout
    // fails; the transaction stays open and the destructor rolls it back.
    ConnectionAccess::executeOnce(m_connection, m_outermost ? QStringLiteral("COMMIT")
                                                            : QStringLiteral("RELEASE ") + m_name);
    m_done = true;
}

} // namespace store
