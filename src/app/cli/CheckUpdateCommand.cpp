// zestra-cli check-update: the version check of the update window.

#include "cli/CommandTable.h"
#include "core/AppState.h"
#include "core/ProgramVersion.h"
#include "core/Settings.h"
#include "core/UnattendedPrompter.h"
#include "shell/UpdateLink.h"
#include "tools/WebUpdate.h"

#include <QObject>

namespace cli {
namespace {

// Exit codes of the check.
constexpr int kUpToDate = 0;
constexpr int kNewerPublished = 10;
// Also the code cli.cpp returns for words it cannot read, while 1 is what it returns for a caught
// exception.
constexpr int kNoAnswer = 2;

// The control gets its addresses, version and credentials first, because RunUpdate() does the
// whole check in one call and returns the outcome. Status lines go to the error stream and the
// version lines to the output, so a script can read the two apart.
int runCheckUpdate(const Args& args, core::Settings& settings)
{
    QString failure;
    // An unreadable password does not end the check: it is reported, and the check goes on with
    // whatever area was returned.
    const shell::UpdateArea area = shell::loadUpdateArea(settings, &failure);
    if (!failure.isEmpty())
        err() << "the update password could not be read: " << failure << "\n";
    const core::HandheldKind kind = core::handheldKindFromSetting(settings.value(core::keys::PDA));
    const QString running = core::programVersion().text();

    // The check's messages are left out: its status lines say the same.
    core::UnattendedPrompter prompter({}, core::Reply::Cancel);
    tools::WebUpdate control(shell::versionFileFetch(), prompter);
    // Flushed line by line, since err() is buffered and the text would otherwise not show while
    // RunUpdate() is still at work.
    QObject::connect(&control, &tools::WebUpdate::statusChange,
                     [](const QString& text) { err() << text << "\n" << Qt::flush; });
    control.setDownloadFile(tools::downloadFileAddress(area.base, kind));
    // --url replaces only the version file's address; the download address above still follows the
    // setting and the handheld kind.
    control.setDownloadVersionFile(args.option(QStringLiteral("url"),
                                               tools::versionFileAddress(area.base, kind)));
    control.setCurrentVersion(running);
    control.setConfirmDownload(false);
    control.setAutoRun(false);
    control.setCredentials(area.user, area.password);
    const tools::UpdateCheck check = control.RunUpdate();

    out() << "running " << running << "\n";
    switch (check.outcome) {
    case tools::UpdateOutcome::SameVersion:
    // A server that is behind counts as up to date: running 3.2 against a published 3.1 prints
    // both versions and exits 0.
    case tools::UpdateOutcome::OlderOnServer:
        out() << "published " << check.serverVersion << "\n";
        return kUpToDate;
    case tools::UpdateOutcome::NewerFound:
        out() << "published " << check.serverVersion << "\n";
        return kNewerPublished;
    case tools::UpdateOutcome::NotChecked:
        err() << "no version file address (setting UpdateBase)\n";
        return kNoAnswer;
    case tools::UpdateOutcome::DownloadFailed:
    case tools::UpdateOutcome::BadVersionFile:
        // Nothing is added here, as the status lines have already told of the failure; the output
        // then holds only the "running" line and the exit code is 2.
        break;
    }
    return kNoAnswer;
}

const Registration registered{{
    .name = QStringLiteral("check-update"),
    .summary = QStringLiteral("Compares the running version with the published one (exit 0 up "
                              "to date, 10 newer published, 2 no answer)"),
    .forms = {QStringLiteral("[--url URL]")},
    .options = {{QStringLiteral("url"), QStringLiteral("URL"),
                 QStringLiteral("the version file's address (default: from the setting "
                                "UpdateBase and the handheld kind)")}},
    .run = runCheckUpdate,
}};

} // namespace
} // namespace cli
