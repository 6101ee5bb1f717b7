#include "shell/UpdateLink.h"

#include "core/Settings.h"
#include "exchange/WebFetch.h"
#include "output/MailSettings.h"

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
    area.password = output::openSettingsSecret(settings, core::keys::UpdatePassword, failure);
    return area;
}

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
