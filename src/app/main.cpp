#include "core/ErrorReport.h"
#include "core/HandlerGuard.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "shell/MainWindow.h"
#include "shell/ProgramHost.h"
#include "shell/QtPrompter.h"
#include "shell/Startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(core::kSettingsName);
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
    shell::ProgramHost host(settings, prompter, guard);
    shell::Startup startup(settings, prompter, host);
    try {
        if (startup.run() == shell::Startup::Outcome::Exit)
            return 0;
        host.createForms(startup.database(), startup.state(),
                         startup.pictures() ? &*startup.pictures() : nullptr);
        QObject::connect(host.mainWindow(), &shell::MainWindow::closed, &app, [&] {
            // Shutdown: the current database and the pictures connection close, the
            // program ends and every other window with it.
            startup.database().close();
            startup.pictures().reset();
            QApplication::closeAllWindows();
            QApplication::quit();
        });
        return QApplication::exec();
    } catch (const core::FatalError& error) {
        // A full disk or a vanished or read-only file says so; the rest is the report.
        const std::optional<QString> message = core::expectedFailureMessage(error);
        static_cast<core::Prompter&>(prompter).inform(message.value_or(error.text()));
        return 1;
    }
}
