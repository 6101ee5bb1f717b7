/*
 * Builds a dialog with a column of buttons beside a read-only grid and fills the grid from the
 * database file on demand. The constructor lays out the widgets, fixes the grid's least width for
 * the widest table and ends by showing the first one; a button click goes through the same
 * showTable with its index. Both methods walk conversionTables(), so an index means the same table
 * in the buttons and in the lookup. No rows are kept between showings: each call reads the table
 * again and replaces the content of the one shared model.
 */
#include "tools/ConversionWindow.h"

#include "core/Twips.h"
#include "tools/ConversionTables.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace tools {

namespace {

const QString kCaption = QStringLiteral("Saporia Conversion Tables");
const QString kHeading = QStringLiteral("Cooking Measures and Conversions");

} // namespace

ConversionWindow::ConversionWindow(QString databasePath, QWidget* parent)
    : QDialog(parent), m_databasePath(std::move(databasePath))
{
    setObjectName(QStringLiteral("frmConversion"));
    setWindowTitle(kCaption);

    auto* heading = new QLabel(kHeading, this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    QFont big = heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    heading->setFont(big);
    heading->setAlignment(Qt::AlignCenter);

    auto* buttons = new QVBoxLayout;
    int widest = 0;
    const std::vector<ConversionTableInfo>& tables = conversionTables();
    for (int index = 0; index < int(tables.size()); ++index) {
        auto* button = new QPushButton(tables[index].button, this);
        button->setObjectName(QStringLiteral("cmd") + tables[index].word);
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
        // one of them.
        button->setAutoDefault(false);
        // The index is captured by value because the loop variable is gone when a click arrives.
        connect(button, &QPushButton::clicked, this, [this, index] { showTable(index); });
        buttons->addWidget(button);
        // Each column is converted before it is added, just as showTable sets it. Converting the
        // sum of the twips instead could differ by some pixels if the conversion rounds.
        int width = 0;
        for (const int twips : tables[index].widthsTwips)
            width += core::twipsToPixels(twips);
        widest = std::max(widest, width);
    }
    buttons->addStretch();

    m_model = new QStandardItemModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdOutput"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    // Fixed stops the user from dragging columns, while setColumnWidth still works from code, so
    // the widths stay those the minimum size was reckoned from.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // As wide as the widest table's columns, the vertical scroll bar and the
    // frame: no empty strip beside the last column.
    m_grid->setMinimumSize(widest + m_grid->verticalScrollBar()->sizeHint().width() +
                               2 * m_grid->frameWidth(),
                           360);

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* middle = new QHBoxLayout;
    middle->addLayout(buttons);
    middle->addWidget(m_grid, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    // Comes last because it fills m_model and sizes the columns of m_grid.
    showTable(0);
}

void ConversionWindow::showTable(int index)
{
    const std::vector<ConversionTableInfo>& tables = conversionTables();
    if (index < 0 || index >= int(tables.size()))
        return;
    const ConversionTableInfo& info = tables[index];
    const TableRows content = readConversionTable(m_databasePath, info.table());
    // clear() drops the headers and columns along with the rows, so both are set up again after
    // it. The column count comes from the width list, not from what was read, so the columns exist
    // even when the read gave nothing.
    m_model->clear();
    m_model->setColumnCount(int(info.widthsTwips.size()));
    m_model->setHorizontalHeaderLabels(content.columns);
    for (const QStringList& row : content.rows) {
        QList<QStandardItem*> items;
        for (const QString& field : row)
            items << new QStandardItem(field);
        // The model takes ownership of the items and deletes them at the next clear().
        m_model->appendRow(items);
    }
    // Must follow the column setup: the header ignores a width for a column it does not have.
    for (int column = 0; column < int(info.widthsTwips.size()); ++column)
        m_grid->setColumnWidth(column, core::twipsToPixels(info.widthsTwips[column]));
}

} // namespace tools
