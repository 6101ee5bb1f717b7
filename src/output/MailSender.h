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

// Sends the mail through the server of the settings: SMTP with STARTTLS when the
// server offers it, SMTPS on port 465, log-in when a user name is set. Each
// reply of the server is handed to `progress` as it comes; the call returns
// when the server accepted the message or the transport gave up.
SendResult sendMail(const MailSettings& settings, const MailMessage& mail,
                    const std::function<void(const QString&)>& progress = {});

} // namespace output
