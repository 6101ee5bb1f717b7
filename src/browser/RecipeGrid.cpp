/*
 * Sets up a table view that selects one whole row at a time, and turns keys and mouse buttons into
 * signals that carry row numbers. Events it does not claim go on to QTableView. The signals rely
 * on the current index, so a right press makes its row current before it reports it.
 */
#include "browser/RecipeGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace browser {

RecipeGrid::RecipeGrid(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab then moves the focus on to the next widget instead of from cell to cell.
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setFixedHeight(kRowHeight);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: #0000ff; color: white; "
                       "border: 1px solid #6060ff; padding: 0px 3px; }"));
    setFrameShadow(QFrame::Sunken);
}

int RecipeGrid::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void RecipeGrid::goToRow(int row)
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    const QModelIndex cell = model()->index(row, 1);
    const QRect shown = visualRect(cell);
    // Both left corners of the cell must lie in the viewport, so a row cut off at the bottom is
    // scrolled as well: one that starts at y 190 in a viewport 200 pixels high moves to the top.
    if (!viewport()->rect().contains(shown.topLeft()) ||
        !viewport()->rect().contains(shown.bottomLeft()))
        scrollTo(cell, QAbstractItemView::PositionAtTop);
    setCurrentIndex(cell);
    selectRow(row);
}

int RecipeGrid::screenLine(int row) const
{
    return row - rowAt(0) + 1;
}

void RecipeGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->text() == QLatin1String(" ")) {
        event->accept();
        // Sent even without a current row, so receivers must expect -1; Enter below is reported
        // only for a real row.
        emit spacePressed(currentRow());
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        if (currentRow() >= 0)
            emit rowActivated(currentRow());
        return;
    }
    // Delete together with a modifier falls through to the base class.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        event->accept();
        emit deletePressed();
        return;
    }
    QTableView::keyPressEvent(event);
}

void RecipeGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit rowDoubleClicked(currentRow());
}

void RecipeGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        QTableView::mousePressEvent(event);
        return;
    }
    event->accept();
    // Below the last row rowAt gives -1, and the press is then swallowed without a signal.
    const int row = rowAt(event->position().toPoint().y());
    if (row < 0)
        return;
    setCurrentIndex(model()->index(row, 1));
    emit rowRightPressed(row, screenLine(row), event->globalPosition().toPoint());
}

} // namespace browser
