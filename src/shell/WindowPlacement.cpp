#include "shell/WindowPlacement.h"

#include "editor/WindowGeometry.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace shell {

namespace {

// A first start on a large screen: this share of the available area.
constexpr int kComfortablePercent = 70;
// ... but no larger than this; a recipe list wider than this is hard to read.
constexpr QSize kComfortableMost(1280, 900);

// The title bar's buttons and borders beside the title's text.
constexpr int kTitleBarExtra = 160;

} // namespace

int titleBarWidth(const QString& title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarExtra;
}

QRect startingPlace(const QRect& place, bool stored, const QRect& available)
{
    if (!available.isValid())
        return place;
    QRect outer = place.marginsAdded(editor::kUsualFrame);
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
    return editor::fitInside(outer, available).marginsRemoved(editor::kUsualFrame);
}

ScreenKeeper::ScreenKeeper(QWidget* mainWindow, QObject* parent)
    : QObject(parent), m_main(mainWindow)
{
}

void ScreenKeeper::place(QWidget* window) const
{
    const QRect available = editor::availableArea(window);
    if (!available.isValid())
        return;
    if (qobject_cast<QDialog*>(window) && window->minimumWidth() != window->maximumWidth()) {
        const int least = std::min(titleBarWidth(window->windowTitle()), available.width());
        if (window->width() < least)
            window->resize(least, window->height());
    }
    // A window shown before knows its frame; one never shown most likely gets
    // the main window's.
    const QMargins margins = editor::frameMargins(window, m_main);
    const QRect outer = window->geometry().marginsAdded(margins);
    QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    QRect target;
    if (owner && !owner->isVisible()) {
        // Over the place of the window that made way for it.
        target = QRect(QPoint(), outer.size());
        target.moveCenter(owner->geometry().marginsAdded(margins).center());
        target = editor::fitInside(target, available);
    } else if (available.contains(outer)) {
        return;
    } else {
        QWidget* anchor = owner;
        if (!anchor)
            anchor = m_main && m_main->isVisible() && m_main != window ? m_main.data() : nullptr;
        target = anchor ? editor::besideOrOver(outer.size(), anchor->frameGeometry(), available)
                        : editor::fitInside(outer, available);
    }
    editor::setOuterGeometry(window, target, margins);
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
