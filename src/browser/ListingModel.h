#pragma once

#include "store/RecordSet.h"

#include <QAbstractTableModel>

#include <memory>
#include <optional>

namespace store {
class Connection;
}

namespace browser {

// The listing grid's model: a keyset record set shown row by row; rows are read
// from the database only as the grid asks for them.
class ListingModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ListingModel(QObject* parent = nullptr);
    ~ListingModel() override;

    // Shows the rows of `select`; the header texts are the given captions.
    void setQuery(store::Connection& connection, store::Select select, QStringList headers);
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    store::RecordSet* recordSet() { return m_records ? &*m_records : nullptr; }

private:
    std::optional<store::RecordSet> m_records;
    QStringList m_headers;
};

} // namespace browser
