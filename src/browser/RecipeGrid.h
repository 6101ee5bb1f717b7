#pragma once

#include <QTableView>

namespace browser {

// The listing grid: whole rows, fixed row height, the blue header row; reports
// the space key, Enter, Delete, double clicks and the right mouse button to the
// main window.
class RecipeGrid final : public QTableView
{
    Q_OBJECT

public:
    // Every row is 19.5 pixels high, shown as 20.
    static constexpr int kRowHeight = 20;

    explicit RecipeGrid(QWidget* parent = nullptr);

    // The current row (0-based); -1 when there is none.
    int currentRow() const;
    // Makes the row current and selects it whole; scrolls it to the top when it
    // is not visible.
    void goToRow(int row);
    // The line on screen of a row: 1 for the top visible row (the header is 0).
    int screenLine(int row) const;

signals:
    void spacePressed(int row);
    void rowDoubleClicked(int row);
    // Enter or Return on the current row: open it, as a double click does.
    void rowActivated(int row);
    // The Delete key: delete the marked recipes.
    void deletePressed();
    // The right button went down over a row; `line` is the row's line on screen.
    void rowRightPressed(int row, int line, const QPoint& globalPos);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace browser
