/*
 * Turns a secret into printable text with libsodium's secretbox and back again, using a key kept
 * in a file. seal() and open() both fetch the key through readKey(), which makes a missing file
 * only for seal(), since a new key could not open older text. Key and decoding failures give
 * nothing and leave their reason in m_failure.
 */
#include "output/SealedSecret.h"

#include <QDir>
#include <QFileInfo>

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace output {

namespace {

const QString kPrefix = QStringLiteral("sealed:");

bool sodiumReady()
{
    // Runs once per process; sodium_init() gives 1 when the library was already set up, which
    // counts as ready.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Closes a file descriptor when it goes out of scope.
struct Descriptor
{
    // -1 means nothing to close. Do not copy a Descriptor: both copies would close the same
    // number.
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

SealedSecret::SealedSecret(QString keyFile) : m_keyFile(std::move(keyFile)) {}

bool SealedSecret::isSealed(const QString& text)
{
    return text.startsWith(kPrefix);
}

std::optional<QByteArray> SealedSecret::readKey(bool create) const
{
    const QByteArray path = QFile::encodeName(m_keyFile);
    // With O_NOFOLLOW a symbolic link as the file itself fails with an error other than ENOENT, so
    // it is reported as unreadable and no key is made.
    Descriptor file{::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    if (file.fd < 0 && errno == ENOENT && create) {
        const QString folder = QFileInfo(m_keyFile).absolutePath();
        if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // O_EXCL makes this fail if another process has made the file since the first open, so an
        // existing key is not overwritten.
        Descriptor made{
            ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
        if (made.fd < 0) {
            m_failure = QStringLiteral("The key file %1 could not be made.").arg(m_keyFile);
            return std::nullopt;
        }
        QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
        randombytes_buf(key.data(), size_t(key.size()));
        // The key must be on disk before any text sealed with it is handed out. A partly written
        // file is removed, or later calls would find a damaged key.
        if (::write(made.fd, key.constData(), size_t(key.size())) != key.size() ||
            ::fsync(made.fd) != 0) {
            ::unlink(path.constData());
            m_failure = QStringLiteral("The key file %1 could not be written.").arg(m_keyFile);
            return std::nullopt;
        }
        return key;
    }
    if (file.fd < 0) {
        m_failure = QStringLiteral("The key file %1 could not be read.").arg(m_keyFile);
        return std::nullopt;
    }
    struct stat status {};
    // Checks the open descriptor, not the path, so the answer is about the very file read below.
    // Mode 0600 & 077 is 0 and passes; 0640 & 077 is 040 and is refused.
    if (::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::geteuid() || (status.st_mode & 077) != 0) {
        m_failure = QStringLiteral("The key file %1 may be read by others or belongs to "
                                   "another user; it is not used.")
                        .arg(m_keyFile);
        return std::nullopt;
    }
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    if (::read(file.fd, key.data(), size_t(key.size())) != key.size()) {
        m_failure = QStringLiteral("The key file %1 is damaged.").arg(m_keyFile);
        return std::nullopt;
    }
    return key;
}

std::optional<QString> SealedSecret::seal(const QString& secret) const
{
    if (!sodiumReady())
        return std::nullopt;
    std::optional<QByteArray> key = readKey(true);
    if (!key)
        return std::nullopt;
    const QByteArray message = secret.toUtf8();
    // Holds the nonce, then the tag and the encrypted text: an 8-byte secret takes 24 + 16 + 8 =
    // 48 bytes, which is 64 characters of base64 after the prefix.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(),
                      Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    // A nonce must not repeat under one key, so each call draws a new one, and sealing the same
    // secret twice gives different texts.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          size_t(message.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key->constData()));
    sodium_memzero(key->data(), size_t(key->size()));
    return kPrefix + QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> SealedSecret::open(const QString& sealedText) const
{
    if (!sodiumReady() || !isSealed(sealedText))
        return std::nullopt;
    const QByteArray sealed = QByteArray::fromBase64(sealedText.mid(kPrefix.size()).toLatin1());
    // Keeps the sizes computed below from going negative; exactly 40 bytes is a sealed empty
    // secret.
    if (sealed.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) {
        m_failure = QStringLiteral("The stored password is damaged.");
        return std::nullopt;
    }
    std::optional<QByteArray> key = readKey(false);
    if (!key)
        return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    const qsizetype boxSize = sealed.size() - qsizetype(crypto_secretbox_NONCEBYTES);
    QByteArray message(boxSize - qsizetype(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    const int rc = crypto_secretbox_open_easy(
        reinterpret_cast<unsigned char*>(message.data()), nonce + crypto_secretbox_NONCEBYTES,
        size_t(boxSize), nonce, reinterpret_cast<const unsigned char*>(key->constData()));
    sodium_memzero(key->data(), size_t(key->size()));
    // The tag check fails for altered text as well as for a different key.
    if (rc != 0) {
        m_failure = QStringLiteral("The stored password was sealed with another key.");
        return std::nullopt;
    }
    return QString::fromUtf8(message);
}

} // namespace output
