/*
 * Moves the desktop recipes to a Pocket PC and prepares the lookup tables that go with them.
 * Transfer asks the device registry for the program folder, loads the conversion component,
 * deletes the old device database and lets the component write a new one. Device access is
 * bracketed by startLink and endLink, whose failures are reported but do not stop the work. The
 * lookup table functions instead work on MyRecipes.mdb alone: the table is rebuilt empty, then
 * filled from its list file.
 */
#include "handheld/PocketTransfer.h"

#include "core/Prompter.h"
#include "core/Settings.h"
#include "handheld/HandheldMessages.h"
#include "handheld/PocketDevice.h"
#include "store/Catalog.h"
#include "store/Connection.h"
#include "store/CurrentDatabase.h"

#include <QFileInfo>
#include <QLibrary>
#include <QThread>

namespace handheld {

namespace {

using DesktopToDevice = int (*)(const char*, const char*, int, int, const char*);

// Starts with a backslash because it is appended to a folder without one: "\Program Files\Saporia"
// gives "\Program Files\Saporia\recipes.cdb".
const QString kDeviceDatabase = QStringLiteral("\\recipes.cdb");

void startLink(PocketDevice& device, core::Prompter& prompter)
{
    if (device.initialize() != 0)
        prompter.inform(text::rapiInitFailed);
    // The connection event is not waited on; the link gets a moment to settle.
    QThread::msleep(100);
}

void endLink(PocketDevice& device, core::Prompter& prompter)
{
    if (device.uninitialize() != 0)
        prompter.inform(text::rapiUninitFailed);
}

// Calling an empty std::function throws, and a default TransferView has only empty ones, so each
// step is tested first.
void call(const std::function<void()>& step)
{
    if (step)
        step();
}

} // namespace

QString GetDeviceInstallDir(PocketDevice& device, core::Prompter& prompter)
{
    startLink(device, prompter);
    QString folder;
    const std::optional<RegistryValue> value = device.queryValue(kProgramKey, kInstallDirValue);
    if (!value) {
        prompter.inform(text::noDeviceRegistry);
    } else if (value->type == RegString) {
        // Keeps the text before the first NUL, since a registry string can carry its terminator;
        // without this the NUL would end up inside the device path.
        if (value->text)
            folder = value->text->section(QChar(0), 0, 0);
        else
            prompter.inform(text::notInstalledOnDevice);
    } else if (value->type == RegNumber) {
        // A numeric value is shown as it is and the folder stays empty, which stops Transfer.
        prompter.inform(QString::number(value->number));
    }
    endLink(device, prompter);
    return folder;
}

bool Transfer(const QString& installFolder, PocketDevice& device, core::Prompter& prompter,
              core::Settings& settings, const TransferView& view)
{
    const QString desktopPath = core::joinPath(installFolder, QStringLiteral("MyRecipes.mdb"));
    const QString folder = GetDeviceInstallDir(device, prompter);
    // Stops for an empty folder and for a single character such as "\", before anything on the
    // device is touched.
    if (folder.size() < 2)
        return false;
    const QString devicePath = folder + kDeviceDatabase;

    QLibrary library(core::joinPath(installFolder, kConversionLibrary));
    // A missing file, a failed load and a missing entry point all end as nullptr and share one
    // message. The cast must match the component's real signature, as the compiler cannot check
    // it.
    const auto convert = QFileInfo::exists(library.fileName()) && library.load()
                             ? reinterpret_cast<DesktopToDevice>(library.resolve("DESKTOPTODEVICE"))
                             : nullptr;
    if (!convert) {
        prompter.inform(text::unableToOpen + kConversionLibrary);
        return false;
    }
    // Shown only after the last early return before the conversion, so those returns cannot leave
    // the notice standing.
    if (view.notice)
        view.notice(true);
    call(view.repaint);

    startLink(device, prompter);
    device.deleteFile(devicePath);
    endLink(device, prompter);

    // The temporary byte arrays live until the end of this full expression, so the pointers stay
    // valid for the whole call but not beyond it.
    const int result = convert(desktopPath.toLocal8Bit().constData(),
                               kTransferTables.toLocal8Bit().constData(), 1, 1,
                               devicePath.toLocal8Bit().constData());
    // From here on `convert` points into an unloaded library and must not be called.
    library.unload();
    if (view.notice)
        view.notice(false);
    call(view.repaint);
    if (result != 0) {
        prompter.inform(QString::number(result) + text::transferErrorLine + QStringLiteral("\r\n") +
                            text::transferErrorAdvice,
                        text::transferErrorTitle, core::Icon::Critical);
        prompter.inform(text::syncSoftwareNote);
        return false;
    }
    settings.setValue(core::keys::FirstTime, QStringLiteral("1"));
    settings.sync();
    prompter.inform(text::resyncFinished, text::resyncFinishedTitle, core::Icon::Information);
    return true;
}

bool resyncPocketPC(const QString& installFolder, PocketDevice& device, core::Prompter& prompter,
                    core::Settings& settings, const TransferView& view)
{
    prompter.inform(text::resyncNotice);
    call(view.repaint);
    return Transfer(installFolder, device, prompter, settings, view);
}

bool runInstaller(const QString& installFolder, const QString& installer, const RunProgram& run)
{
    const QString path = core::joinPath(installFolder, installer);
    if (!QFileInfo::exists(path))
        return false;
    // The exit code is not looked at: true says that the installer was run, not that it succeeded.
    run(path, {});
    return true;
}

void RebuildLookupTable(const QString& installFolder, const QString& table)
{
    try {
        store::Connection myRecipes =
            store::Connection::open(core::joinPath(installFolder, QStringLiteral("MyRecipes.mdb")));
        store::Catalog catalog(myRecipes);
        for (const QString& existing : catalog.tables()) {
            if (existing.compare(table, Qt::CaseInsensitive) == 0) {
                // A failed drop is swallowed here so that the loop still reaches the remaining
                // names and the creation below is still tried.
                try {
                    catalog.dropTable(existing);
                } catch (const std::exception&) {
                }
            }
        }
        store::createLookupTable(myRecipes, table);
    } catch (const std::exception&) {
        // Nothing is reported: the handheld's copy stays as it was.
    }
}

void AddtoTable(const QString& installFolder, const QString& table, store::Connection* current)
{
    // The rebuild uses its own connection, which is closed when it returns, before the filling
    // starts.
    RebuildLookupTable(installFolder, table);
    const QString listFile = core::joinPath(installFolder, table + QStringLiteral(".txt"));
    try {
        if (current) {
            store::fillLookupTable(*current, table, listFile);
        } else {
            store::Connection myRecipes = store::Connection::open(
                core::joinPath(installFolder, QStringLiteral("MyRecipes.mdb")));
            store::fillLookupTable(myRecipes, table, listFile);
        }
    } catch (const std::exception&) {
        // Failures while rebuilding the handheld table are not reported.
    }
}

} // namespace handheld
