/*
 * Serves a grid from one record set by moving its cursor to a row and then reading there. Cell
 * reads and key lookups share that cursor, so each positions it anew and none may rely on where an
 * earlier call left it. Marks changed after loading sit in a separate map that is consulted before
 * the record set and emptied when the records are replaced or cleared.
 */
#include "browser/ListingModel.h"

#include "store/DbError.h"

namespace browser {

namespace {

// Rows read ahead per visit of the database: a screenful and a half.
constexpr int kFetchRows = 40;

} // namespace

ListingModel::ListingModel(QObject* parent) : QAbstractTableModel(parent) {}

ListingModel::~ListingModel() = default;

void ListingModel::setRecords(store::RecordSet records, QStringList headers)
{
    beginResetModel();
    // The old record set is destroyed before the new one moves in, and views have already been
    // told that a reset is under way.
    m_records.reset();
    m_records.emplace(std::move(records));
    m_records->setCacheSize(kFetchRows);
    m_headers = std::move(headers);
    m_marks.clear();
    endResetModel();
}

void ListingModel::clear()
{
    beginResetModel();
    // The header texts can stay, since headerData() returns nothing without records.
    m_records.reset();
    m_marks.clear();
    endResetModel();
}

int ListingModel::rowCount(const QModelIndex& parent) const
{
    return (parent.isValid() || !m_records) ? 0 : m_records->recordCount();
}

int ListingModel::columnCount(const QModelIndex& parent) const
{
    return (parent.isValid() || !m_records) ? 0 : m_records->fieldCount();
}

QVariant ListingModel::data(const QModelIndex& index, int role) const
{
    if (!m_records || !index.isValid() || role != Qt::DisplayRole)
        return {};
    if (index.column() == kMarkColumn) {
        const auto shown = m_marks.find(index.row());
        if (shown != m_marks.end())
            return shown->second;
    }
    try {
        // Moving the cursor modifies the record set, hence the cast in a const method. Model rows
        // count from 0 and records from 1, so row 0 reads record 1.
        auto& records = const_cast<store::RecordSet&>(*m_records);
        records.moveTo(index.row() + 1);
        return records.field(index.column());
    } catch (const store::DbError&) {
        // A row another program removed meanwhile shows empty until the next rebuild.
        return {};
    }
}

QVariant ListingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !m_records)
        return {};
    // With three texts given, section 3 is the first to use its field name.
    if (section < m_headers.size())
        return m_headers[section];
    return section < m_records->fieldCount() ? QVariant(m_records->fieldName(section)) : QVariant();
}

std::optional<qint64> ListingModel::rowKey(int row) const
{
    if (!m_records || row < 0 || row >= m_records->recordCount())
        return std::nullopt;
    auto& records = const_cast<store::RecordSet&>(*m_records);
    // Unlike in data(), a DbError thrown here reaches the caller.
    records.moveTo(row + 1);
    return records.rowId();
}

QList<qint64> ListingModel::rowKeys() const
{
    QList<qint64> keys;
    if (!m_records)
        return keys;
    auto& records = const_cast<store::RecordSet&>(*m_records);
    keys.reserve(records.recordCount());
    for (int row = 1; row <= records.recordCount(); ++row) {
        records.moveTo(row);
        keys << records.rowId();
    }
    return keys;
}

QString ListingModel::numberText(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return data(index(row, kNumberColumn)).toString();
}

void ListingModel::showMark(int row, const QString& mark)
{
    if (row < 0 || row >= rowCount())
        return;
    // The loaded records are not touched; data() prefers this entry until the next setRecords() or
    // clear().
    m_marks[row] = mark;
    const QModelIndex cell = index(row, kMarkColumn);
    emit dataChanged(cell, cell, {Qt::DisplayRole});
}

} // namespace browser
