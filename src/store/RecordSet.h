#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <vector>

namespace store {

class Connection;

// What a record set shows: rows of one table, an optional condition with bound
// parameters (? placeholders) and an ascending order.
struct Select
{
    QString table;
    QStringList columns; // empty: every column of the table
    QString where;       // condition text; user text only through params
    QVariantList params;
    QString orderBy;     // column list, ascending
};

// A keyset cursor over one table: the keys of every matching row are read when it
// opens (so the count is exact at once) and the rows themselves are fetched a
// block at a time as they are visited. Rows can be changed, added and deleted in
// place; a filter narrows the rows and an empty filter shows them all again.
class RecordSet
{
public:
    RecordSet(Connection& connection, Select select);
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;
    RecordSet(RecordSet&&) noexcept = default;
    ~RecordSet();

    int recordCount() const { return int(m_keys.size()); }
    bool isEof() const { return m_pos >= recordCount(); }
    bool isBof() const { return m_pos < 0 || recordCount() == 0; }
    int position() const; // 1-based row number; 0 when there is no current row

    void moveFirst();
    void moveLast();
    void moveNext();
    void move(int count); // relative to the current row
    void moveTo(int row); // 1-based

    int fieldCount() const { return int(m_columns.size()); }
    QString fieldName(int position) const;
    QVariant field(int position) const;
    QVariant field(const QString& name) const;
    qint64 rowId() const; // key of the current row, for blob access

    // Edits go into a buffer that update() writes; moving to another row writes
    // pending edits first.
    void setField(int position, const QVariant& value);
    void setField(const QString& name, const QVariant& value);
    void addNew();
    void update();
    void deleteCurrent();

    void setFilter(const QString& where, const QVariantList& params = {});
    void setCacheSize(int rows);

private:
    int columnIndex(const QString& name) const;
    void buildKeyset();
    const std::vector<QVariant>& currentRow() const;
    void requireRow() const;
    void leaveRow();

    Connection* m_connection;
    Select m_select;
    QString m_filter;
    QVariantList m_filterParams;
    QStringList m_columns;
    std::vector<qint64> m_keys;
    int m_pos = 0;
    bool m_deletedHere = false;
    int m_cacheSize = 20;
    mutable std::map<qint64, std::vector<QVariant>> m_cache;

    bool m_adding = false;
    std::map<int, QVariant> m_edits;
};

} // namespace store
