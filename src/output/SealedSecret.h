#pragma once

#include <QString>

#include <optional>

namespace output {

// Secrets kept at rest sealed with a per-user key (libsodium secretbox). The
// key file holds 32 random bytes, is made readable and writable by its owner
// only, and is refused when anyone else could read it or it belongs to
// another user.
class SealedSecret
{
public:
    explicit SealedSecret(QString keyFile);

    // The sealed form of `secret`: "sealed:" and the base64 of nonce and box.
    // Makes the key file when there is none. Nothing when no key could be had.
    std::optional<QString> seal(const QString& secret) const;
    // The secret of a sealed text; nothing when it is not sealed with this key.
    std::optional<QString> open(const QString& sealed) const;

    static bool isSealed(const QString& text);

    // The reason the key could not be used, after seal() or open() failed.
    const QString& failure() const { return m_failure; }

private:
    std::optional<QByteArray> readKey(bool create) const;

    QString m_keyFile;
    mutable QString m_failure;
};

} // namespace output
