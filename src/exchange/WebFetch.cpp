/*
 * Turns a text the user gave into an address that may be asked for, and downloads the page behind
 * it. The rule of isAllowedAddress is applied in three places: to the typed text, to the address
 * passed to fetchPage, and to the target of each redirect. fetchPage looks synchronous to its
 * caller but waits in a local event loop, where the deadline, the size checks and the end of the
 * reply all meet; the first failure recorded there decides the result.
 */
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

// Compared as text with the host, so another name for this machine, such as localhost, does not
// match it.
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
        // The upgrade to https must also drop an explicit port 80, which belongs to plain HTTP; -1
        // means the scheme's default port. Another port, such as 8080, is kept.
        address.setScheme(QStringLiteral("https"));
        if (address.port() == 80)
            address.setPort(-1);
    }
    if (isAllowedAddress(address))
        return address;
    // An address that parses and has a host was refused for its scheme, ftp for example; anything
    // else is not an address at all.
    if (refusal) {
        *refusal = address.isValid() && !address.host().isEmpty()
                       ? messages::NotSecure.arg(t)
                       : messages::NotAnAddress.arg(t);
    }
    return std::nullopt;
}

namespace {

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    // A missing port counts as the scheme's default, so an https address without a port and the
    // same one with port 443 are one origin.
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == u"https" ? 443 : 80) == b.port(b.scheme() == u"https" ? 443 : 80);
}

} // namespace

FetchResult fetchPage(const QUrl& address, const FetchOptions& options)
{
    FetchResult result;
    result.address = address;
    if (!isAllowedAddress(address)) {
        result.failure = messages::NotSecure.arg(address.toString());
        return result;
    }
    QNetworkAccessManager manager;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    std::optional<QString> failure;
    QNetworkReply* current = nullptr;
    // Keeps the first reason only, because abort() ends the reply with an error of its own.
    // Aborting also emits finished, which leaves the event loop.
    auto stop = [&](const QString& why) {
        if (!failure)
            failure = why;
        if (current)
            current->abort();
    };
    const QString tooLarge = messages::TooLarge.arg(options.maxBytes / (1024 * 1024));
    const QString timedOut = messages::TimedOut.arg(options.timeoutMs / 1000.0);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { stop(timedOut); });
    // Started once before the loop, so the time is shared by all redirects; the transfer timeout
    // set below starts anew with each request.
    deadline.start(options.timeoutMs);

    // Redirects are followed here, one request each, so that every address on
    // the way is checked before it is asked for.
    QUrl next = address;
    for (int redirects = 0;; ++redirects) {
        QNetworkRequest request(next);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
        request.setTransferTimeout(options.timeoutMs);
        request.setHeader(QNetworkRequest::UserAgentHeader,
                          QStringLiteral("Mozilla/5.0 (X11; Linux x86_64) SaporiaZestra/5.1"));
        request.setRawHeader("Accept", "text/html,application/xhtml+xml;q=0.9,*/*;q=0.5");
        // Checked against the first address on every hop, so a redirect to another host does not
        // receive the credentials.
        if (!options.authorization.isEmpty() && sameOrigin(next, address))
            request.setRawHeader("Authorization", options.authorization);
        if (options.noCache) {
            request.setRawHeader("Cache-Control", "no-cache");
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                                 QNetworkRequest::AlwaysNetwork);
        }
        std::unique_ptr<QNetworkReply> reply(manager.get(request));
        current = reply.get();
        QNetworkReply* r = current;
        // The body of a redirect answer must not end up in front of the page that follows it.
        result.body.clear();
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
        // A reply that has already finished would never quit the loop again, and waiting for it
        // would hang.
        if (!r->isFinished() && !failure)
            loop.exec();
        // The stop lambda outlives this reply, which is deleted at the end of the round, so it
        // must not keep the pointer.
        current = nullptr;
        if (!failure)
            result.body += r->readAll();
        result.address = r->url();
        result.contentType = r->header(QNetworkRequest::ContentTypeHeader).toString().toUtf8();
        const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (failure)
            break;
        // Tested before the error cases, since a redirect is not a failure. A relative Location is
        // resolved against the address just read.
        if (isRedirect(status)) {
            const QUrl target = r->url().resolved(QUrl::fromEncoded(r->rawHeader("Location")));
            // With a limit of 5, redirects 0 to 4 are followed and the sixth redirect answer
            // fails, after six requests in all.
            if (redirects >= options.maxRedirects) {
                failure = messages::TooManyRedirects.arg(options.maxRedirects);
            } else if (!isAllowedAddress(target)) {
                failure = messages::RedirectRefused.arg(target.toString());
            } else {
                next = target;
                continue;
            }
        } else if (r->error() == QNetworkReply::OperationCanceledError ||
                   r->error() == QNetworkReply::TimeoutError) {
            // The failure is still unset here, so the abort did not come from stop but from the
            // request's own transfer timeout.
            failure = timedOut;
        } else if (status >= 400) {
            failure = messages::ServerAnswered.arg(status).arg(
                r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
        } else if (r->error() != QNetworkReply::NoError) {
            failure = r->errorString();
        }
        break;
    }
    deadline.stop();
    result.failure = failure;
    // A failed download hands out no partial page; address and contentType still describe the last
    // answer.
    if (result.failure)
        result.body.clear();
    return result;
}

} // namespace exchange::web
