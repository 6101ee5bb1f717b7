#pragma once

#include <QString>
#include <QVariant>

struct sqlite3_stmt;

namespace store {

class Connection;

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

} // namespace store
