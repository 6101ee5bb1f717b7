/*
 * Keeps the Palm desktop's data in plain files below one folder: a tab-separated user list, an INI
 * file of conduit registrations and a small restart-request file. Code that reads or writes the
 * user list and the registrations is handed the folder, normally the result of desktopFolder(),
 * while the restart request looks it up itself. An empty folder name means that no Palm desktop is
 * set, and the file operations turn it down before opening anything.
 */
#include "handheld/PalmDesktop.h"

#include "core/Settings.h"
#include "core/TextFile.h"
#include "handheld/PocketDevice.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

namespace handheld::palm {

namespace {

QString conduitsFile(const QString& desktop)
{
    return core::joinPath(desktop, QStringLiteral("conduits.ini"));
}

} // namespace

QString desktopFolder()
{
    return core::Settings().value(keys::PalmDesktop);
}

QString usersFilePath(const QString& desktop)
{
    return core::joinPath(desktop, QStringLiteral("users.dat"));
}

// One malformed line rejects the whole file: the users gathered so far are dropped and only the
// code comes back, so callers never work with a partial list.
UsersRead readUsers(const QString& desktop)
{
    if (desktop.isEmpty())
        return {{}, NoPalmPath};
    QFile file(usersFilePath(desktop));
    if (!file.exists())
        return {{}, NoUsersFile};
    if (!file.open(QIODevice::ReadOnly))
        return {{}, UsersFileUnreadable};
    UsersRead read;
    QString text = core::decodeText(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        bool ok = false;
        const qint32 id = fields.value(0).trimmed().toInt(&ok);
        // The size test comes first, so fields[1] is read only when it exists.
        // "7<TAB>Ann<TAB>AnnF" passes; a missing folder field or a non-numeric id does not.
        if (fields.size() != 3 || !ok || fields[1].isEmpty())
            return {{}, UsersFileUnreadable};
        read.users.append({id, fields[1], fields[2].trimmed()});
    }
    // Reached by a file that holds nothing but blank and comment lines.
    if (read.users.isEmpty())
        read.code = UsersFileEmpty;
    return read;
}

// Writes the layout readUsers takes back. Nothing is escaped, so names and folders must not
// contain tabs or line breaks.
QByteArray usersFileText(const QList<HotSyncUser>& users)
{
    QByteArray text;
    for (const HotSyncUser& user : users)
        text += QString::number(user.id).toUtf8() + '\t' + user.name.toUtf8() + '\t' +
                user.folder.toUtf8() + '\n';
    return text;
}

std::optional<HotSyncUser> findUser(const QList<HotSyncUser>& users, const QString& name)
{
    // When two names differ only in letter case, the one listed first wins.
    for (const HotSyncUser& user : users)
        if (user.name.compare(name, Qt::CaseInsensitive) == 0)
            return user;
    return std::nullopt;
}

QString installQueueFolder(const QString& desktop, const HotSyncUser& user)
{
    return core::joinPath(core::joinPath(desktop, user.folder), QStringLiteral("Install"));
}

int HsSetAppStatus(int status, int flags)
{
    (void)flags;
    const QString desktop = desktopFolder();
    if (status != 2 || desktop.isEmpty() || !QFileInfo(desktop).isDir())
        return -1;
    // QSaveFile puts the file in place only on commit(), so a reader never finds a half-written
    // request.
    QSaveFile request(core::joinPath(desktop, QStringLiteral("hotsync.restart")));
    if (!request.open(QIODevice::WriteOnly))
        return -1;
    request.write(QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8() + '\n');
    return request.commit() ? 0 : -1;
}

bool registerConduit(const QString& desktop, const ConduitEntry& entry)
{
    if (desktop.isEmpty() || !QFileInfo(desktop).isDir() || entry.creatorId.isEmpty())
        return false;
    QSettings file(conduitsFile(desktop), QSettings::IniFormat);
    file.beginGroup(entry.creatorId);
    file.setValue(QStringLiteral("AppName"), entry.appName);
    file.setValue(QStringLiteral("Directory"), entry.directory);
    file.setValue(QStringLiteral("Folder"), entry.folder);
    file.endGroup();
    // Writes the values out now; otherwise status() would be asked before the file was written.
    file.sync();
    return file.status() == QSettings::NoError;
}

bool removeConduit(const QString& desktop, const QString& creatorId)
{
    // An unregistered identifier gives false, so a second removal in a row fails.
    if (!findConduit(desktop, creatorId))
        return false;
    QSettings file(conduitsFile(desktop), QSettings::IniFormat);
    file.remove(creatorId);
    file.sync();
    return file.status() == QSettings::NoError;
}

std::optional<ConduitEntry> findConduit(const QString& desktop, const QString& creatorId)
{
    if (desktop.isEmpty() || !QFileInfo::exists(conduitsFile(desktop)))
        return std::nullopt;
    QSettings file(conduitsFile(desktop), QSettings::IniFormat);
    if (!file.childGroups().contains(creatorId))
        return std::nullopt;
    file.beginGroup(creatorId);
    return ConduitEntry{creatorId, file.value(QStringLiteral("AppName")).toString(),
                        file.value(QStringLiteral("Directory")).toString(),
                        file.value(QStringLiteral("Folder")).toString()};
}

} // namespace handheld::palm
