#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace handheld {

// The Palm desktop on this computer: a folder (the PalmDesktop setting, standing
// for the desktop software's registry entry) that holds the HotSync users file,
// each user's folder with its CASL conduit folder and its install queue, the
// conduit registrations and the HotSync Manager's restart requests.
namespace palm {

// Result codes of the user library.
enum UserResult : int
{
    NoUsersFile = -500,
    UsersFileEmpty = -501,
    BadUserIndex = -503,
    BufferTooSmall = -504,
    BadUser = -505,
    BadUserName = -509,
    BadUserFolder = -510,
    UserNameNotFound = -513,
    UsersFileUnreadable = -518,
    NoPalmPath = -521,
};

// One HotSync user of the users file.
struct HotSyncUser
{
    qint32 id = 0;
    QString name;
    QString folder; // below the Palm desktop folder
};

// The Palm desktop folder the settings name; empty when none is set.
QString desktopFolder();

// users.dat in the Palm desktop folder: one user a line, "id<TAB>name<TAB>folder";
// blank lines and lines starting with '#' are skipped.
QString usersFilePath(const QString& desktop);

// The users of the users file, or one of the codes above when it cannot be read.
struct UsersRead
{
    QList<HotSyncUser> users;
    int code = 0;
};
UsersRead readUsers(const QString& desktop);
QByteArray usersFileText(const QList<HotSyncUser>& users);

// The user of that name (letter case ignored).
std::optional<HotSyncUser> findUser(const QList<HotSyncUser>& users, const QString& name);

// A user's install queue: the files the next HotSync installs on the handheld.
QString installQueueFolder(const QString& desktop, const HotSyncUser& user);

// The HotSync Manager's restart request: 0 when it was passed on (the desktop
// folder exists), else -1.
int HsSetAppStatus(int status, int flags);

// The conduit registrations (conduits.ini in the desktop folder), one group per
// creator identifier.
struct ConduitEntry
{
    QString creatorId;
    QString appName;
    QString directory;
    QString folder;
};
bool registerConduit(const QString& desktop, const ConduitEntry& entry);
bool removeConduit(const QString& desktop, const QString& creatorId);
std::optional<ConduitEntry> findConduit(const QString& desktop, const QString& creatorId);

} // namespace palm
} // namespace handheld
