/*
 * Prepares what the handheld commands work with and gives them two refusals: installed() prints a
 * fixed text and answers false, while refuse() prints the caller's text and answers the exit code.
 */
#include "cli/HandheldSupport.h"

#include "shell/RunAndWait.h"

namespace cli {

// Members are initialised in the order they are declared, so `settings` is ready when the folder
// and the kind are read from it.
HandheldSession::HandheldSession()
    : installFolder(settings.value(core::keys::Install)),
      kind(core::handheldKindFromSetting(settings.value(core::keys::PDA)))
{
    palm = std::make_unique<handheld::PalmContext>(handheld::PalmContext{
        installFolder, settings, prompter,
        [](const QString& program, const QStringList& arguments) {
            return shell::RunAndWait(program, arguments);
        }});
}

bool HandheldSession::installed()
{
    if (!installFolder.isEmpty())
        return true;
    err() << "The program is not installed: run zestra-cli install first.\n";
    return false;
}

int refuse(const QString& text)
{
    err() << text << "\n";
    return 1;
}

} // namespace cli
