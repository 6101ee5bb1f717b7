/*
 * Carries the update area's log-in between the settings, where the password lies sealed, and the
 * download that uses it. Loading opens the seal, storing applies it, and the fetch function
 * decides for each request whether a log-in may go out at all.
 */
#include "shell/UpdateLink.h"

#include "core/Settings.h"
#include "exchange/WebFetch.h"
#include "output/MailSender.h"
#include "output/MailSettings.h"

namespace shell {

namespace {

constexpr int kVersionFileSeconds = 30;
constexpr qint64 kVersionFileBytes = 1024 * 1024;

// The address put in for %1 has its user info removed, so a password written into it does not show
// up in the message.
const QString kNoPlainLogin = QStringLiteral(
    "the update area's user name and password go over an encrypted connection (https) only, "
    "and %1 is not one, so nothing was sent.");

} // namespace

UpdateArea loadUpdateArea(core::Settings& settings, QString* failure)
{
    UpdateArea area;
    area.base = settings.value(core::keys::UpdateBase).trimmed();
    area.user = settings.value(core::keys::UpdateUser);
    area.password = output::openSettingsSecret(settings, core::keys::UpdatePassword, failure);
    return area;
}

// An empty optional means success here; a value is the reason for the failure, and the old setting
// then stays as it was.
std::optional<QString> storeUpdatePassword(core::Settings& settings, const QString& password)
{
    QString why;
    const std::optional<QString> sealed = output::sealForStore(password, &why);
    if (!sealed)
        return why;
    settings.setValue(core::keys::UpdatePassword, *sealed);
    settings.sync();
    return std::nullopt;
}

tools::Fetch versionFileFetch()
{
    // Needs no captures, so the function can outlive its maker. Plain http passes without a
    // log-in; with one, a remote host gets an empty body and the refusal as the failure, before
    // any request is made.
    return [](const QUrl& address, const QByteArray& authorization) {
        // A log-in over plain http would cross the network readable by anyone
        // on the way; only a server on this computer may take it.
        if (!authorization.isEmpty() &&
            address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 &&
            !output::isLoopbackServer(address.host()))
            return tools::FetchAnswer{
                {}, kNoPlainLogin.arg(address.toDisplayString(QUrl::RemoveUserInfo))};
        exchange::web::FetchOptions options;
        // The limit is in seconds, the option in milliseconds: 30 becomes 30000.
        options.timeoutMs = kVersionFileSeconds * 1000;
        options.maxBytes = kVersionFileBytes;
        options.authorization = authorization;
        options.noCache = true;
        exchange::web::FetchResult result = exchange::web::fetchPage(address, options);
        return tools::FetchAnswer{result.body, result.failure};
    };
}

} // namespace shell
