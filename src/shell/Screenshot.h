#pragma once

#include <QString>

namespace shell {

class MainWindow;

// A picture of one window for the user's manual, taken by the program itself:
// after the start it runs a menu command by its name (or opens a recipe, or
// drops a menu down), waits, saves the window that is then in front as a PNG
// and ends. scripts/screenshots sets it through the environment:
//   ZESTRA_SCREENSHOT         the PNG file to write (nothing happens without it)
//   ZESTRA_SCREENSHOT_ACTION  a command name of the menu table (mnuToolsOptions),
//                             the name of a menu (mnuFile: dropped down),
//                             recipe:ID (the recipe's detail form), or empty for
//                             the main window; then any number of >BUTTON, the
//                             object names of buttons to press in the window in
//                             front (recipe:5>Nutrition)
//   ZESTRA_SCREENSHOT_DELAY   milliseconds to wait before the picture (800)
struct ScreenshotRequest
{
    QString file;
    QString action;
    int delayMs = 800;

    static ScreenshotRequest fromEnvironment();
    bool wanted() const { return !file.isEmpty(); }
};

// Exit codes of a screenshot run: 0 saved, 3 a command or button is unknown
// or disabled, 4 the file could not be written.
void scheduleScreenshot(MainWindow& window, const ScreenshotRequest& request);

} // namespace shell
