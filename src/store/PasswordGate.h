#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace store {

class Connection;

// A database password is a gate, not encryption: an Argon2 hash of the password
// in an engine table. Opening a gated file asks for the password that matches
// the hash; a file without a gate opens with any password or none.
class PasswordGate
{
public:
    // Writes the gate of a new file (nothing for an empty password).
    static void install(Connection& connection, const QString& password);
    // Throws DbError with dberr::WrongPassword unless the file has no gate or the
    // password matches it.
    static void check(const Connection& connection, const std::optional<QString>& password);

    static QByteArray hash(const QString& password);
    // Hash checks are deliberately slow; a pair that passed once in this run
    // passes again without the check, so it is remembered (by a digest of the
    // password, never the password).
    static bool verify(const QByteArray& hash, const QString& password);
};

} // namespace store
