/*
 * Guards a database file with a password by storing a salted, slow hash in the table zx_gate.
 * install() writes the hash when a file is made, and check() reads it back and lets verify()
 * compare it with the password offered. Pairs that passed are kept in a set shared by the whole
 * process, so opening the same file again skips the slow comparison.
 */
#include "store/PasswordGate.h"

#include "store/Connection.h"
#include "store/DbError.h"

#include <mutex>
#include <set>
#include <sodium.h>
#include <sqlite3.h>

namespace store {

namespace {

// install() and check() also spell this name out in their SQL, so a rename has to change those
// statements too.
const QString kGateTable = QStringLiteral("zx_gate");

void ensureSodium()
{
    // The static runs sodium_init() once, even with several threads; a failed start is remembered,
    // so later calls throw as well.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw DbError(dberr::MissingFile, QStringLiteral("The password library could not start."));
}

} // namespace

// The cost is kept small: the gate only stands for the engine's database
// password and is checked at every opening of a file.
QByteArray PasswordGate::hash(const QString& password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // The result is text that holds its own random salt and cost settings, so hashing one password
    // twice gives different strings.
    if (crypto_pwhash_str(hash, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_MIN,
                          1024 * 1024) != 0)
        throw DbError(SQLITE_NOMEM, QStringLiteral("Out of memory while storing the password."));
    return QByteArray(hash);
}

bool PasswordGate::verify(const QByteArray& hash, const QString& password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    QByteArray digest(crypto_generichash_BYTES, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char*>(digest.data()), size_t(digest.size()),
                       reinterpret_cast<const unsigned char*>(utf8.constData()),
                       size_t(utf8.size()), nullptr, 0);
    static std::mutex mutex;
    static std::set<std::pair<QByteArray, QByteArray>> verified;
    // The stored hash is part of the key, so a password that passed for one file does not count
    // for a file with another hash.
    const std::pair<QByteArray, QByteArray> key{hash, digest};
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (verified.count(key))
            return true;
    }
    // The lock is not held during this slow step. Two threads may both check the same pair; the
    // second insert then changes nothing.
    if (crypto_pwhash_str_verify(hash.constData(), utf8.constData(), quint64(utf8.size())) != 0)
        return false;
    const std::lock_guard<std::mutex> lock(mutex);
    verified.insert(key);
    return true;
}

void PasswordGate::install(Connection& connection, const QString& password)
{
    if (password.isEmpty())
        return;
    connection.execute(QStringLiteral("CREATE TABLE zx_gate (hash TEXT NOT NULL)"));
    connection.execute(QStringLiteral("INSERT INTO zx_gate (hash) VALUES (?)"), {hash(password)});
}

void PasswordGate::check(const Connection& connection, const std::optional<QString>& password)
{
    // Reading the schema is what tells a damaged or foreign file from a database.
    const bool gated = connection
                           .scalar(QStringLiteral("SELECT count(*) FROM sqlite_master "
                                                  "WHERE type = 'table' AND name = ?"),
                                   {kGateTable})
                           .toInt() > 0;
    if (!gated)
        return;
    Query gate(connection, QStringLiteral("SELECT hash FROM zx_gate"));
    if (!gate.next())
        return;
    const QByteArray stored = gate.value(0).toByteArray();
    if (!password || !verify(stored, *password))
        throw DbError(dberr::WrongPassword, QStringLiteral("Not a valid password."));
}

} // namespace store
