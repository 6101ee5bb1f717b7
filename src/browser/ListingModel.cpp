#include "browser/ListingModel.h"

#include "store/Connection.h"

namespace browser {

ListingModel::ListingModel(QObject* parent) : QAbstractTableModel(parent) {}

ListingModel::~ListingModel() = default;

void ListingModel::setQuery(store::Connection& connection, store::Select select,
                            QStringList headers)
{
    beginResetModel();
    m_records.reset();
    m_records.emplace(connection, std::move(select));
    m_records->setCacheSize(40);
    m_headers = std::move(headers);
    endResetModel();
}

void ListingModel::clear()
{
    beginResetModel();
    m_records.reset();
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
    auto& records = const_cast<store::RecordSet&>(*m_records);
    records.moveTo(index.row() + 1);
    return records.field(index.column());
}

QVariant ListingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    if (section < m_headers.size())
        return m_headers[section];
    return m_records ? QVariant(m_records->fieldName(section)) : QVariant();
}

} // namespace browser
