// The install aide (instaide.so): queues files for installation on a HotSync
// user's handheld by copying them into the user's install folder under the Palm
// desktop folder, where the next HotSync takes them.

#include "handheld/PalmDesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using namespace handheld::palm;

constexpr int kNoSuchFile = -2;
constexpr int kCopyFailed = -3;

std::optional<QString> queuePath(const char* user, const char* fileName, int* code)
{
    const QString desktop = desktopFolder();
    const UsersRead read = readUsers(desktop);
    if (read.code < 0) {
        *code = read.code;
        return std::nullopt;
    }
    const auto found = user ? findUser(read.users, QString::fromUtf8(user)) : std::nullopt;
    if (!found || !fileName) {
        *code = UserNameNotFound;
        return std::nullopt;
    }
    return QDir(installQueueFolder(desktop, *found))
        .filePath(QFileInfo(QString::fromUtf8(fileName)).fileName());
}

} // namespace

extern "C" {

int PltInstallFile(const char* user, const char* fileName)
{
    int code = 0;
    const auto target = queuePath(user, fileName, &code);
    if (!target)
        return code;
    // The file name is relative to the current folder.
    const QString source = QFileInfo(QString::fromUtf8(fileName)).absoluteFilePath();
    if (!QFileInfo(source).isFile())
        return kNoSuchFile;
    QDir().mkpath(QFileInfo(*target).absolutePath());
    QFile::remove(*target);
    return QFile::copy(source, *target) ? 0 : kCopyFailed;
}

int PltRemoveInstallFile(const char* user, const char* fileName)
{
    int code = 0;
    const auto target = queuePath(user, fileName, &code);
    if (!target)
        return code;
    return QFile::remove(*target) || !QFileInfo::exists(*target) ? 0 : kCopyFailed;
}

} // extern "C"
