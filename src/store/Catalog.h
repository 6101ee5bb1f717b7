#pragma once

#include "store/TableDef.h"

#include <QString>
#include <QStringList>

namespace store {

class Connection;

// The tables of an open database: list, create with columns and indexes, drop,
// and read a table's definition back exactly as it was created.
class Catalog
{
public:
    explicit Catalog(Connection& connection) : m_connection(connection) {}

    QStringList tables() const;               // user tables only, in creation order
    bool hasTable(const QString& name) const; // exact letter case
    void createTable(const TableDef& table);
    void addIndex(const QString& table, const IndexDef& index);
    void dropTable(const QString& name);
    TableDef tableDef(const QString& name) const;

private:
    Connection& m_connection;
};

} // namespace store
