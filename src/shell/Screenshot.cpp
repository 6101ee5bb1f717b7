#include "shell/Screenshot.h"

#include "core/HandlerGuard.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace shell {

namespace {

// The window the picture is of: the dialog or menu in front, else the newest
// other window shown, else the main window.
QWidget* frontWindow(MainWindow& main)
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    QWidget* front = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != &main && top->isVisible() && !top->isMinimized() &&
            !(top->windowFlags() & Qt::ToolTip) && top->windowType() != Qt::Desktop)
            front = top;
    if (QWidget* active = QApplication::activeWindow(); active && active != &main)
        front = active;
    return front ? front : &main;
}

void finish(const ScreenshotRequest& request, MainWindow& main)
{
    QWidget* target = frontWindow(main);
    const bool saved = target->grab().save(request.file, "PNG");
    if (!saved)
        std::fprintf(stderr, "zestra: could not write %s\n", qPrintable(request.file));
    // The program ends here, from inside whatever dialog is open.
    core::endProcessNow(saved ? 0 : 4);
}

// Starts what the picture is to show; false when the name is unknown.
bool start(MainWindow& main, const QString& name)
{
    if (name.isEmpty())
        return true;
    if (name.startsWith(QLatin1String("recipe:"))) {
        bool ok = false;
        const qint64 id = name.mid(7).toLongLong(&ok);
        if (ok)
            emit main.openRecipe(id);
        return ok;
    }
    QAction* action = main.action(name);
    if (!action)
        return false;
    if (QMenu* menu = action->menu()) {
        // A menu of the menu bar drops down under its title.
        const QRect title = main.menuBar()->actionGeometry(action);
        menu->popup(main.menuBar()->mapToGlobal(title.bottomLeft()));
        return true;
    }
    if (!action->isEnabled())
        return false;
    action->trigger();
    return true;
}

} // namespace

ScreenshotRequest ScreenshotRequest::fromEnvironment()
{
    ScreenshotRequest request;
    request.file = qEnvironmentVariable("ZESTRA_SCREENSHOT");
    request.action = qEnvironmentVariable("ZESTRA_SCREENSHOT_ACTION");
    bool ok = false;
    const int delay = qEnvironmentVariableIntValue("ZESTRA_SCREENSHOT_DELAY", &ok);
    if (ok && delay >= 0)
        request.delayMs = delay;
    return request;
}

void scheduleScreenshot(MainWindow& window, const ScreenshotRequest& request)
{
    // After the main window's first paint; the picture's timer runs inside any
    // dialog the command opens.
    QTimer::singleShot(request.delayMs, &window, [&window, request] {
        QTimer::singleShot(request.delayMs, &window, [&window, request] { finish(request, window); });
        if (!start(window, request.action)) {
            std::fprintf(stderr, "zestra: no enabled menu command %s\n", qPrintable(request.action));
            core::endProcessNow(3);
        }
    });
}

} // namespace shell
