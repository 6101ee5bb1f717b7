// zestra-cli pocketpc transfer: MyRecipes to recipes.cdb on the Pocket PC, with
// the transfer's messages.

#include "cli/CommandTable.h"
#include "cli/HandheldSupport.h"

#include "handheld/PocketDevice.h"
#include "handheld/PocketTransfer.h"

namespace cli {
namespace {

// Checks for the single word "transfer" and an installed handheld setup, then hands the install
// folder, the device, the prompter and the settings to the transfer and turns its result into the
// exit status.
int runPocketPC(const Args& args, core::Settings&)
{
    // The whole word list is compared, so a missing action and an extra word after "transfer" both
    // give the usage text.
    if (args.positional != QStringList{QStringLiteral("transfer")}) {
        err() << helpText(*findCommand(QStringLiteral("pocketpc")));
        return 2;
    }
    HandheldSession session;
    if (!session.installed())
        return 1;
    // The device is built after the installation check, so a run without an installation stops
    // before reaching it.
    handheld::PocketDevice device = handheld::PocketDevice::fromSettings();
    return handheld::Transfer(session.installFolder, device, session.prompter, session.settings)
               ? 0
               : 1;
}

const Registration registered{{
    .name = QStringLiteral("pocketpc"),
    .summary = QStringLiteral("Writes MyRecipes to recipes.cdb on the Pocket PC"),
    .forms = {QStringLiteral("transfer")},
    .positionals = {{QStringLiteral("ACTION"), QStringLiteral("transfer"), {QStringLiteral("transfer")}}},
    .run = runPocketPC,
}};

} // namespace
} // namespace cli
