#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

namespace shell {

// The least width of a window whose title is to show whole: the title in the
// bold type window managers mostly use, and the title bar's buttons.
int titleBarWidth(const QString& title);

// The main window's place at start-up (its inner rectangle, pixels): the
// stored place and size kept inside the available area, title bar included.
// `stored` is false on a first start, when the defaults apply: on a screen with room to spare the window opens at a
// comfortable size in the middle of the screen instead of the small default.
QRect startingPlace(const QRect& place, bool stored, const QRect& available);

// Keeps the program's windows on the screen: every top-level window that is
// about to be shown is placed inside the available area of its screen. A
// window whose own window is hidden (the import windows while the main window
// makes way) opens over that window's place; one that would reach outside the
// screen (a window opened beside a form at the right edge) goes beside the
// window it belongs to, or the main window, or over its top left when neither
// side has room (editor::besideOrOver). A dialog too narrow for its
// title is widened. Installed on the application once.
class ScreenKeeper final : public QObject
{
    Q_OBJECT

public:
    explicit ScreenKeeper(QWidget* mainWindow, QObject* parent = nullptr);

    // Places one window as the keeper does when it is shown.
    void place(QWidget* window) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_main;
};

} // namespace shell
