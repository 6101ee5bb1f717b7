#pragma once

#include "browser/RecipeBrowser.h"

#include <QColor>
#include <QIdentityProxyModel>
#include <map>

namespace browser {

// How the listing grid looks: the colours, fonts and alignments of the cells
// and the header row, by listing kind (browse or word search). Sits between the
// listing model and the grid.
class ListingLook final : public QIdentityProxyModel
{
    Q_OBJECT

public:
    explicit ListingLook(QObject* parent = nullptr);

    void setKind(ListingKind kind);

    // The grid's background: the colour of cells the listing does not colour.
    QColor background() const;

    // Paints one row's number and title in other colours until the next rebuild
    // (the right-click highlight); an invalid background removes it.
    void setRowColours(int row, const QColor& background, const QColor& text);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    static const QColor kPeach;      // RGB(255, 224, 192)
    static const QColor kMint;       // RGB(192, 255, 192)
    static const QColor kPaleCyan;   // RGB(192, 255, 255)

private:
    struct RowColours
    {
        QColor background;
        QColor text;
    };

    ListingKind m_kind = ListingKind::Browse;
    std::map<int, RowColours> m_rows;
};

} // namespace browser
