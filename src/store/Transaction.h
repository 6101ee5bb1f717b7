#pragma once

#include <QString>

namespace store {

class Connection;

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
