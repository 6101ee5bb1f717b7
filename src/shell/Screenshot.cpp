#include "shell/Screenshot.h"

#include "core/HandlerGuard.h"
#include "shell/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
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

// A dropped-down menu is shown over the main window, as the user sees it.
QPixmap picture(MainWindow& main)
{
    QWidget* target = frontWindow(main);
    auto* menu = qobject_cast<QMenu*>(target);
    if (!menu || !main.isVisible())
        return target->grab();
    QPixmap shot = main.grab();
    QPainter painter(&shot);
    painter.drawPixmap(main.mapFromGlobal(menu->mapToGlobal(QPoint(0, 0))), menu->grab());
    return shot;
}

void finish(const ScreenshotRequest& request, MainWindow& main)
{
    const bool saved = picture(main).save(request.file, "PNG");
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

// Presses the enabled button of that object name in the window in front.
bool press(MainWindow& main, const QString& name)
{
    auto* button = frontWindow(main)->findChild<QAbstractButton*>(name);
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    button->click();
    return true;
}

[[noreturn]] void fail(const QString& step)
{
    std::fprintf(stderr, "zestra: no enabled menu command or button %s\n", qPrintable(step));
    core::endProcessNow(3);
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
    const QStringList steps = request.action.split(QLatin1Char('>'));
    QTimer::singleShot(request.delayMs, &window, [&window, request, steps] {
        // Each button step, then the picture, one delay after the other: the
        // timers run inside whatever dialog the step before opened.
        for (qsizetype i = 1; i <= steps.size(); ++i)
            QTimer::singleShot(request.delayMs * int(i), &window, [&window, request, steps, i] {
                if (i == steps.size())
                    finish(request, window);
                else if (!press(window, steps[i]))
                    fail(steps[i]);
            });
        if (!start(window, steps.first()))
            fail(steps.first());
    });
}

} // namespace shell
