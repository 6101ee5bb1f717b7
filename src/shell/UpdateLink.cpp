#include "shell/UpdateLink.h"

#include "core/Settings.h"
#include "exchange/WebFetch.h"
#include "output/MailSettings.h"
#include "output/SealedSecret.h"

namespace shell {

namespace {

constexpr int kVersionFileSeconds = 30;
constexpr qint64 kVersionFileBytes = 1024 * 1024;

} // namespace

UpdateArea loadUpdateArea(core::Settings& settings, QString* failure)
{
    UpdateArea area;
    area.base = settings.value(core::keys::UpdateBase).trimmed();
    area.user = settings.value(core::keys::UpdateUser);
    const QString stored = settings.value(core::keys::UpdatePassword);
    if (stored.isEmpty())
        return area;
    if (!output::SealedSecret::isSealed(stored)) {
        area.password = stored;
        if (const auto why = storeUpdatePassword(settings, stored); why && failure)
            *failure = *why;
        return area;
    }
    const output::SealedSecret secret(output::mailKeyFile());
    if (const auto password = secret.open(stored))
        area.password = *password;
    else if (failure)
        *failure = secret.failure();
    return area;
}

std::optional<QString> storeUpdatePassword(core::Settings& settings, const QString& password)
{
    QString sealed;
    if (!password.isEmpty()) {
        const output::SealedSecret secret(output::mailKeyFile());
        const auto result = secret.seal(password);
        if (!result)
            return secret.failure();
        sealed = *result;
    }
    settings.setValue(core::keys::UpdatePassword, sealed);
    settings.sync();
    return std::nullopt;
}

tools::Fetch versionFileFetch()
{
    return [](const QUrl& address, const QByteArray& authorization) {
        exchange::web::FetchOptions options;
        options.timeoutMs = kVersionFileSeconds * 1000;
        options.maxBytes = kVersionFileBytes;
        options.authorization = authorization;
        options.noCache = true;
        exchange::web::FetchResult result = exchange::web::fetchPage(address, options);
        return tools::FetchAnswer{result.body, result.failure};
    };
}

} // namespace shell
