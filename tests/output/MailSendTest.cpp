/*
 * Sends real mails through output::sendMail to small servers on this computer, and checks the
 * sender's helper functions directly. The MailSendTest cases start a MailServer on a
 * received.jsonl file in the test's temporary folder, point the sender at its port with
 * settings(), and read back with received() what arrived. Bodies arrive as quoted-printable, so
 * decodeQuotedPrintable() undoes that before they are compared. The MailChecks cases need no
 * server: they run tables of inputs through the choice of encryption, the server address, the
 * refusals and the body encoding.
 */
#include "output/MailBody.h"
#include "output/MailSender.h"

#include "MailServer.h"
#include "OutputFixture.h"
#include "support/TempDir.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>

namespace {

// Joins the lines split by soft breaks ("=" at a line end), then turns every "=XX" into one byte.
// "=C3=BC" becomes the bytes C3 BC, which is one "ü" in UTF-8, so a caller converts from UTF-8
// only after the whole text is decoded. Hard line breaks stay.
QByteArray decodeQuotedPrintable(QByteArray text)
{
    text.replace("=\r\n", "");
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An "=" with fewer than two characters after it is copied as it stands, so mid() always
        // has a full pair to convert.
        if (text[i] == '=' && i + 2 < text.size()) {
            out += QByteArray::fromHex(text.mid(i + 1, 2));
            // Passes the two hex digits; the loop's own step passes the "=".
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

class MailSendTest : public TempDirTest
{
protected:
    // Skipping here ends the test before its body runs, so a computer without the package reports
    // skipped tests and not failed ones.
    void SetUp() override
    {
        if (!aiosmtpdInstalled())
            GTEST_SKIP() << "python3-aiosmtpd is not installed (scripts/setup installs it)";
    }

    // With the defaults, user and password are empty, which is the case without a log-in. The
    // sender address is fixed, and the first test looks for it again in the received mail.
    output::MailSettings settings(int port, const QString& user = {},
                                  const QString& password = {}) const
    {
        return {QStringLiteral("127.0.0.1"), port, QStringLiteral("chef@example.org"), user,
                password, 5};
    }

    // The messages the server received, in order.
    QList<QJsonObject> received() const
    {
        QList<QJsonObject> messages;
        QFile file(path(QStringLiteral("received.jsonl")));
        // No file counts as no messages. The tests that expect a failed sending rely on this when
        // they ask for an empty list.
        if (!file.open(QIODevice::ReadOnly))
            return messages;
        for (const QByteArray& line : file.readAll().split('\n')) {
            // The file holds one JSON object per line, so the split leaves an empty piece after
            // the last line break; counting it would add an empty message.
            if (!line.isEmpty())
                messages << QJsonDocument::fromJson(line).object();
        }
        return messages;
    }

    // Listening without naming a port lets the system pick a free one. Once the probe is destroyed
    // nobody listens there, so a connection to that port is refused.
    static int unusedPort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        return probe.serverPort(); // closed again when the probe goes
    }
};

TEST_F(MailSendTest, ServerReceivesHeadersBodyAndLogin)
{
    MailServer server(QStringLiteral("smtp"), path(QStringLiteral("received.jsonl")));
    ASSERT_GT(server.port(), 0);
    const QString body = output::htmlMailBody(outputtest::sampleRecipe());
    // The "ü" forces an encoded subject, and the angle brackets and line break in the introduction
    // show whether it is turned into HTML before it is put in front of the body.
    const output::MailMessage mail{QStringLiteral("friend@example.net"),
                                   QStringLiteral("Crumble \u00FCber alles"),
                                   QStringLiteral("Try this <one>\nat home"), body, true};
    QStringList progress;
    const output::SendResult result =
        output::sendMail(settings(server.port(), QStringLiteral("cook"), QStringLiteral("secret pass")),
                         mail, [&](const QString& line) { progress << line; });
    ASSERT_TRUE(result.sent) << result.error << " " << result.description.toStdString();
    // 235 is the SMTP reply to an accepted log-in.
    EXPECT_TRUE(progress.filter(QStringLiteral("235")).size() == 1) << progress.join('|').toStdString();
    EXPECT_FALSE(progress.filter(QStringLiteral("Message accepted")).isEmpty());

    const QList<QJsonObject> messages = received();
    ASSERT_EQ(messages.size(), 1);
    const QJsonObject& got = messages.front();
    EXPECT_EQ(got[QStringLiteral("from")].toString(), QStringLiteral("chef@example.org"));
    EXPECT_EQ(got[QStringLiteral("to")].toArray().first().toString(),
              QStringLiteral("friend@example.net"));
    EXPECT_EQ(got[QStringLiteral("login")].toString(), QStringLiteral("cook"));

    const QByteArray data = got[QStringLiteral("data")].toString().toUtf8();
    // The first empty line ends the headers. The body starts four bytes later, after both line
    // breaks.
    const qsizetype split = data.indexOf("\r\n\r\n");
    ASSERT_GT(split, 0);
    const QByteArray headers = data.left(split);
    EXPECT_TRUE(headers.startsWith("Date: "));
    // The subject is expected as a Base64 encoded word because headers carry ASCII only. The entry
    // for Message-ID includes the line break before it, so that header must also start a line.
    for (const char* header : {"Content-Type: text/html; charset=UTF-8",
                               "\r\nMessage-ID: <", "Subject: =?UTF-8?B?",
                               "From: <chef@example.org>", "To: <friend@example.net>",
                               "Content-Transfer-Encoding: quoted-printable"})
        EXPECT_TRUE(headers.contains(header)) << header;
    const QString text = QString::fromUtf8(decodeQuotedPrintable(data.mid(split + 4)));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Try this &lt;one&gt;<br>at home\r\n") + body))
        << text.left(200).toStdString();
}

TEST_F(MailSendTest, PlainMailWithoutLogin)
{
    MailServer server(QStringLiteral("smtp"), path(QStringLiteral("received.jsonl")));
    ASSERT_GT(server.port(), 0);
    editor::RecipeView recipe = outputtest::sampleRecipe();
    // A line with a single dot ends a message in SMTP. Lines that begin with a dot must therefore
    // be escaped on the way out, or the mail would be cut short or lose a dot.
    recipe.directions = QStringLiteral(".\r\n.lonely dot lines\r\n\r\n.");
    const QString body = output::plainMailBody(recipe);
    // The subject contains a line break followed by what looks like a header. The check below
    // wants no line of the mail to begin with "Bcc:".
    const output::SendResult result = output::sendMail(
        settings(server.port()),
        {QStringLiteral("friend@example.net"), QStringLiteral("Hi\r\nBcc: spy@example.com"),
         QString(), body, false});
    ASSERT_TRUE(result.sent) << result.description.toStdString();
    const QList<QJsonObject> messages = received();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front()[QStringLiteral("login")].isNull());
    const QByteArray data = messages.front()[QStringLiteral("data")].toString().toUtf8();
    EXPECT_TRUE(data.contains("Content-Type: text/plain; charset=UTF-8"));
    EXPECT_FALSE(data.contains("\r\nBcc:"));
    const qsizetype split = data.indexOf("\r\n\r\n");
    // Compares the whole body, not just its start: an empty introduction still leaves one line
    // break in front of it.
    EXPECT_EQ(QString::fromUtf8(decodeQuotedPrintable(data.mid(split + 4))),
              QStringLiteral("\r\n") + body);
}

TEST_F(MailSendTest, TransportFailuresAreReported)
{
    MailServer smtp(QStringLiteral("smtp"), path(QStringLiteral("received.jsonl")));
    MailServer closing(QStringLiteral("close"), QString());
    MailServer garbage(QStringLiteral("garbage"), QString());
    ASSERT_GT(smtp.port(), 0);
    ASSERT_GT(closing.port(), 0);
    ASSERT_GT(garbage.port(), 0);
    struct Case
    {
        const char* name;
        output::MailSettings settings;
    };
    // Each case fails at a different point: nobody listens, the log-in is turned down, the
    // connection ends early, or the replies are not SMTP. All of them must give an error number
    // and a text.
    const Case cases[] = {
        {"refused connection", settings(unusedPort())},
        {"wrong password", settings(smtp.port(), QStringLiteral("cook"), QStringLiteral("nope"))},
        {"closed mid-message", settings(closing.port())},
        {"garbage replies", settings(garbage.port())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const output::SendResult result = output::sendMail(
            c.settings, {QStringLiteral("friend@example.net"), QStringLiteral("s"), QString(),
                         QStringLiteral("body"), false});
        EXPECT_FALSE(result.sent);
        EXPECT_NE(result.error, 0);
        EXPECT_FALSE(result.description.isEmpty());
    }
    // Only the smtp server was given this file, so this shows that the wrong password let no
    // message through.
    EXPECT_TRUE(received().isEmpty());
}

TEST_F(MailSendTest, LogInIsNotSentOverAPlainConnection)
{
    // The test server offers no STARTTLS; without the exception for a server
    // on this computer it stands for any plain server on the network.
    MailServer server(QStringLiteral("smtp"), path(QStringLiteral("received.jsonl")));
    ASSERT_GT(server.port(), 0);
    QStringList progress;
    const output::SendResult result = output::sendMail(
        settings(server.port(), QStringLiteral("cook"), QStringLiteral("secret pass")),
        {QStringLiteral("friend@example.net"), QStringLiteral("s"), QString(),
         QStringLiteral("body"), false},
        [&](const QString& line) { progress << line; }, false);
    EXPECT_FALSE(result.sent);
    EXPECT_NE(result.error, 0);
    EXPECT_EQ(result.description, output::mailtext::NoTls.arg(QStringLiteral("127.0.0.1")));
    // It stopped after the greeting: no log-in was asked for or answered.
    EXPECT_TRUE(progress.filter(QRegularExpression(QStringLiteral("^(334|235|535)"))).isEmpty())
        << progress.join('|').toStdString();
    EXPECT_TRUE(received().isEmpty());
}

TEST(MailChecks, ALogInNeedsEncryptionExceptOnThisComputer)
{
    using output::MailTls;
    struct Case
    {
        const char* server;
        int port;
        bool login;
        bool loopbackException;
        MailTls expected;
    };
    const Case cases[] = {
        {"mail.example.org", 25, false, true, MailTls::IfOffered},
        {"mail.example.org", 587, true, true, MailTls::Required},
        {"mail.example.org", 465, true, true, MailTls::Implicit},
        {"mail.example.org", 465, false, true, MailTls::Implicit},
        {"192.168.1.20", 25, true, true, MailTls::Required},
        {"127.0.0.1", 25, true, true, MailTls::IfOffered},
        {"127.0.0.1", 25, true, false, MailTls::Required},
        {"127.0.0.1", 25, false, false, MailTls::IfOffered},
        {"127.0.0.1", 465, true, false, MailTls::Implicit},
        {"127.4.5.6", 25, true, true, MailTls::IfOffered},
        {"::1", 25, true, true, MailTls::IfOffered},
        {"[::1]", 25, true, true, MailTls::IfOffered},
        {"::ffff:127.0.0.1", 25, true, true, MailTls::IfOffered},
        {" LocalHost. ", 25, true, true, MailTls::IfOffered},
        {"localhost.example.org", 25, true, true, MailTls::Required},
        {"127.0.0.1.example.org", 25, true, true, MailTls::Required},
        {"128.0.0.1", 25, true, true, MailTls::Required},
        {"::2", 25, true, true, MailTls::Required},
    };
    for (const Case& c : cases) {
        const output::MailSettings mail{QString::fromLatin1(c.server),
                                        c.port,
                                        QStringLiteral("a@example.org"),
                                        c.login ? QStringLiteral("cook") : QString(),
                                        c.login ? QStringLiteral("pw") : QString(),
                                        60};
        EXPECT_EQ(output::mailTls(mail, c.loopbackException), c.expected)
            << c.server << ":" << c.port << " login " << c.login;
    }
}

TEST(MailChecks, ServerAddressBracketsIPv6Literals)
{
    struct Case
    {
        const char* server;
        int port;
        bool smtps;
        const char* expected;
    };
    const Case cases[] = {
        {"mail.example.org", 25, false, "smtp://mail.example.org:25"},
        {"192.0.2.7", 587, false, "smtp://192.0.2.7:587"},
        {"::1", 25, false, "smtp://[::1]:25"},
        {"2001:db8::5", 465, true, "smtps://[2001:db8::5]:465"},
        {"::ffff:127.0.0.1", 587, false, "smtp://[::ffff:127.0.0.1]:587"},
        {"[::1]", 25, false, "smtp://[::1]:25"},
        {" fe80::1 ", 25, false, "smtp://[fe80::1]:25"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(output::mailServerUrl(QString::fromLatin1(c.server), c.port, c.smtps),
                  QByteArray(c.expected))
            << c.server;
}

TEST(MailChecks, RefusalsInOrderAndAddresses)
{
    const output::MailSettings full{QStringLiteral("mail.example.org"), 25,
                                    QStringLiteral("a@example.org"), {}, {}, 60};
    output::MailSettings noServer = full;
    noServer.server = QStringLiteral("  ");
    output::MailSettings noSender = full;
    noSender.mailFrom.clear();
    // The recipient is empty in this call and the next, yet the server or the sender is reported:
    // both come before the recipient. Text made of spaces counts as empty.
    EXPECT_EQ(output::sendRefusal(noServer, QString()), output::mailtext::NoServer);
    EXPECT_EQ(output::sendRefusal(noSender, QString()), output::mailtext::NoSender);
    EXPECT_EQ(output::sendRefusal(full, QStringLiteral(" ")), output::mailtext::NoRecipient);
    EXPECT_EQ(output::sendRefusal(full, QStringLiteral("b@example.org")), std::nullopt);

    for (const char* good : {"a@b", "first.last+tag@example.co.uk"})
        EXPECT_TRUE(output::isMailAddress(QString::fromLatin1(good))) << good;
    // An address goes into an SMTP command between angle brackets, so one with a bracket or line
    // break of its own could end that command and begin another.
    for (const char* bad : {"", "plain", "@example.org", "a@", "a b@example.org",
                            "a@example.org>\r\nRCPT TO:<b@example.org", "<a@example.org>"})
        EXPECT_FALSE(output::isMailAddress(QString::fromLatin1(bad))) << bad;
}

TEST(MailChecks, QuotedPrintableKeepsLinesShortAndBytesExact)
{
    // Each "ü" takes six characters when encoded, so 300 of them give 1800 and must be folded. The
    // space before the line break and the plain "=" need to survive the round trip too.
    QByteArray text = QString(300, QChar(0x00FC)).toUtf8() + "\r\nend with space \r\n= sign";
    const QByteArray encoded = output::quotedPrintable(text);
    // Splitting at the line feed leaves the carriage return on the line: 76 characters, the limit
    // of quoted-printable, plus one.
    for (const QByteArray& line : encoded.split('\n'))
        EXPECT_LE(line.size(), 77);
    EXPECT_EQ(decodeQuotedPrintable(encoded), text);
}

} // namespace
