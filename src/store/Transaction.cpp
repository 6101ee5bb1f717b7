/*
 * Guards a block with a savepoint of its own name, so that guards can nest. With no transaction
 * open, SQLite starts one at the savepoint, and releasing it commits.
 */
#include "store/Transaction.h"

#include "store/Connection.h"
#include "store/detail/ConnectionAccess.h"

#include <atomic>

namespace store {

using detail::ConnectionAccess;

Transaction::Transaction(Connection& connection) : m_connection(connection)
{
    static std::atomic<int> counter{0};
    m_name = QStringLiteral("zx_sp%1").arg(++counter);
    ConnectionAccess::executeOnce(m_connection, QStringLiteral("SAVEPOINT ") + m_name);
}

Transaction::~Transaction()
{
    if (m_done || !m_connection.isOpen())
        return;
    try {
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE must follow to
        // end it.
        ConnectionAccess::executeOnce(m_connection, QStringLiteral("ROLLBACK TO ") + m_name);
        ConnectionAccess::executeOnce(m_connection, QStringLiteral("RELEASE ") + m_name);
    } catch (...) {
        // A destructor never throws; the connection reports the state on its next use.
    }
}

void Transaction::commit()
{
    ConnectionAccess::executeOnce(m_connection, QStringLiteral("RELEASE ") + m_name);
    // Set only once RELEASE has succeeded; if it throws, the destructor still rolls back.
    m_done = true;
}

} // namespace store
