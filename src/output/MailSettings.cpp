/*
 * Moves the mail settings between the settings store and memory, with the password sealed on one
 * side and clear on the other. Loading runs through openSettingsSecret and openStoredSecret,
 * saving through sealForStore, and both build a SealedSecret on the path from mailKeyFile. A
 * failed opening gives an empty secret and a failed sealing gives nothing, so the reason travels
 * apart, by the failure pointer or as the result of saveMailSettings.
 */
#include "output/MailSettings.h"

#include "core/Settings.h"
#include "output/SealedSecret.h"

#include <QFileInfo>
#include <QSettings>

namespace output {

QString mailKeyFile()
{
    // Built only to learn which folder the platform gives the settings file; nothing is read or
    // written through it.
    const QSettings store(QSettings::IniFormat, QSettings::UserScope, core::kSettingsName,
                          core::kSettingsName);
    return QFileInfo(store.fileName()).absolutePath() + QStringLiteral("/mail.key");
}

QString openStoredSecret(const QString& stored, QString* failure)
{
    if (stored.isEmpty())
        return {};
    // Written by hand into the settings file: used as it is.
    if (!SealedSecret::isSealed(stored))
        return stored;
    const SealedSecret secret(mailKeyFile());
    if (const auto opened = secret.open(stored))
        return *opened;
    if (failure)
        *failure = secret.failure();
    return {};
}

std::optional<QString> sealForStore(const QString& secret, QString* failure)
{
    // An empty secret gives an empty string, not nothing, so that callers do not take it for a
    // failed sealing.
    if (secret.isEmpty())
        return QString();
    const SealedSecret box(mailKeyFile());
    if (auto sealed = box.seal(secret))
        return sealed;
    if (failure)
        *failure = box.failure();
    return std::nullopt;
}

QString openSettingsSecret(core::Settings& settings, const QString& key, QString* failure)
{
    const QString stored = settings.value(key, {});
    const QString secret = openStoredSecret(stored, failure);
    // Written by hand into the settings file: used as it is, and sealed in the
    // file at once, so that it does not stay there in clear.
    if (!stored.isEmpty() && !SealedSecret::isSealed(stored)) {
        QString why;
        if (const auto sealed = sealForStore(stored, &why)) {
            settings.setValue(key, *sealed);
            settings.sync();
        } else if (failure) {
            *failure = why;
        }
    }
    return secret;
}

MailSettings loadMailSettings(core::Settings& settings, QString* failure)
{
    MailSettings mail;
    mail.server = settings.value(core::keys::SmtpServer, {}).trimmed();
    mail.mailFrom = settings.value(core::keys::SmtpMailFrom, {}).trimmed();
    mail.username = settings.value(core::keys::SmtpUsername, {});
    bool ok = false;
    const int port = settings.value(kSmtpPortKey, {}).trimmed().toInt(&ok);
    // Text that is no number or lies outside 1 to 65535 falls back to the default: "587" stays
    // 587, "70000" becomes 25.
    mail.port = ok && port > 0 && port < 65536 ? port : kDefaultSmtpPort;
    mail.password = openSettingsSecret(settings, core::keys::SmtpPassword, failure);
    return mail;
}

std::optional<QString> saveMailSettings(core::Settings& settings, const MailSettings& mail)
{
    QString why;
    // Sealed before the first setValue, so that a failure returns with the stored settings
    // untouched.
    const std::optional<QString> sealed = sealForStore(mail.password, &why);
    if (!sealed)
        return why;
    settings.setValue(core::keys::SmtpServer, mail.server);
    settings.setValue(kSmtpPortKey, QString::number(mail.port));
    settings.setValue(core::keys::SmtpMailFrom, mail.mailFrom);
    settings.setValue(core::keys::SmtpUsername, mail.username);
    settings.setValue(core::keys::SmtpPassword, *sealed);
    settings.sync();
    return std::nullopt;
}

} // namespace output
