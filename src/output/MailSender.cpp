/*
 * Sends one mail over SMTP through libcurl. sendMail checks the addresses and the server name,
 * lets mailTls decide on encryption, has composeMessage build the whole message in memory, and
 * then runs one blocking transfer. During that transfer libcurl fetches the message through
 * readUpload and hands the server's replies to traceReplies, which passes them to the caller's
 * progress function. sendRefusal is a separate check for missing settings that sendMail does not
 * call itself.
 */
#include "output/MailSender.h"

#include <QRandomGenerator>
#include <QStringList>

#include <arpa/inet.h>
#include <curl/curl.h>

#include <mutex>

namespace output {

namespace {

// On this port TLS starts with the connection itself, before any SMTP command.
constexpr int kSmtpsPort = 465;
// The longest encoded line without its CRLF, counting the "=" of a soft line break.
constexpr int kQpLineLength = 76;

// Header text on one line: control characters become spaces.
QString headerText(QString text)
{
    // A line break typed into a subject would otherwise end the header and start another. Each
    // control character becomes one space, so the length stays the same.
    for (QChar& c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    }
    return text;
}

// A header value, encoded as RFC 2047 words when it is not plain ASCII.
QByteArray encodedHeader(const QString& text)
{
    const QString line = headerText(text);
    bool ascii = true;
    for (const QChar c : line)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return line.toLatin1();
    // Words of at most 45 bytes, cut between characters.
    QByteArrayList words;
    // 45 bytes become 60 base64 characters, and the 12 around them make 72, within the 75 that RFC
    // 2047 allows for one word. Of 30 letters "é" (2 bytes each) the first word takes 22, since a
    // 23rd would make 46 bytes, and the second takes 8.
    QByteArray word;
    for (qsizetype i = 0; i < line.size(); ++i) {
        qsizetype end = i + 1;
        // Both halves of a surrogate pair are converted together, because half a pair has no UTF-8
        // form.
        if (line.at(i).isHighSurrogate() && end < line.size())
            ++end;
        const QByteArray piece = line.mid(i, end - i).toUtf8();
        if (word.size() + piece.size() > 45) {
            words << word;
            word.clear();
        }
        word += piece;
        i = end - 1;
    }
    if (!word.isEmpty())
        words << word;
    QByteArrayList encoded;
    for (const QByteArray& w : words)
        encoded << "=?UTF-8?B?" + w.toBase64() + "?=";
    // The line break and space fold the header. Readers drop white space between neighbouring
    // encoded words, so the text joins without a gap.
    return encoded.join("\r\n ");
}

// The left part is 16 random bytes written as 32 hex digits; the right part is the sender's
// domain.
QByteArray messageId(const QString& from)
{
    const qsizetype at = from.lastIndexOf(QLatin1Char('@'));
    const QString domain = at >= 0 ? from.mid(at + 1) : QStringLiteral("localhost");
    QByteArray random(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()),
                                          random.size() / 4);
    return "<" + random.toHex() + "@" + domain.toUtf8() + ">";
}

void initialiseCurl()
{
    // libcurl's global set-up has to precede its other calls. With call_once, threads that send
    // their first mail at the same time wait for a single initialisation.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The message handed to the transport piece by piece.
struct Upload
{
    QByteArray data;
    qsizetype offset = 0;
};

// Copies as much as fits and moves the offset on. For 40000 bytes and a buffer of 16384 the calls
// return 16384, 16384 and 7232; a further call returns 0, which means end of data.
size_t readUpload(char* buffer, size_t size, size_t count, void* user)
{
    auto* upload = static_cast<Upload*>(user);
    const qsizetype room = qsizetype(size * count);
    const qsizetype n = std::min(room, upload->data.size() - upload->offset);
    memcpy(buffer, upload->data.constData() + upload->offset, size_t(n));
    upload->offset += n;
    return size_t(n);
}

int traceReplies(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    // Only what the server answers is reported. The other kinds include the commands and the
    // message being sent.
    if (type != CURLINFO_HEADER_IN)
        return 0;
    const auto* progress = static_cast<const std::function<void(const QString&)>*>(user);
    if (*progress) {
        // The data has no terminating zero, so its length must come from size. One call may hold
        // several reply lines.
        const QString reply = QString::fromUtf8(data, qsizetype(size)).trimmed();
        for (const QString& line : reply.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            (*progress)(line.trimmed());
    }
    return 0;
}

} // namespace

std::optional<QString> sendRefusal(const MailSettings& settings, const QString& sendTo)
{
    // The first missing item decides the text. Only emptiness is tested; the form of the addresses
    // is left to isMailAddress.
    if (settings.server.trimmed().isEmpty())
        return mailtext::NoServer;
    if (settings.mailFrom.trimmed().isEmpty())
        return mailtext::NoSender;
    if (sendTo.trimmed().isEmpty())
        return mailtext::NoRecipient;
    return std::nullopt;
}

bool isLoopbackServer(const QString& server)
{
    // Judged from the text alone, without a name look-up: another host name that resolves to this
    // machine gives false.
    QString name = server.trimmed().toLower();
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    if (name == QLatin1String("localhost"))
        return true;
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    const QByteArray text = name.toLatin1();
    in_addr v4{};
    if (inet_pton(AF_INET, text.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.constData(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
    return false;
}

MailTls mailTls(const MailSettings& settings, bool plainLoginToLoopback)
{
    // The order of the tests matters: this port means TLS from the start, whether or not there is
    // a login. Without a user name no password is sent, so encryption is merely tried; with one it
    // is required, unless the caller permits a plain login to a loopback server.
    if (settings.port == kSmtpsPort)
        return MailTls::Implicit;
    if (settings.username.isEmpty())
        return MailTls::IfOffered;
    if (plainLoginToLoopback && isLoopbackServer(settings.server))
        return MailTls::IfOffered;
    return MailTls::Required;
}

bool isMailAddress(const QString& address)
{
    // Needs text on both sides of the last "@". The characters refused below would break the
    // <address> form used in the envelope and headers, or make a list of several addresses.
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    if (at <= 0 || at == address.size() - 1)
        return false;
    for (const QChar c : address) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || c == QLatin1Char('<') ||
            c == QLatin1Char('>') || c == QLatin1Char(','))
            return false;
    }
    return true;
}

QByteArray quotedPrintable(const QByteArray& bytes)
{
    QByteArray out;
    out.reserve(bytes.size() * 11 / 10 + 16);
    int column = 0;
    // A token is one character or a whole "=XX" and is never divided. The limit of 75 leaves room
    // for the soft break's "=": at column 72 "=C3" still fits, at column 73 it goes to the next
    // line.
    const auto put = [&](const QByteArray& token) {
        if (column + token.size() > kQpLineLength - 1) {
            out += "=\r\n";
            column = 0;
        }
        out += token;
        column += int(token.size());
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes.at(i));
        // Only a CRLF pair passes as a real line break. A CR or LF on its own is encoded below as
        // =0D or =0A.
        if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n') {
            // A space or tab before a line end would be lost on the way.
            if (!out.isEmpty() && (out.endsWith(' ') || out.endsWith('\t')) && column > 0) {
                // The blank is taken back and written again in encoded form, so "abc " before a
                // line end becomes "abc=20". The column is reduced first so that put measures the
                // line correctly.
                const char last = out.back();
                out.chop(1);
                --column;
                put(QByteArray("=") + QByteArray(1, last).toHex().toUpper());
            }
            out += "\r\n";
            column = 0;
            ++i;
            continue;
        }
        if ((c >= 33 && c <= 126 && c != '=') || c == ' ' || c == '\t')
            put(QByteArray(1, char(c)));
        else
            put("=" + QByteArray(1, char(c)).toHex().toUpper());
    }
    return out;
}

QByteArray composeMessage(const MailSettings& settings, const MailMessage& mail,
                          const QDateTime& date)
{
    QString text;
    if (mail.html) {
        // The typed message is plain text and gets escaped, whereas mail.body is already HTML and
        // is inserted as it stands.
        QString message = mail.message.toHtmlEscaped();
        message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        message.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        text = message + QStringLiteral("\r\n") + mail.body;
    } else {
        QString message = mail.message;
        // Going through a bare LF first keeps an existing CRLF from becoming CR CR LF.
        // quotedPrintable needs the pairs to recognise line breaks.
        message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        message.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        text = message + QStringLiteral("\r\n") + mail.body;
    }
    QByteArray out;
    out += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    out += "From: <" + headerText(settings.mailFrom.trimmed()).toUtf8() + ">\r\n";
    out += "To: <" + headerText(mail.sendTo.trimmed()).toUtf8() + ">\r\n";
    out += "Subject: " + encodedHeader(mail.subject) + "\r\n";
    out += "Message-ID: " + messageId(settings.mailFrom.trimmed()) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += mail.html ? "Content-Type: text/html; charset=UTF-8\r\n"
                     : "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: quoted-printable\r\n";
    // The empty line ends the headers; everything after it is content.
    out += "\r\n";
    out += quotedPrintable(text.toUtf8());
    if (!out.endsWith("\r\n"))
        out += "\r\n";
    return out;
}

QByteArray mailServerUrl(const QString& server, int port, bool smtps)
{
    QByteArray host = server.trimmed().toUtf8();
    // Host names and IPv4 addresses hold no colon; an IPv6 literal always does.
    if (host.contains(':') && !host.startsWith('['))
        host = "[" + host + "]";
    return (smtps ? QByteArray("smtps://") : QByteArray("smtp://")) + host + ":" +
           QByteArray::number(port);
}

SendResult sendMail(const MailSettings& settings, const MailMessage& mail,
                    const std::function<void(const QString&)>& progress, bool plainLoginToLoopback)
{
    const QString from = settings.mailFrom.trimmed();
    const QString to = mail.sendTo.trimmed();
    if (!isMailAddress(from))
        return {false, 0, QStringLiteral("The sender address %1 is not an e-mail address.").arg(from)};
    if (!isMailAddress(to))
        return {false, 0, QStringLiteral("The address %1 is not an e-mail address.").arg(to)};
    const QString server = settings.server.trimmed();
    // Limits the name to characters of host names and address literals. A "/", "@" or "?" would
    // change how the URL built from it is divided.
    for (const QChar c : server) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') ||
              c == QLatin1Char(':') || c == QLatin1Char('[') || c == QLatin1Char(']')))
            return {false, 0, QStringLiteral("The server name %1 is not valid.").arg(server)};
    }

    initialiseCurl();
    CURL* curl = curl_easy_init();
    if (!curl)
        return {false, CURLE_FAILED_INIT, QStringLiteral("The mail transport could not start.")};

    const MailTls tls = mailTls(settings, plainLoginToLoopback);
    const bool smtps = tls == MailTls::Implicit;
    const QByteArray url = mailServerUrl(server, settings.port, smtps);
    // The envelope uses the same trimmed addresses as the headers that composeMessage writes.
    const QByteArray mailFrom = "<" + from.toUtf8() + ">";
    const QByteArray rcpt = "<" + to.toUtf8() + ">";
    const QByteArray user = settings.username.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    curl_slist* recipients = curl_slist_append(nullptr, rcpt.constData());
    Upload upload{composeMessage(settings, mail), 0};
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // Keeps libcurl from using signals for its timeouts, which matters in a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(settings.answerSeconds));
    // Ends a transfer that stays below one byte per second for answerSeconds. The option before it
    // limits the wait for a server reply; no limit is set on the total time.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(settings.answerSeconds));
    // Applies to a connection that starts in plain text. CURLUSESSL_ALL fails if it cannot be
    // upgraded to TLS, while CURLUSESSL_TRY carries on without.
    if (!smtps)
        curl_easy_setopt(curl, CURLOPT_USE_SSL,
                         long(tls == MailTls::Required ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (!settings.username.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, mailFrom.constData());
    // libcurl keeps only the pointer to this list, as it does for the upload, the error buffer and
    // the progress function, so all of them must live until the transfer has ended.
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.data.size()));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, traceReplies);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &progress);
    // The debug function is called only in verbose mode, so progress reports depend on this
    // option.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);

    const CURLcode rc = curl_easy_perform(curl);
    // Freed whatever the result, and only after the transfer, which still reads the list.
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (rc == CURLE_OK)
        return {true, 0, {}};
    if (rc == CURLE_USE_SSL_FAILED && tls == MailTls::Required)
        return {false, long(rc), mailtext::NoTls.arg(server)};
    // The general text for the code comes first, followed in brackets by libcurl's detail if it
    // wrote one. The buffer starts zeroed and belongs to this function, so it can still be read
    // after the clean-up.
    QString description = QString::fromUtf8(curl_easy_strerror(rc));
    if (errorText[0] != '\0')
        description += QStringLiteral(" (") + QString::fromUtf8(errorText) + QLatin1Char(')');
    return {false, long(rc), description};
}

} // namespace output
