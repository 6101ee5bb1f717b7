/*
 * Runs the command-line program through runCli and checks its exit codes, its output and the files
 * it leaves behind. SetUp runs the install command first, and each run gets an environment built
 * from the same dir(), so what one run stores the next one finds: an attached picture can be
 * exported, and mail uses what mail-setup saved. The mail test also starts a local server that
 * records received messages in a file, which the test then reads.
 */
#include "MailServer.h"
#include "support/CliProcess.h"
#include "support/TempDir.h"

#include <QImage>
#include <QProcessEnvironment>

namespace {

struct CliRun
{
    int code;
    QString out;
    QString err;
};

class OutputCliTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a folder
        // without the installed data.
        const CliRun install = cli({QStringLiteral("install"), QStringLiteral("--data"),
                                    QStringLiteral(ZESTRA_DATA_DIR)});
        ASSERT_EQ(install.code, 0) << install.err.toStdString();
    }

    CliRun cli(const QStringList& arguments, const QByteArray& input = {})
    {
        const CliProcessRun run = runCli(cliEnvironment(dir()), arguments, input);
        return {run.code, QString::fromUtf8(run.out), QString::fromUtf8(run.err)};
    }

    // A file that cannot be opened gives the same empty array as an empty file. Two missing files
    // would compare equal, so check that they exist before comparing.
    static QByteArray contents(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(OutputCliTest, PictureAttachExportDetach)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    const QString picture = path(QStringLiteral("holiday.photo.jpg"));
    ASSERT_TRUE(image.save(picture, "JPG"));

    CliRun attach = cli({QStringLiteral("picture"), QStringLiteral("attach"), QStringLiteral("5"),
                         picture});
    ASSERT_EQ(attach.code, 0) << attach.err.toStdString();
    const QString exported = path(QStringLiteral("back.jpg"));
    ASSERT_EQ(cli({QStringLiteral("picture"), QStringLiteral("export"), QStringLiteral("5"),
                   exported})
                  .code,
              0);
    // JPEG is lossy, so equal bytes show that the file itself was kept and handed back, not an
    // image encoded anew.
    EXPECT_EQ(contents(exported), contents(picture));

    // The refused attach must leave the stored picture alone: the first detach below still finds
    // one to remove, and only the second reports that there is none.
    const CliRun refused = cli({QStringLiteral("picture"), QStringLiteral("attach"),
                                QStringLiteral("5"), path(QStringLiteral("none.jpg"))});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("nothing was attached")));

    EXPECT_TRUE(cli({QStringLiteral("picture"), QStringLiteral("detach"), QStringLiteral("5")})
                    .out.contains(QStringLiteral("removed")));
    EXPECT_TRUE(cli({QStringLiteral("picture"), QStringLiteral("detach"), QStringLiteral("5")})
                    .out.contains(QStringLiteral("no picture")));
    EXPECT_EQ(cli({QStringLiteral("picture"), QStringLiteral("export"), QStringLiteral("5"),
                   path(QStringLiteral("gone.jpg"))})
                  .code,
              1);
    // The picture file still exists, so the recipe number alone makes this attach fail.
    EXPECT_EQ(cli({QStringLiteral("picture"), QStringLiteral("attach"), QStringLiteral("999999"),
                   picture})
                  .code,
              1);
}

TEST_F(OutputCliTest, PrintToPdf)
{
    const QString pdf = path(QStringLiteral("recipes.pdf"));
    // Two recipes in two copies: each ID must turn up twice in the text of the PDF.
    const CliRun print = cli({QStringLiteral("print"), QStringLiteral("5"), QStringLiteral("17"),
                              QStringLiteral("--pdf"), pdf, QStringLiteral("--copies"),
                              QStringLiteral("2")});
    ASSERT_EQ(print.code, 0) << print.err.toStdString();
    QProcess text;
    // The final "-" makes pdftotext write to standard output. If the tool cannot be started, the
    // text stays empty and both counts are 0, which fails the test.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    text.waitForFinished();
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_EQ(printed.count(QStringLiteral("Recipe ID: 5")), 2);
    EXPECT_EQ(printed.count(QStringLiteral("Recipe ID: 17")), 2);
    // Without --pdf the command ends with 2, not with the 1 that failed picture and mail commands
    // return.
    EXPECT_EQ(cli({QStringLiteral("print"), QStringLiteral("5")}).code, 2);
}

TEST_F(OutputCliTest, MailSetupSealsAndMailIsDelivered)
{
    if (!aiosmtpdInstalled())
        GTEST_SKIP() << "python3-aiosmtpd is not installed (scripts/setup installs it)";
    // The server has to run before mail-setup, because its port is known only once it listens.
    // Port 0 means that it did not start.
    MailServer server(QStringLiteral("smtp"), path(QStringLiteral("received.jsonl")));
    ASSERT_GT(server.port(), 0);

    // Without settings the command refuses as the mail window does.
    const CliRun early = cli({QStringLiteral("mail"), QStringLiteral("5"), QStringLiteral("--to"),
                              QStringLiteral("friend@example.net")});
    EXPECT_EQ(early.code, 1);
    EXPECT_TRUE(early.err.contains(QStringLiteral("Enter the server name or IP address through Setup")));

    const CliRun setup = cli({QStringLiteral("mail-setup"), QStringLiteral("--server"),
                              QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                              QString::number(server.port()), QStringLiteral("--user"),
                              QStringLiteral("cook"), QStringLiteral("--password-stdin"),
                              QStringLiteral("--from"), QStringLiteral("chef@example.org"),
                              QStringLiteral("--plain")},
                             "secret pass\n");
    ASSERT_EQ(setup.code, 0) << setup.err.toStdString();
    // The settings file lies under the test's own folder. Finding the sealed entry also proves
    // that the file was read; without that, the check for the absent password would pass on an
    // empty array.
    const QByteArray ini = contents(
        path(QStringLiteral("config/Saporia Zestra v5/Saporia Zestra v5.ini")));
    EXPECT_TRUE(ini.contains("SMPT_Password=sealed:"));
    EXPECT_FALSE(ini.contains("secret pass"));

    const CliRun mail = cli({QStringLiteral("mail"), QStringLiteral("5"), QStringLiteral("17"),
                             QStringLiteral("--to"), QStringLiteral("friend@example.net"),
                             QStringLiteral("--subject"), QStringLiteral("Two recipes")});
    ASSERT_EQ(mail.code, 0) << mail.err.toStdString();
    // 235 is the SMTP reply to an accepted login, so the stored password was opened again and
    // sent.
    EXPECT_TRUE(mail.err.contains(QStringLiteral("235")));
    const QByteArray received = contents(path(QStringLiteral("received.jsonl")));
    EXPECT_TRUE(received.contains("\"login\": \"cook\""));
    EXPECT_TRUE(received.contains("Recipe ID: 5"));
    EXPECT_TRUE(received.contains("Recipe ID: 17"));
    EXPECT_TRUE(received.contains("text/plain; charset=UTF-8"));

    // A server that is not there: a failure, not a success.
    ASSERT_EQ(cli({QStringLiteral("mail-setup"), QStringLiteral("--server"),
                   QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QStringLiteral("1"),
                   QStringLiteral("--from"), QStringLiteral("chef@example.org")})
                  .code,
              0);
    // mail-setup accepted port 1 without complaint, so the unreachable server shows only when a
    // mail is sent.
    const CliRun refused = cli({QStringLiteral("mail"), QStringLiteral("5"), QStringLiteral("--to"),
                                QStringLiteral("friend@example.net")});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Error 7")));
}

} // namespace
