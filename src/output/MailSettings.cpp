#include "output/MailSettings.h"

#include "core/Settings.h"
#include "output/SealedSecret.h"

#include <QFileInfo>
#include <QSettings>

namespace output {

QString mailKeyFile()
{
    const QSettings store(QSettings::IniFormat, QSettings::UserScope, core::kSettingsName,
                          core::kSettingsName);
    return QFileInfo(store.fileName()).absolutePath() + QStringLiteral("/mail.key");
}

MailSettings loadMailSettings(core::Settings& settings, QString* failure)
{
    MailSettings mail;
    mail.server = settings.value(core::keys::SmtpServer, {}).trimmed();
    mail.mailFrom = settings.value(core::keys::SmtpMailFrom, {}).trimmed();
    mail.username = settings.value(core::keys::SmtpUsername, {});
    bool ok = false;
    const int port = settings.value(kSmtpPortKey, {}).trimmed().toInt(&ok);
    mail.port = ok && port > 0 && port < 65536 ? port : kDefaultSmtpPort;
    const QString stored = settings.value(core::keys::SmtpPassword, {});
    if (stored.isEmpty())
        return mail;
    const SealedSecret secret(mailKeyFile());
    if (!SealedSecret::isSealed(stored)) {
        // Written by hand into the settings file: used as it is, and sealed in
        // the file at once, so that it does not stay there in clear.
        mail.password = stored;
        if (const auto sealed = secret.seal(stored)) {
            settings.setValue(core::keys::SmtpPassword, *sealed);
            settings.sync();
        }
        return mail;
    }
    if (const auto password = secret.open(stored))
        mail.password = *password;
    else if (failure)
        *failure = secret.failure();
    return mail;
}

std::optional<QString> saveMailSettings(core::Settings& settings, const MailSettings& mail)
{
    QString sealed;
    if (!mail.password.isEmpty()) {
        const SealedSecret secret(mailKeyFile());
        const auto result = secret.seal(mail.password);
        if (!result)
            return secret.failure();
        sealed = *result;
    }
    settings.setValue(core::keys::SmtpServer, mail.server);
    settings.setValue(kSmtpPortKey, QString::number(mail.port));
    settings.setValue(core::keys::SmtpMailFrom, mail.mailFrom);
    settings.setValue(core::keys::SmtpUsername, mail.username);
    settings.setValue(core::keys::SmtpPassword, sealed);
    settings.sync();
    return std::nullopt;
}

} // namespace output
