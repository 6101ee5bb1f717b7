#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// Where windows go on the screen: the rules the recipe forms and the shell's
// windows share. Rectangles are outer ones (the window manager's frame
// included) unless a name says otherwise.
namespace editor {

// Room for a usual title bar and border, for a window whose frame is not known
// yet; on the large side, so that a window placed with it lies inside.
inline constexpr QMargins kUsualFrame(4, 30, 4, 4);

// The frame the window manager puts around `window`, as measured once it has
// been shown; before that the frame of `like` (a window of the program shown
// already, whose frame a new window will mostly share), else kUsualFrame.
QMargins frameMargins(const QWidget* window, const QWidget* like = nullptr);

// The available area (without panels and docks) of the screen `window` is on,
// or of the primary screen; empty when there is no screen at all.
QRect availableArea(const QWidget* window);

// `frame` moved, and shrunk where it is larger, so that it lies inside
// `available` (unchanged when `available` is empty).
QRect fitInside(QRect frame, const QRect& available);

// Where a window goes over the window it belongs to when there is no room beside it.
enum class Overlap {
    // Over its top left corner.
    TopLeft,
    // Over its lower right, clear of the row of buttons along its bottom, so
    // that its title and upper part stay in sight.
    LowerRight,
};

// Where a window of outer size `size` goes next to `anchor` (the outer
// rectangle of the window it belongs to): `gap` pixels to its right when the
// screen has room across, else to its left, else over it as `overlap` says;
// always inside `available`, slid up or down where it would reach past it.
QRect besideOrOver(const QSize& size, const QRect& anchor, const QRect& available, int gap = 0,
                   Overlap overlap = Overlap::TopLeft);

// Gives `window` the outer rectangle `outer`, its frame being `margins`.
void setOuterGeometry(QWidget* window, const QRect& outer, const QMargins& margins);

// Moves a window that lies partly outside its screen's available area back
// inside, shrinking it only where it is larger than the area.
void keepOnScreen(QWidget* window);

// Puts `window` (a helper window such as the smart-paste window) beside
// `anchor` by besideOrOver, on the anchor's screen. A window never sized yet
// takes the size its layout asks for.
void placeBeside(QWidget* window, const QWidget* anchor, int gap, Overlap overlap);

} // namespace editor
