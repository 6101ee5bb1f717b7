// No password leaves the places it belongs: not in a command's output or error
// message, not on another program's command line, not in clear in any file
// but the settings the user wrote it into, and the settings and the mail key
// are readable by their owner only.

#include "CliRunTest.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

const QByteArray kRecipePassword = "rcp-Secret-7731";
const QByteArray kNutritionPassword = "nut-Secret-4419";
const QByteArray kMailPassword = "mail-Secret-9925";      // written by hand, in clear
const QByteArray kNewMailPassword = "mail-Secret-2-5511"; // given to mail-setup
// The owner's, the group's and everyone's permission bits.
constexpr QFile::Permissions kOwnerGroupOther = QFile::Permissions::fromInt(0x7077);

class SecretsCliTest : public CliRunTest
{
protected:
    QString settingsFolder() const { return path(QStringLiteral("config/Saporia Zestra v5")); }
    QString settingsFile() const
    {
        return settingsFolder() + QStringLiteral("/Saporia Zestra v5.ini");
    }
    QByteArray settingsText() const
    {
        QFile file(settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void expectNoSecret(const QByteArray& text, const QList<QByteArray>& secrets,
                               const std::string& where)
    {
        for (const QByteArray& secret : secrets)
            EXPECT_FALSE(text.contains(secret)) << secret.toStdString() << " in " << where;
    }
};

TEST_F(SecretsCliTest, NoPasswordInOutputsCommandLinesOrFiles)
{
    const QList<QByteArray> all = {kRecipePassword, kNutritionPassword, kMailPassword,
                                   kNewMailPassword};
    ASSERT_TRUE(QDir().mkpath(settingsFolder()));
    {
        QFile ini(settingsFile());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Settings]\nRecipePassword=" + kRecipePassword +
                  "\nNutritionPassword=" + kNutritionPassword +
                  "\nSMPT_Server=127.0.0.1\nSMPT_Port=1\nSMPT_MailFrom=me@example.org\n"
                  "SMPT_Username=me\nSMPT_Password=" +
                  kMailPassword + "\n");
    }
    // The nutrient database builder, through a wrapper that keeps its command line.
    const QString arguments = path(QStringLiteral("builder-arguments.txt"));
    const QString wrapper = path(QStringLiteral("builder.sh"));
    {
        QFile script(wrapper);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho \"$0 $*\" > '" + QFile::encodeName(arguments) +
                     "'\nexec '" ZESTRA_NUTRITION_BUILDER "' \"$@\"\n");
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }

    QByteArray said; // everything the commands wrote
    const auto cli = [&](const QStringList& words, const QByteArray& input = {}) {
        const Run result = run(words, input);
        said += (result.out + result.err).toUtf8();
        return result;
    };
    const Run installed =
        cli({QStringLiteral("install"), QStringLiteral("--data"), QStringLiteral(ZESTRA_DATA),
             QStringLiteral("--nutrition-builder"), wrapper});
    ASSERT_EQ(installed.code, 0) << (installed.out + installed.err).toStdString();
    ASSERT_TRUE((installed.out + installed.err).contains("created nutrition.mdb"))
        << (installed.out + installed.err).toStdString();
    QFile builderLine(arguments);
    ASSERT_TRUE(builderLine.open(QIODevice::ReadOnly));
    expectNoSecret(builderLine.readAll(), all, "the builder's command line");
    // The databases took the passwords: they open with them.
    EXPECT_EQ(cli({QStringLiteral("nutrition"), QStringLiteral("--ingredients"),
                   QStringLiteral("1 c flour")})
                  .code,
              0);
    EXPECT_EQ(cli({QStringLiteral("list")}).code, 0);

    // Reading the mail settings seals a password written there by hand.
    const Run mailed = cli({QStringLiteral("mail"), QStringLiteral("1"), QStringLiteral("--to"),
                            QStringLiteral("you@example.org")});
    EXPECT_NE(mailed.code, 0); // nothing listens on port 1
    expectNoSecret(settingsText(), {kMailPassword}, "the settings after mail");
    EXPECT_TRUE(settingsText().contains("SMPT_Password=")) << settingsText().toStdString();

    // Commands that succeed, fail or end in the error report.
    const QString textFile = path(QStringLiteral("notes.mdb"));
    {
        QFile notes(textFile);
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("just words\n");
    }
    cli({QStringLiteral("create-db"), path(QStringLiteral("Mine.mdb"))});
    cli({QStringLiteral("show"), QStringLiteral("1"), QStringLiteral("--json")});
    cli({QStringLiteral("list"), QStringLiteral("--db"), textFile});
    cli({QStringLiteral("list"), QStringLiteral("--db"), path(QStringLiteral("missing.mdb"))});
    cli({QStringLiteral("copy"), QStringLiteral("1"), QStringLiteral("--to"),
         path(QStringLiteral("missing.mdb"))});
    EXPECT_EQ(
        cli({QStringLiteral("mail-setup"), QStringLiteral("--server"), QStringLiteral("127.0.0.1"),
             QStringLiteral("--port"), QStringLiteral("1"), QStringLiteral("--user"),
             QStringLiteral("me"), QStringLiteral("--password-stdin"), QStringLiteral("--from"),
             QStringLiteral("me@example.org")},
            kNewMailPassword + "\n")
            .code,
        0);
    cli({QStringLiteral("mail"), QStringLiteral("1"), QStringLiteral("--to"),
         QStringLiteral("you@example.org")});
    cli({QStringLiteral("nutrition"), QStringLiteral("1"), QStringLiteral("--trace"),
         QStringLiteral("Traced")});
    expectNoSecret(said, all, "the commands' output");

    // Every file the program wrote: no password in clear, but the database
    // passwords in the settings file, where the user set them.
    QDirIterator files(dir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int seen = 0;
    while (files.hasNext()) {
        const QString name = files.next();
        if (name == arguments || name == wrapper)
            continue;
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = file.readAll();
        expectNoSecret(bytes, {kMailPassword, kNewMailPassword}, name.toStdString());
        if (name != settingsFile())
            expectNoSecret(bytes, {kRecipePassword, kNutritionPassword}, name.toStdString());
        ++seen;
    }
    EXPECT_GT(seen, 5);

    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    EXPECT_EQ(QFileInfo(settingsFile()).permissions() & kOwnerGroupOther, ownerOnly);
    EXPECT_EQ(QFileInfo(settingsFolder() + QStringLiteral("/mail.key")).permissions() &
                  kOwnerGroupOther,
              ownerOnly);
    EXPECT_EQ(QFileInfo(settingsFolder()).permissions() & kOwnerGroupOther,
              ownerOnly | QFile::ExeOwner);
}

} // namespace
