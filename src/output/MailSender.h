#pragma once

#include "output/MailSettings.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace output {

// One mail as the mail window sends it.
struct MailMessage
{
    QString sendTo;
    QString subject;
    QString message; // the user's own words, before the recipes
    QString body;    // the recipes' mail body
    bool html = true;
};

// The checks of Send Mail, in order: the refusal text, or nothing.
namespace mailtext {
inline const QString NoServer = QStringLiteral("Enter the server name or IP address through Setup");
inline const QString NoSender = QStringLiteral("Enter the sender e-mail address through Setup");
inline const QString NoRecipient = QStringLiteral("Enter the recepient e-mail address");
inline const QString Connecting = QStringLiteral("Connecting ...");
inline const QString Sent = QStringLiteral("Mail sent.");
} // namespace mailtext
std::optional<QString> sendRefusal(const MailSettings& settings, const QString& sendTo);

// Whether a text can stand as one address of a mail envelope: no spaces,
// control characters or angle brackets, one "@" with text on either side.
bool isMailAddress(const QString& address);

// The whole message as it goes to the server: headers (Date, From, To,
// Subject, Message-ID, MIME-Version, Content-Type with charset UTF-8,
// quoted-printable transfer encoding) and the body: the user's message, a line
// break and the recipes. In an HTML mail the user's message is escaped and its
// line breaks become "<br>".
QByteArray composeMessage(const MailSettings& settings, const MailMessage& mail,
                          const QDateTime& date = QDateTime::currentDateTime());

// Quoted-printable text of UTF-8 bytes, lines of at most 76 characters.
QByteArray quotedPrintable(const QByteArray& bytes);

struct SendResult
{
    bool sent = false;
    long error = 0;      // the transport's error number when not sent
    QString description; // what went wrong
};

// How the connection to the mail server is protected.
enum class MailTls
{
    Implicit, // SMTPS: TLS from the first byte (port 465)
    Required, // STARTTLS, and no mail at all when the server does not offer it
    IfOffered // STARTTLS when the server offers it, else plain
};

// Whether the server named is this computer: 127.0.0.0/8, ::1 (also in
// brackets or IPv4-mapped) or "localhost".
bool isLoopbackServer(const QString& server);

// The protection of a sending: SMTPS on port 465; with a user name set,
// STARTTLS is required so that the user name and password never cross the
// network in clear, except to a server on this computer while
// `plainLoginToLoopback` holds; without a user name, STARTTLS when offered.
MailTls mailTls(const MailSettings& settings, bool plainLoginToLoopback = true);

// The transport's address of the server: "smtp://HOST:PORT", or "smtps://"
// for SMTPS. An IPv6 literal such as "::1" goes in brackets ("[::1]") so its
// colons are not read as the port; one already in brackets, a host name and
// an IPv4 address stay as typed.
QByteArray mailServerUrl(const QString& server, int port, bool smtps);

namespace mailtext {
// The refusal when a log-in would have to go over a plain connection.
inline const QString NoTls = QStringLiteral(
    "The mail server %1 does not offer an encrypted connection (STARTTLS), so the user name and "
    "password were not sent and the mail was not sent. Use the port of the server for encrypted "
    "mail (587 with STARTTLS, or 465 for SMTPS) in Setup.");
} // namespace mailtext

// Sends the mail through the server of the settings, protected as `mailTls`
// says, with a log-in when a user name is set. Each reply of the server is
// handed to `progress` as it comes; the call returns when the server accepted
// the message or the transport gave up.
SendResult sendMail(const MailSettings& settings, const MailMessage& mail,
                    const std::function<void(const QString&)>& progress = {},
                    bool plainLoginToLoopback = true);

} // namespace output
