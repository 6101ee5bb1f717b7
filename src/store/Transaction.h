#pragma once

#include <QString>

namespace store {

class Connection;

// Runs a block as one transaction: rolled back unless commit() was called.
// Nested guards become savepoints. The outermost one of a writable file is a
// write transaction from its start (BEGIN IMMEDIATE): when another program is
// writing, it waits up to the connection's busy timeout and then throws a
// DbError that isBusy(), before anything was written.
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
    bool m_outermost = false;
    bool m_done = false;
};

} // namespace store
