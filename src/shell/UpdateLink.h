#pragma once

#include "tools/WebUpdate.h"

#include <QString>

namespace core {
class Settings;
}

namespace shell {

// The update area of the web site as the settings give it: the base address
// (`UpdateBase`), the user (`UpdateUser`) and the password (`UpdatePassword`),
// which the store keeps sealed with the key of the mail password.
struct UpdateArea
{
    QString base;
    QString user;
    QString password; // in clear, in memory only
};

// Reads the update area. A password written into the settings file by hand
// is sealed there at once; one that cannot be unsealed reads empty and
// `failure` says why.
UpdateArea loadUpdateArea(core::Settings& settings, QString* failure = nullptr);

// Stores the update password sealed (an empty one empty); the reason when it
// could not be sealed, and nothing is stored then.
std::optional<QString> storeUpdatePassword(core::Settings& settings, const QString& password);

// The download of a version file: the web import's download, over https only
// (plain http only from 127.0.0.1), asking past every cache, with limits for
// a one-line file.
tools::Fetch versionFileFetch();

} // namespace shell
