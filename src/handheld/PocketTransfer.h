#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace core {
class Prompter;
class Settings;
} // namespace core

namespace store {
class Connection;
}

namespace handheld {

class PocketDevice;

// Runs a program to its end and answers its exit code (the shell's RunAndWait).
using RunProgram = std::function<int(const QString& program, const QStringList& arguments)>;

// The file name of the desktop-to-device conversion component in the install folder.
inline const QString kConversionLibrary = QStringLiteral("adofiltr.so");
// The tables handed to the device, in the conversion component's list format.
inline const QString kTransferTables = QStringLiteral("CRecipe..category..style..");
// The handheld program's installers in the install folder.
inline const QString kInstallerPocketPC = QStringLiteral("setupPPC_T50.exe");
inline const QString kInstallerWM2003 = QStringLiteral("setupPPC_T51.exe");

// What the main window shows while recipes go to the device.
struct TransferView
{
    std::function<void(bool shown)> notice; // "Transferring Recipes.... Please Wait."
    std::function<void()> repaint;
};

// The handheld program's folder on the device, or an empty text; tells the
// user why when the device or the entry cannot be read.
QString GetDeviceInstallDir(PocketDevice& device, core::Prompter& prompter);

// Writes MyRecipes.mdb of the install folder to recipes.cdb on the device
// through the conversion component; true when it was written (FirstTime is then
// "1").
bool Transfer(const QString& installFolder, PocketDevice& device, core::Prompter& prompter,
              core::Settings& settings, const TransferView& view = {});

// "&Resync PC to Pocket PC": the notice, then Transfer.
bool resyncPocketPC(const QString& installFolder, PocketDevice& device, core::Prompter& prompter,
                    core::Settings& settings, const TransferView& view = {});

// Runs an installer of the install folder to its end; nothing when it is missing.
// Answers whether it was run.
bool runInstaller(const QString& installFolder, const QString& installer, const RunProgram& run);

// Drops the table of that name (any letter case) from MyRecipes.mdb of the
// install folder and creates it empty in the handheld's lookup layout. Every
// step ignores failures; nothing is reported.
void RebuildLookupTable(const QString& installFolder, const QString& table);

// Rebuilds "category" or "style" in MyRecipes.mdb and fills it from the list
// file of that name. `current` is the open connection when MyRecipes is the
// current database (nullptr: the file is opened here). Failures are not
// reported.
void AddtoTable(const QString& installFolder, const QString& table,
                store::Connection* current = nullptr);

} // namespace handheld
