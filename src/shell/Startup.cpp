/*
 * Runs the start-up sequence in a fixed order: settings, splash, database, main window, lists,
 * pictures and first-time messages. `Startup` holds the state and the databases and leaves the
 * windows to the `StartupHost`, so each step may rely on what the ones before it put into
 * `m_state`. A missing install folder, a database that does not open or a Palm set-up that returns
 * false ends it with `Outcome::Exit`.
 */
#include "shell/Startup.h"

#include "core/ErrorReport.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "shell/DebugFile.h"
#include "store/DbError.h"
#include "store/RecipeDatabase.h"
#include "units/UnitCode.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace shell {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

const QString kMissingDatabase = QStringLiteral(
    "The Recipe Database is missing. If you have selected a default Recipe database, please check "
    "it is still there, or if no default database has been selected, then please check the file "
    "Recipes.mdb exists in your Saporia folder.");
const QString kChangeDefault =
    QStringLiteral("Do you want to change the default recipe database to Recipes.mbd?");
// Starts with two spaces because it is appended directly to the error number, as in "Error 5  The
// recipe database...".
const QString kNotAccessible = QStringLiteral(
    "  The recipe database is not accessible OR if you are running Windows 98, most likely "
    "MDAC/JET is not installed. Please make sure the recipe database exists, or look at our web "
    "based FAQs for information on how to download MDAC and JET 4.0");

} // namespace

// Returns true only when the database is open. Each `DbError` is shown to the user here, so the
// caller needs no message of its own; other exceptions pass through.
bool openDefaultDatabase(store::CurrentDatabase& current, core::Settings& settings,
                         const core::AppState& state, core::Prompter& prompter)
{
    try {
        current.openDefault(settings.value(core::keys::DefaultDatabase));
        return true;
    } catch (const store::DbError& error) {
        if (error.isMissingFile()) {
            prompter.inform(kMissingDatabase);
            // Accepting changes only the setting: nothing is reopened and the result is still
            // false, so the new default counts from the next start. Declining leaves the setting
            // as it was.
            if (prompter.confirm(kChangeDefault)) {
                settings.setValue(core::keys::DefaultDatabase,
                                  state.installPath(QStringLiteral("Recipes.mdb")));
                // Written out at once, since the caller ends the start-up after a false result.
                settings.sync();
            }
        } else if (error.isBusy()) {
            // Another program writes to the file: nothing is wrong with it.
            prompter.inform(core::kDatabaseInUse);
        } else {
            prompter.inform(QStringLiteral("Error ") + QString::number(error.number()) +
                            kNotAccessible);
        }
        return false;
    }
}

Startup::Startup(core::Settings& settings, core::Prompter& prompter, StartupHost& host)
    : m_settings(settings), m_prompter(prompter), m_host(host)
{
}

Startup::Outcome Startup::run()
{
    // 1. The program's state from the settings: PC number, handheld kind,
    // decimal separator, install folder, display settings.
    m_state = core::loadAppState(m_settings);

    // 2. The warning for old systems, only before the handheld link is set up.
    if (m_settings.intValue(core::keys::FirstTime) == 0) {
        // "Windows 98" and "Windows 95" are ten characters long, so cutting the name to ten lets a
        // longer one such as "Windows 98 SE" match as well.
        const QString os = currentOsVersion().name.left(10);
        if (os == QLatin1String("Windows 98") || os == QLatin1String("Windows 95"))
            m_prompter.inform(QStringLiteral(
                "Some Windows 98 or 95 users may experience errors in starting this program. "
                "Invariably these are due to the fact that Microsoft MDAC and Microsoft Jet 4 "
                "have not been installed on your system.  Please refer to our FAQs on our web "
                "site for full details."));
    }

    // 3. No install folder: end silently.
    if (m_state.installFolder.isEmpty())
        return Outcome::Exit;

    // 4. Splash window for at least a second on a monotonic clock.
    m_host.showSplash(m_state.handheldKind);
    // The time counts from when `showSplash` returns. It is checked between calls of
    // `processEvents`, so the wait can overrun by the length of one call.
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < kSplashMilliseconds)
        m_host.processEvents();

    // 5. Debug file.
    if (debugSwitchOn(m_state.installPath(QStringLiteral("kzq.ini"))))
        writeDebugFile(m_state.installPath(QStringLiteral("debug.txt")), currentOsVersion(),
                       m_state.installFolder, m_settings.value(core::keys::PDA));

    // 6. Stale lock file of the default database.
    QFile::remove(m_state.installPath(QStringLiteral("Recipes.ldb")));

    // 7. Main window load, then the lists.
    m_state.unitList = units::loadUnitList(m_state.installPath(QStringLiteral("units.txt")));
    // The units are already in `m_state` at this point, because the main window is loaded with
    // that state.
    if (!openDefaultDatabase(m_database, m_settings, m_state, m_prompter)) {
        // This path returns before step 9, so the splash has to be closed here.
        m_host.closeSplash();
        return Outcome::Exit;
    }
    core::atLabel(QStringLiteral("QueryLoad2"), [&] { m_host.loadMainWindow(m_state, m_database); });
    // Has to follow the main window's load: `ProgramHost` takes the lists from that window.
    m_host.loadLists(m_state);

    // 8. Pictures database; any failure means no pictures for this run.
    m_pictures = store::availablePictures(m_state.installFolder);
    // Set only after the main window has loaded, so it cannot be relied on during that load. The
    // forms, created later, use it to decide whether their output windows get the pictures.
    m_state.picturesAvailable = m_pictures.has_value();

    // 9. Splash away.
    m_host.closeSplash();

    // 10. First-time flow.
    Outcome outcome = Outcome::Run;
    // Changes `outcome` only when the Palm set-up returns false; otherwise `Run` stands.
    firstTimeFlow(outcome);
    return outcome;
}

void Startup::firstTimeFlow(Outcome& outcome)
{
    using core::HandheldKind;
    // A standalone program has no handheld to link, and a `FirstTime` other than 0 skips the flow
    // as well. Both go straight to the main window.
    if (m_state.handheldKind == HandheldKind::Standalone ||
        m_settings.intValue(core::keys::FirstTime) != 0) {
        m_host.showMainWindow();
        return;
    }
    if (m_state.handheldKind == HandheldKind::PocketPC) {
        m_prompter.inform(
            QStringList{QStringLiteral("Please Open ActiveSync (now or later) and click on Options."),
                        QStringLiteral("Then make sure that Pocket Access is checked, so that Saporia"),
                        QStringLiteral("will sync automatically with your Pocket PC.")}
                .join(kCrLf),
            QStringLiteral("Very Important Information"), core::Icon::Information);
        // Shown between the two messages, so the second, which refers to the Download Menu,
        // appears with the main window already open.
        m_host.showMainWindow();
        // The lines are joined with CR LF, so an empty entry in the list comes out as a blank
        // line.
        m_prompter.inform(
            QStringList{
                QStringLiteral("As this is the first time that you have used Saporia, the database on the "),
                QStringLiteral("Pocket PC needs to be linked to MyRecipes on your PC so that automatic syncing can take"),
                QStringLiteral("place every time your Pocket PC does its normal synchronization. This can be done by running"),
                QStringLiteral("Resync PC to PPC in the Download Menu."),
                QString(),
                QStringLiteral("Please make sure your Pocket PC is connected and Saporia is installed when you do this."),
                QString(),
                QStringLiteral("Also note that Activesync 3.7.1 is not compatible with Saporia"),
                QStringLiteral("and you will need to install a prior version, or if this is not possible"),
                QStringLiteral("then contact us for help on synchronizing manually.")}
                .join(kCrLf),
            QStringLiteral("Transferring Recipes to Pocket PC"), core::Icon::Information);
        return;
    }
    // Palm: the set-up dialog decides.
    if (m_host.runPalmSetup())
        m_host.showMainWindow();
    else
        outcome = Outcome::Exit;
}

} // namespace shell
