// The HotSync user library (userdata.so): the users of the Palm desktop's users
// file, by index, identifier and name, and their folders. Texts are UTF-8;
// lengths are in bytes without the terminating NUL, and a buffer must hold the
// text and its NUL.

#include "handheld/PalmDesktop.h"

#include <cstring>

namespace {

using namespace handheld::palm;

// Copies `text` into the caller's buffer; -504 with the needed size when it
// does not fit.
short give(const QByteArray& text, char* buffer, short* length)
{
    if (!length)
        return BadUser;
    const int needed = int(text.size()) + 1;
    if (!buffer || *length < needed) {
        *length = short(needed);
        return BufferTooSmall;
    }
    std::memcpy(buffer, text.constData(), size_t(needed));
    *length = short(text.size());
    return 0;
}

// Runs `give` on the user of that identifier; the users file's code when it
// cannot be read, -505 when there is no such user.
template <typename Give>
short withUser(qint32 id, Give give)
{
    const UsersRead read = readUsers(desktopFolder());
    if (read.code < 0)
        return short(read.code);
    for (const HotSyncUser& user : read.users)
        if (user.id == id)
            return give(user);
    return BadUser;
}

} // namespace

extern "C" {

short UmGetUserCount()
{
    const UsersRead read = readUsers(desktopFolder());
    return read.code == UsersFileEmpty ? 0 : read.code < 0 ? short(read.code) : short(read.users.size());
}

short UmGetUserID(unsigned short index, qint32* id)
{
    const UsersRead read = readUsers(desktopFolder());
    if (read.code < 0)
        return short(read.code);
    if (!id || index >= read.users.size())
        return BadUserIndex;
    *id = read.users[index].id;
    return 0;
}

short UmGetUserName(qint32 id, char* buffer, short* length)
{
    return withUser(id, [&](const HotSyncUser& user) { return give(user.name.toUtf8(), buffer, length); });
}

short UmGetIDFromName(const char* name, qint32* id)
{
    if (!name || !id)
        return BadUserName;
    const UsersRead read = readUsers(desktopFolder());
    if (read.code < 0)
        return short(read.code);
    const auto user = findUser(read.users, QString::fromUtf8(name));
    if (!user)
        return UserNameNotFound;
    *id = user->id;
    return 0;
}

short UmGetUserDirectory(qint32 id, char* buffer, short* length)
{
    return withUser(id, [&](const HotSyncUser& user) {
        return user.folder.isEmpty() ? short(BadUserFolder)
                                     : give(user.folder.toUtf8(), buffer, length);
    });
}

short UmGetRootDirectory(char* buffer, short* length)
{
    const QString desktop = desktopFolder();
    if (desktop.isEmpty())
        return NoPalmPath;
    QString root = desktop;
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return give(root.toUtf8(), buffer, length);
}

} // extern "C"
