#include "Installer.h"
#include "core/ErrorReport.h"
#include "core/HandlerGuard.h"
#include "core/ProgramFiles.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "shell/MainWindow.h"
#include "shell/ProgramHost.h"
#include "shell/QtPrompter.h"
#include "shell/Screenshot.h"
#include "shell/Startup.h"
#include "store/DbError.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {

// `zestra --help`: also the source of the program's manual page.
void printUsage()
{
    std::printf(
        "Usage: zestra [FILE...]\n"
        "\n"
        "Saporia Zestra Companion, a recipe manager: browse, search, edit, print and mail\n"
        "recipes, import Meal-Master, MasterCook and web-page recipes, keep a shopping list\n"
        "and analyse nutrition. zestra-cli runs the same operations without a window.\n"
        "\n"
        "Each FILE is opened after the start: a Meal-Master (.mmf, .mm) or MasterCook (.mxp)\n"
        "file, or a saved web page (.html), is offered for import into the current recipe\n"
        "database; a recipe database (.mdb) is opened as the current one.\n"
        "\n"
        "Options:\n"
        "  -h, --help     show this help and end\n"
        "  --version      show the version and end\n"
        "\n"
        "Files:\n"
        "  $XDG_CONFIG_HOME/Saporia Zestra v5/Saporia Zestra v5.ini   the settings\n"
        "  $XDG_DATA_HOME/saporia-zestra/                              the install folder:\n"
        "      Recipes.mdb, MyRecipes.mdb, pictures.mdb, nutrition.mdb and the lists\n"
        "The first start creates the install folder from the program's data.\n"
        "\n"
        "The user's manual: companion.html in the program's data folder (Help > Display Help)\n");
    const QString manual = core::programDataFolder();
    if (!manual.isEmpty())
        std::printf("  %s\n", qPrintable(QDir(manual).filePath(QStringLiteral("companion.html"))));
}

// The first start, or a start after the install folder was removed: the
// installer step fills it from the program's own files. False when it failed
// (the user was told).
bool installWhenMissing(core::Settings& settings, core::Prompter& prompter)
{
    const QString folder = settings.value(core::keys::Install);
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return true;
    app::InstallOptions options = app::programInstallOptions();
    if (options.dataFolder.isEmpty())
        return true; // nothing to install from: the start ends as without an install folder
    options.installFolder = folder;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        app::install(options, settings);
        QApplication::restoreOverrideCursor();
        return true;
    } catch (const std::exception& error) {
        QApplication::restoreOverrideCursor();
        prompter.inform(QStringLiteral("The install folder could not be created: ") +
                            QString::fromUtf8(error.what()),
                        {}, core::Icon::Critical);
        return false;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            // No window: the help needs only the program's folder.
            const QCoreApplication application(argc, argv);
            printUsage();
            return 0;
        }
        if (!std::strcmp(argv[i], "--version")) {
            std::printf("zestra %s\n", ZESTRA_VERSION);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(core::kSettingsName);
    QApplication::setApplicationVersion(QStringLiteral(ZESTRA_VERSION));
    // The desktop entry: the window's icon and the task bar's grouping.
    QGuiApplication::setDesktopFileName(QStringLiteral("saporia-zestra"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("saporia-zestra")));
    // No display name: the platform would add it to every window title, which
    // names the program already.

    core::Settings settings;
    shell::QtPrompter prompter;
    // After the error report the program ends at once: what was reported done is
    // committed, the settings are written out, and no handler is returned into.
    core::HandlerGuard guard(prompter, [&settings](int exitCode) {
        settings.sync();
        core::endProcessNow(exitCode);
    });
    if (!installWhenMissing(settings, prompter))
        return 1;
    shell::ProgramHost host(settings, prompter, guard);
    shell::Startup startup(settings, prompter, host);
    try {
        if (startup.run() == shell::Startup::Outcome::Exit)
            return 0;
        host.createForms(startup.database(), startup.state(),
                         startup.pictures() ? &*startup.pictures() : nullptr);
        shell::MainWindow* main = host.mainWindow();
        QObject::connect(main, &shell::MainWindow::closed, &app, [&] {
            // Shutdown: the current database and the pictures connection close, the
            // program ends and every other window with it.
            startup.database().close();
            startup.pictures().reset();
            QApplication::closeAllWindows();
            QApplication::quit();
        });
        // The files the program was started with (a double-click in the file manager).
        QStringList files;
        for (const QString& argument : QCoreApplication::arguments().mid(1))
            if (!argument.startsWith(QLatin1Char('-')))
                files << argument;
        if (!files.isEmpty())
            QTimer::singleShot(0, main, [main, files] { main->openFiles(files); });
        if (const auto shot = shell::ScreenshotRequest::fromEnvironment(); shot.wanted())
            shell::scheduleScreenshot(*main, shot);
        return QApplication::exec();
    } catch (const core::FatalError& error) {
        // A full disk or a vanished or read-only file says so; the rest is the report.
        const std::optional<QString> message = core::expectedFailureMessage(error);
        static_cast<core::Prompter&>(prompter).inform(message.value_or(error.text()));
        return 1;
    }
}
