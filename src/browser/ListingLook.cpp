/*
 * Answers the grid's requests for colours, fonts and alignment itself and passes the remaining
 * roles on to the source model, so the listing data carries no styling. The listing kind decides
 * the background beyond the title column and the look of the title header, while a map keyed by
 * row number holds temporary colours for single rows. Changing either emits change signals, which
 * make attached views ask again.
 */
#include "browser/ListingLook.h"

#include "browser/ListingModel.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

namespace browser {

const QColor ListingLook::kPeach = QColor(255, 224, 192);
const QColor ListingLook::kMint = QColor(192, 255, 192);
const QColor ListingLook::kPaleCyan = QColor(192, 255, 255);

ListingLook::ListingLook(QObject* parent) : QIdentityProxyModel(parent)
{
    // The keys are row numbers, which may stand for other recipes after a reset. Being connected
    // in the constructor, this slot runs before those of views attached later, so they repaint
    // without stale highlights.
    connect(this, &QAbstractItemModel::modelReset, this, [this] { m_rows.clear(); });
}

void ListingLook::setKind(ListingKind kind)
{
    m_kind = kind;
    // An empty listing has no last cell: the corner would be asked for at row -1.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

QColor ListingLook::background() const
{
    return m_kind == ListingKind::Search ? kPaleCyan : kPeach;
}

void ListingLook::setRowColours(int row, const QColor& background, const QColor& text)
{
    if (background.isValid())
        m_rows[row] = {background, text};
    else
        m_rows.erase(row);
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

QVariant ListingLook::data(const QModelIndex& index, int role) const
{
    const int column = index.column();
    switch (role) {
    case Qt::BackgroundRole: {
        if (column == ListingModel::kMarkColumn)
            return QApplication::palette().color(QPalette::Button); // the menu bar's colour
        if (column > ListingModel::kTitleColumn)
            return background();
        // A highlighted row wins over the stripes. Otherwise row 0 counts as 1 and is peach, row 1
        // counts as 2 and is mint.
        const auto special = m_rows.find(index.row());
        if (special != m_rows.end())
            return special->second.background;
        // Grid rows count from 1: odd rows peach, even rows mint.
        return (index.row() + 1) % 2 == 1 ? kPeach : kMint;
    }
    case Qt::ForegroundRole: {
        const auto special = m_rows.find(index.row());
        // Limited to the number and title columns, matching the highlighted background; other
        // cells keep the normal text colour.
        if (special != m_rows.end() && column != ListingModel::kMarkColumn &&
            column <= ListingModel::kTitleColumn)
            return special->second.text;
        return QApplication::palette().color(QPalette::WindowText);
    }
    case Qt::TextAlignmentRole:
        if (column == ListingModel::kMarkColumn)
            return int(Qt::AlignCenter);
        if (column == ListingModel::kNumberColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

QVariant ListingLook::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QIdentityProxyModel::headerData(section, orientation, role);
    const bool styled = section <= ListingModel::kTitleColumn;
    switch (role) {
    case Qt::FontRole: {
        // An empty value leaves the font of the added columns to the view.
        if (!styled)
            return {};
        QFont font = QApplication::font();
        font.setBold(true);
        if (section == ListingModel::kTitleColumn && m_kind == ListingKind::Browse)
            font.setPointSize(10);
        return font;
    }
    case Qt::TextAlignmentRole:
        if (section == ListingModel::kNumberColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (section == ListingModel::kTitleColumn && m_kind == ListingKind::Browse)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int(Qt::AlignCenter);
    default:
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
}

} // namespace browser
