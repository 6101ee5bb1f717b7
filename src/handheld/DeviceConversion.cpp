// The desktop-to-device conversion component (adofiltr.so): loaded by the
// Pocket PC transfer from the install folder; writes tables of a desktop
// database into a database on the device.

#include "handheld/PocketDevice.h"
#include "store/Catalog.h"
#include "store/Connection.h"
#include "store/Statement.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// Result codes of the conversion, as the device link numbers them.
constexpr int kFileNotFound = int(0x80070002u);
// As int these codes are negative (0x80070003 is -2147024893), so none can be mistaken for the 0
// that means success.
constexpr int kPathNotFound = int(0x80070003u);
constexpr int kDeviceNotReady = int(0x80070015u);
constexpr int kNoSuchTable = int(0x80040E37u);
constexpr int kFailed = int(0x80004005u);

// "CRecipe..category..style..": each table name followed by two full stops.
QStringList tableNames(const QString& list)
{
    QStringList names;
    // "CRecipe..category.." splits into "CRecipe", "category" and an empty last piece, which is
    // dropped.
    for (const QString& name : list.split(QStringLiteral("..")))
        if (!name.isEmpty())
            names << name;
    return names;
}

// Builds the new database in a staging file and puts it under the target name only once every
// table is copied. Returns 0 or one of the codes above; an empty table list still produces a
// database, one without copied tables.
int convert(const QString& desktopPath, const QStringList& tables, bool overwrite,
            const QString& devicePath)
{
    const handheld::PocketDevice device = handheld::PocketDevice::fromSettings();
    if (!device.connected())
        return kDeviceNotReady;
    const QString target = device.hostPath(devicePath);
    if (!QFileInfo(QFileInfo(target).absolutePath()).isDir())
        return kPathNotFound;
    if (!QFileInfo::exists(desktopPath))
        return kFileNotFound;
    if (QFileInfo::exists(target) && !overwrite)
        return kFailed;

    // The staging file lies in the target's own folder, so the final rename stays within one
    // folder. A leftover from an interrupted run is removed first.
    const QString staging = target + QStringLiteral(".part");
    QFile::remove(staging);
    try {
        store::Connection source = store::Connection::open(desktopPath);
        store::Catalog sourceCatalog(source);
        // All names are checked before the staging file is created, so this early return leaves
        // nothing to clean up.
        for (const QString& table : tables)
            if (!sourceCatalog.hasTable(table))
                return kNoSuchTable;
        store::createDatabaseFile(staging);
        {
            // The inner scope ends this connection before source attaches the same file below.
            store::Connection made = store::Connection::open(staging);
            store::Catalog madeCatalog(made);
            for (const QString& table : tables)
                madeCatalog.createTable(sourceCatalog.tableDef(table));
        }
        source.execute(QStringLiteral("ATTACH DATABASE ? AS zx_device"), {staging});
        for (const QString& table : tables) {
            QStringList columns;
            // Naming the columns on both sides pairs them by name, not by position. For columns a
            // and b the statement reads INSERT INTO ... (a, b) SELECT a, b FROM ..., with %2
            // filled in twice.
            for (const store::ColumnDef& column : sourceCatalog.tableDef(table).columns)
                columns << store::quoteIdentifier(column.name);
            const QString list = columns.join(QStringLiteral(", "));
            source.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                               .arg(store::qualifiedTable(table, QStringLiteral("zx_device")),
                                    list, store::qualifiedTable(table)));
        }
        // The staging file must be detached before it is renamed.
        source.execute(QStringLiteral("DETACH DATABASE zx_device"));
    } catch (const std::exception&) {
        // source was declared inside the try block, so it is already destroyed when the file is
        // removed here.
        QFile::remove(staging);
        return kFailed;
    }
    // QFile::rename does not replace an existing file, so the old database has to go first.
    QFile::remove(target);
    if (!QFile::rename(staging, target)) {
        QFile::remove(staging);
        return kFailed;
    }
    return 0;
}

} // namespace

// C linkage keeps the exported name unmangled, so a loader can find it by this exact name. Null
// pointers are turned away before any text is converted, and any nonzero overwrite counts as yes.
extern "C" int DESKTOPTODEVICE(const char* desktopPath, const char* tableList, int synchronize,
                               int overwrite, const char* devicePath)
{
    (void)synchronize; // the copies are not kept in step afterwards
    if (!desktopPath || !tableList || !devicePath)
        return kFailed;
    return convert(QString::fromLocal8Bit(desktopPath),
                   tableNames(QString::fromLocal8Bit(tableList)), overwrite != 0,
                   QString::fromLocal8Bit(devicePath));
}
