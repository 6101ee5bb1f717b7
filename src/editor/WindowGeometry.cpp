/*
 * Works out where windows go on the screen in outer rectangles and puts them there. Both functions
 * that place a whole window add the frame margins to its inner size, have the rectangle fitted by
 * fitInside, and let setOuterGeometry take the same margins off again. An invalid available area
 * sets no limit.
 */
#include "editor/WindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace editor {

namespace {

// The frame around a window once the window manager has put one there.
std::optional<QMargins> measuredFrame(const QWidget* window)
{
    // Before the native window exists there is no frame to measure.
    if (!window || !window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    // Equal rectangles mean that no frame is known, so the caller goes on to its next source
    // instead of taking zero margins.
    if (outer == inner)
        return std::nullopt;
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

// What LowerRight keeps clear along the bottom of the window it covers.
constexpr int kBottomButtonRow = 48;

} // namespace

QMargins frameMargins(const QWidget* window, const QWidget* like)
{
    if (const auto own = measuredFrame(window))
        return *own;
    if (const auto shared = measuredFrame(like))
        return *shared;
    return kUsualFrame;
}

QRect availableArea(const QWidget* window)
{
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect fitInside(QRect frame, const QRect& available)
{
    if (!available.isValid())
        return frame;
    // Shrinking comes first: std::clamp needs a lower bound that is not above the upper one, which
    // holds only once the frame is no larger than the area.
    frame.setWidth(std::min(frame.width(), available.width()));
    frame.setHeight(std::min(frame.height(), available.height()));
    // right() is the last column inside, hence the + 1: in columns 0 to 1919 a frame 1000 wide
    // starts at 920 at the latest.
    frame.moveLeft(std::clamp(frame.left(), available.left(), available.right() - frame.width() + 1));
    frame.moveTop(std::clamp(frame.top(), available.top(), available.bottom() - frame.height() + 1));
    return frame;
}

QRect besideOrOver(const QSize& size, const QRect& anchor, const QRect& available, int gap,
                   Overlap overlap)
{
    // Beside an anchor over columns 100 to 899 with a gap of 10, the window starts at column 910,
    // or ends at column 89 on the left side.
    QRect place(QPoint(anchor.right() + 1 + gap, anchor.top()), size);
    if (available.isValid() && place.right() > available.right()) {
        place.moveRight(anchor.left() - 1 - gap);
        if (place.left() < available.left()) {
            if (overlap == Overlap::TopLeft)
                place.moveTopLeft(anchor.topLeft());
            else
                place.moveBottomRight(anchor.bottomRight() - QPoint(0, kBottomButtonRow));
        }
    }
    return fitInside(place, available);
}

void setOuterGeometry(QWidget* window, const QRect& outer, const QMargins& margins)
{
    const QSize inner = outer.marginsRemoved(margins).size();
    if (inner != window->size())
        window->resize(inner);
    // A window's position is that of its frame.
    window->move(outer.topLeft());
}

void keepOnScreen(QWidget* window)
{
    const QMargins margins = frameMargins(window);
    const QRect outer = window->geometry().marginsAdded(margins);
    const QRect kept = fitInside(outer, availableArea(window));
    if (kept != outer)
        setOuterGeometry(window, kept, margins);
}

void placeBeside(QWidget* window, const QWidget* anchor, int gap, Overlap overlap)
{
    const QMargins margins = frameMargins(window, anchor);
    // Once a size has been set, by resize() for instance, it is kept; the size hint serves only
    // before that.
    const QSize size = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
    const QSize outer = QRect(QPoint(), size).marginsAdded(margins).size();
    setOuterGeometry(window,
                     besideOrOver(outer, anchor->frameGeometry(), availableArea(anchor), gap, overlap),
                     margins);
}

} // namespace editor
