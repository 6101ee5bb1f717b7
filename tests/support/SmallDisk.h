#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

// A small file system of its own for one test (a tmpfs with a size limit),
// which can be filled to the last byte or made read-only. Mounting needs root;
// without it (or where the system refuses) `mounted()` is false and the test
// skips. The file system is unmounted when the object goes, a failed test
// included.
class SmallDisk
{
public:
    explicit SmallDisk(const char* size = "1m")
    {
        if (::geteuid() != 0 || !m_dir.isValid())
            return;
        const QByteArray options = QByteArray("size=") + size + ",mode=0755";
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                            options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString dir() const { return m_dir.path(); }

    // Takes every byte that is left with one file (`fill`), so that the next
    // write finds the disk full.
    void fill()
    {
        QFile file(path(QStringLiteral("fill")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'x');
        while (file.write(block) == block.size()) {
        }
        while (file.write(block.left(1)) == 1) {
        }
    }
    // Takes all but about `leave` bytes with the same file.
    void fillLeaving(qint64 leave)
    {
        struct statvfs disk {};
        if (::statvfs(QFile::encodeName(m_dir.path()).constData(), &disk) != 0)
            return;
        qint64 left = qint64(disk.f_bavail) * qint64(disk.f_frsize) - leave;
        QFile file(path(QStringLiteral("fill")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'x');
        for (; left >= block.size(); left -= block.size())
            file.write(block);
    }
    // Frees the bytes `fill` took.
    void unfill() { QFile::remove(path(QStringLiteral("fill"))); }

    // Mounts the file system again read-only (or writable).
    bool setReadOnly(bool readOnly)
    {
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", flags,
                       nullptr) == 0;
    }

    // The names in the folder, `fill` left out.
    QStringList names() const
    {
        QStringList list =
            QDir(m_dir.path())
                .entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                           QDir::Name);
        list.removeAll(QStringLiteral("fill"));
        return list;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
