#pragma once

#include "store/RecordSet.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <map>
#include <optional>

namespace browser {

// The listing grid's model: a keyset record set shown row by row. Only the keys
// of the listed rows are held; the rows themselves are read from the database
// a block at a time as the grid asks for them.
//
// Columns: 0 the selection mark `DL`, 1 `RecipeID`, 2 `Title`, then whatever the
// query adds (the category, or the searched field).
class ListingModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int kMarkColumn = 0;
    static constexpr int kNumberColumn = 1;
    static constexpr int kTitleColumn = 2;

    explicit ListingModel(QObject* parent = nullptr);
    ~ListingModel() override;

    // Shows the rows of `records`; the first header texts are the given ones, a
    // further column is headed by its field name.
    void setRecords(store::RecordSet records, QStringList headers);
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The database row (rowid) listed at `row` (0-based); nothing outside the listing.
    std::optional<qint64> rowKey(int row) const;
    // The keys of every listed row, in listing order.
    QList<qint64> rowKeys() const;
    // The recipe number as the grid shows it; empty outside the listing.
    QString numberText(int row) const;

    // Shows a mark just stored for the row without reading the listing again.
    void showMark(int row, const QString& mark);

private:
    std::optional<store::RecordSet> m_records;
    QStringList m_headers;
    std::map<int, QString> m_marks;
};

} // namespace browser
