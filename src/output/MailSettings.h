#pragma once

#include <QString>

#include <optional>

namespace core {
class Settings;
}

namespace output {

// Settings key of the server's port (the other mail settings are the SMPT_*
// keys of the settings store).
inline const QString kSmtpPortKey = QStringLiteral("SMPT_Port");
inline constexpr int kDefaultSmtpPort = 25;

// The server settings of the mail window and the set-up window. The password
// is held in clear only in memory; the settings store keeps it sealed.
struct MailSettings
{
    QString server;
    int port = kDefaultSmtpPort;
    QString mailFrom;
    QString username;
    QString password;
    // How long the server may take to answer before the sending gives up; not
    // stored.
    int answerSeconds = 60;
};

// Where the key that seals the mail password is kept: beside the settings file.
QString mailKeyFile();

// Secrets the settings store keeps (the mail password, the update area's
// password) are sealed with that key. The secret of a stored text: a sealed
// text opened, one typed into the settings file by hand taken as it is; empty
// when it cannot be unsealed, and `failure` says why.
QString openStoredSecret(const QString& stored, QString* failure = nullptr);
// The text to store for a secret: sealed, an empty one empty. Nothing when it
// could not be sealed, and `failure` says why.
std::optional<QString> sealForStore(const QString& secret, QString* failure = nullptr);
// The secret under `key` of the settings store; one typed into the settings
// file by hand is sealed there at once.
QString openSettingsSecret(core::Settings& settings, const QString& key, QString* failure = nullptr);

// Reads the mail settings; absent keys read empty (the port 25). A password
// that cannot be unsealed reads empty and `failure` tells why.
MailSettings loadMailSettings(core::Settings& settings, QString* failure = nullptr);

// Stores the mail settings, the password sealed (an empty password is stored
// empty). The reason when the password could not be sealed; nothing is stored
// then.
std::optional<QString> saveMailSettings(core::Settings& settings, const MailSettings& mail);

} // namespace output
