#include "exchange/WebFetch.h"

#include "exchange/WebMessages.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace exchange::web {

namespace {

const QString kLoopback = QStringLiteral("127.0.0.1");

bool hasScheme(const QString& text, QLatin1StringView scheme)
{
    return text.startsWith(scheme, Qt::CaseInsensitive);
}

} // namespace

bool isAllowedAddress(const QUrl& address)
{
    if (!address.isValid() || address.host().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    return scheme == u"https" || (scheme == u"http" && address.host() == kLoopback);
}

bool looksLikeWebAddress(const QString& text)
{
    const QString t = text.trimmed();
    return hasScheme(t, QLatin1StringView("http://")) ||
           hasScheme(t, QLatin1StringView("https://")) ||
           hasScheme(t, QLatin1StringView("www."));
}

std::optional<QUrl> webAddress(const QString& text, QString* refusal)
{
    QString t = text.trimmed();
    if (hasScheme(t, QLatin1StringView("www.")))
        t.prepend(QStringLiteral("https://"));
    QUrl address(t, QUrl::StrictMode);
    if (address.scheme().compare(QLatin1StringView("http"), Qt::CaseInsensitive) == 0 &&
        address.host() != kLoopback) {
        address.setScheme(QStringLiteral("https"));
        if (address.port() == 80)
            address.setPort(-1);
    }
    if (isAllowedAddress(address))
        return address;
    if (refusal) {
        *refusal = address.isValid() && !address.host().isEmpty()
                       ? messages::NotSecure.arg(t)
                       : messages::NotAnAddress.arg(t);
    }
    return std::nullopt;
}

FetchResult fetchPage(const QUrl& address, const FetchOptions& options)
{
    FetchResult result;
    result.address = address;
    if (!isAllowedAddress(address)) {
        result.failure = messages::NotSecure.arg(address.toString());
        return result;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(options.maxRedirects);
    request.setTransferTimeout(options.timeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Mozilla/5.0 (X11; Linux x86_64) SaporiaZestra/5.1"));
    request.setRawHeader("Accept", "text/html,application/xhtml+xml;q=0.9,*/*;q=0.5");

    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    std::optional<QString> failure;
    auto stop = [&](const QString& why) {
        if (!failure)
            failure = why;
        reply->abort();
    };
    QNetworkReply* r = reply.get();
    QObject::connect(r, &QNetworkReply::redirected, r, [&, r](const QUrl& to) {
        if (isAllowedAddress(to))
            emit r->redirectAllowed();
        else
            stop(messages::RedirectRefused.arg(to.toString()));
    });
    const QString tooLarge = messages::TooLarge.arg(options.maxBytes / (1024 * 1024));
    QObject::connect(r, &QNetworkReply::metaDataChanged, r, [&, r] {
        const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > options.maxBytes)
            stop(tooLarge);
    });
    QObject::connect(r, &QNetworkReply::readyRead, r, [&, r] {
        result.body += r->readAll();
        if (result.body.size() > options.maxBytes)
            stop(tooLarge);
    });
    QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, r,
                     [&] { stop(messages::TimedOut.arg(options.timeoutMs / 1000.0)); });
    deadline.start(options.timeoutMs);
    if (!r->isFinished())
        loop.exec();
    deadline.stop();
    if (!failure)
        result.body += r->readAll();

    result.address = r->url();
    result.contentType = r->header(QNetworkRequest::ContentTypeHeader).toString().toUtf8();
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (failure) {
        result.failure = failure;
    } else if (r->error() == QNetworkReply::TooManyRedirectsError) {
        result.failure = messages::TooManyRedirects.arg(options.maxRedirects);
    } else if (r->error() == QNetworkReply::OperationCanceledError ||
               r->error() == QNetworkReply::TimeoutError) {
        result.failure = messages::TimedOut.arg(options.timeoutMs / 1000.0);
    } else if (status >= 400) {
        result.failure = messages::ServerAnswered.arg(status).arg(
            r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    } else if (r->error() != QNetworkReply::NoError) {
        result.failure = r->errorString();
    }
    if (result.failure)
        result.body.clear();
    return result;
}

} // namespace exchange::web
