#include "shell/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace shell {

namespace {

// A first start on a large screen: this share of the available area.
constexpr int kComfortablePercent = 70;
// ... but no larger than this; a recipe list wider than this is hard to read.
constexpr QSize kComfortableMost(1280, 900);

// Title bar and borders a window manager adds, until the main window has been
// shown and its own margins are known.
const QMargins kUsualFrame(1, 30, 1, 1);

QRect availableFor(const QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The title bar's buttons and borders beside the title's text.
constexpr int kTitleBarExtra = 160;

} // namespace

int titleBarWidth(const QString& title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarExtra;
}

QRect fitInside(QRect frame, const QRect& available)
{
    if (!available.isValid())
        return frame;
    frame.setWidth(std::min(frame.width(), available.width()));
    frame.setHeight(std::min(frame.height(), available.height()));
    frame.moveLeft(std::clamp(frame.left(), available.left(), available.right() - frame.width() + 1));
    frame.moveTop(std::clamp(frame.top(), available.top(), available.bottom() - frame.height() + 1));
    return frame;
}

QRect besideOrOver(const QSize& size, const QRect& anchor, const QRect& available)
{
    QRect place(QPoint(anchor.right() + 1, anchor.top()), size);
    if (available.contains(place))
        return place;
    place.moveRight(anchor.left() - 1);
    if (available.contains(place))
        return place;
    // Over the window it belongs to, from its top left corner.
    place.moveTopLeft(anchor.topLeft());
    return fitInside(place, available);
}

QRect startingPlace(const QRect& place, bool stored, const QRect& available)
{
    if (!available.isValid())
        return place;
    QRect outer = place.marginsAdded(kUsualFrame);
    if (!stored) {
        // Each side grows to its share of the screen where that is larger.
        const QSize comfortable = (available.size() * kComfortablePercent / 100)
                                      .boundedTo(kComfortableMost)
                                      .expandedTo(outer.size());
        if (comfortable != outer.size()) {
            outer.setSize(comfortable);
            outer.moveCenter(available.center());
        }
    }
    return fitInside(outer, available).marginsRemoved(kUsualFrame);
}

ScreenKeeper::ScreenKeeper(QWidget* mainWindow, QObject* parent)
    : QObject(parent), m_main(mainWindow)
{
}

QMargins ScreenKeeper::frameMargins() const
{
    if (m_main && m_main->isVisible()) {
        const QRect outer = m_main->frameGeometry();
        const QRect inner = m_main->geometry();
        const QMargins margins(inner.left() - outer.left(), inner.top() - outer.top(),
                               outer.right() - inner.right(), outer.bottom() - inner.bottom());
        if (!margins.isNull())
            return margins;
    }
    return kUsualFrame;
}

void ScreenKeeper::place(QWidget* window) const
{
    const QRect available = availableFor(window);
    if (!available.isValid())
        return;
    if (qobject_cast<QDialog*>(window) && window->minimumWidth() != window->maximumWidth()) {
        const int least = std::min(titleBarWidth(window->windowTitle()), available.width());
        if (window->width() < least)
            window->resize(least, window->height());
    }
    // A window shown before knows its frame; one never shown gets the usual one.
    const QMargins margins =
        window->testAttribute(Qt::WA_WState_Created) && window->frameGeometry() != window->geometry()
            ? QMargins(window->geometry().left() - window->frameGeometry().left(),
                       window->geometry().top() - window->frameGeometry().top(),
                       window->frameGeometry().right() - window->geometry().right(),
                       window->frameGeometry().bottom() - window->geometry().bottom())
            : frameMargins();
    const QRect outer = window->geometry().marginsAdded(margins);
    QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    QRect target;
    if (owner && !owner->isVisible()) {
        // Over the place of the window that made way for it.
        target = QRect(QPoint(), outer.size());
        target.moveCenter(owner->geometry().marginsAdded(margins).center());
        target = fitInside(target, available);
    } else if (available.contains(outer)) {
        return;
    } else {
        QWidget* anchor = owner;
        if (!anchor)
            anchor = m_main && m_main->isVisible() && m_main != window ? m_main.data() : nullptr;
        target = anchor ? besideOrOver(outer.size(), anchor->frameGeometry(), available)
                        : fitInside(outer, available);
    }
    const QRect inner = target.marginsRemoved(margins);
    if (inner.size() != window->size())
        window->resize(inner.size());
    // A window's position is that of its frame.
    window->move(target.topLeft());
}

bool ScreenKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        const Qt::WindowType type = widget->windowType();
        if (widget->isWindow() && type != Qt::Popup && type != Qt::ToolTip &&
            type != Qt::Desktop && type != Qt::SplashScreen && widget != m_main)
            place(widget);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace shell
