#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace exchange::web {

// Limits of a page download.
struct FetchOptions
{
    int timeoutMs = 30000;                 // the whole download, redirects included
    qint64 maxBytes = 10 * 1024 * 1024;    // a larger page is refused
    int maxRedirects = 5;
    // The value of an Authorization header, sent to the address asked for and
    // to redirects on the same scheme, host and port only; empty for none.
    QByteArray authorization;
    // Asks every cache on the way for the server's own copy.
    bool noCache = false;
};

struct FetchResult
{
    QByteArray body;
    QUrl address;            // where the page came from, after redirects
    QByteArray contentType;  // the Content-Type header
    std::optional<QString> failure; // why the page could not be had
};

// Pages are read over HTTPS only; plain HTTP only from this machine's own
// 127.0.0.1 (a local server, as tests use).
bool isAllowedAddress(const QUrl& address);

// Whether a text the user gave is meant as a web address rather than a file:
// it begins with http://, https:// or www.
bool looksLikeWebAddress(const QString& text);

// The address to download for a text the user gave: "www.site.com/r" and a
// plain http:// address of another machine are read over https. An address
// that cannot be read gives the reason instead.
std::optional<QUrl> webAddress(const QString& text, QString* refusal = nullptr);

// Downloads a page with the limits of `options`, following redirects to
// allowed addresses only. Runs an event loop of its own until the download
// ends, so it needs a Qt application object; windows stay responsive meanwhile.
FetchResult fetchPage(const QUrl& address, const FetchOptions& options = {});

} // namespace exchange::web
