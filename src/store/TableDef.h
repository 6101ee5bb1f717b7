#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace store {

// Column types the catalog creates; they read back exactly as created.
enum class ColumnType
{
    Int16,
    Int32,
    Double,
    Text,
    LongText,
    Binary
};

struct ColumnDef
{
    QString name;
    ColumnType type = ColumnType::Text;
    int size = 0; // declared size of a Text column; 0 = no declared size
    bool nullable = false;

    bool operator==(const ColumnDef&) const = default;
};

// Indexes are always ascending.
struct IndexDef
{
    QString name;
    QStringList columns;
    bool unique = false;
    bool primaryKey = false;
    bool ignoreNulls = false;

    bool operator==(const IndexDef&) const = default;
};

struct TableDef
{
    QString name;
    std::vector<ColumnDef> columns;
    std::vector<IndexDef> indexes;
};

} // namespace store
