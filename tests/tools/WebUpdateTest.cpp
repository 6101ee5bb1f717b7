#include "tools/UpdateMessages.h"
#include "tools/WebUpdate.h"
#include "support/ScriptedPrompter.h"

#include <QObject>

#include <gtest/gtest.h>

using namespace tools;

namespace {

// An update control over a fetch that answers from the test and records what
// it was asked.
struct Rig
{
    ScriptedPrompter prompter;
    FetchAnswer answer;
    int fetches = 0;
    QUrl asked;
    QByteArray authorization;
    QStringList statuses;
    WebUpdate control{[this](const QUrl& address, const QByteArray& auth) {
                          ++fetches;
                          asked = address;
                          authorization = auth;
                          return answer;
                      },
                      prompter};

    Rig()
    {
        QObject::connect(&control, &WebUpdate::statusChange,
                         [this](const QString& text) { statuses << text; });
        control.setDownloadVersionFile(QStringLiteral("https://saporia.example/dist/R50SP/version.dat"));
        control.setCurrentVersion(QStringLiteral("5.1.178"));
    }
};

} // namespace

TEST(WebUpdate, EachOutcomeWithItsStatusAndMessage)
{
    struct Case
    {
        const char* name;
        QByteArray body;
        std::optional<QString> failure;
        UpdateOutcome outcome;
        QStringList statuses;
        QString message;
        bool offered;
    };
    const QString unable = update::Unable + QStringLiteral("https://saporia.example/dist/R50SP/version.dat");
    const Case cases[] = {
        {"same", "5.1.178\r\n", {}, UpdateOutcome::SameVersion,
         {update::Downloading, update::Same}, update::Latest, false},
        {"older", "5.0.301\n", {}, UpdateOutcome::OlderOnServer,
         {update::Downloading, update::Older}, update::Latest, false},
        {"newer", "5.1.179\r\nthe notes of the release\r\n", {}, UpdateOutcome::NewerFound,
         {update::Downloading, update::Newer}, update::Available, true},
        {"byte-order mark", "\xEF\xBB\xBF" "5.2.0", {}, UpdateOutcome::NewerFound,
         {update::Downloading, update::Newer}, update::Available, true},
        {"empty", "", {}, UpdateOutcome::BadVersionFile,
         {update::Downloading, update::CheckError + update::EmptyFile},
         update::CheckError + update::EmptyFile, false},
        {"garbage", "<html><body>Moved</body></html>\n", {}, UpdateOutcome::BadVersionFile,
         {update::Downloading,
          update::CheckError + update::NotAVersion.arg(QStringLiteral("<html><body>Moved</body></html>"))},
         update::CheckError + update::NotAVersion.arg(QStringLiteral("<html><body>Moved</body></html>")),
         false},
        {"binary", QByteArray("\x01\x02PK\x03", 5), {}, UpdateOutcome::BadVersionFile,
         {update::Downloading, update::CheckError + update::NotAVersion.arg(QStringLiteral("\uFFFD\uFFFDPK\uFFFD"))},
         update::CheckError + update::NotAVersion.arg(QStringLiteral("\uFFFD\uFFFDPK\uFFFD")), false},
        {"unreachable", {}, QStringLiteral("Connection refused"), UpdateOutcome::DownloadFailed,
         {update::Downloading, update::DownloadError + QStringLiteral("Connection refused"), unable},
         update::DownloadError + QStringLiteral("Connection refused"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.answer = {c.body, c.failure};
        const UpdateCheck check = rig.control.RunUpdate();
        EXPECT_EQ(check.outcome, c.outcome);
        EXPECT_EQ(check.offerDownload, c.offered);
        EXPECT_EQ(rig.statuses, c.statuses);
        ASSERT_EQ(rig.prompter.shown.size(), 1u);
        EXPECT_EQ(rig.prompter.shown[0].text, c.message);
    }
}

TEST(WebUpdate, NothingToCheckOffersTheDownloadWithoutAsking)
{
    for (const bool noAddress : {true, false}) {
        Rig rig;
        if (noAddress)
            rig.control.setDownloadVersionFile({});
        else
            rig.control.setCurrentVersion({});
        const UpdateCheck check = rig.control.RunUpdate();
        EXPECT_EQ(check.outcome, UpdateOutcome::NotChecked);
        EXPECT_TRUE(check.offerDownload);
        EXPECT_EQ(rig.fetches, 0);
        EXPECT_TRUE(rig.statuses.isEmpty());
    }
}

TEST(WebUpdate, CredentialsTravelInTheHeaderOnly)
{
    // Set as credentials, or written into the address: either way the request
    // goes to the address without them and no status or message names them.
    for (const bool inAddress : {false, true}) {
        SCOPED_TRACE(inAddress ? "in the address" : "as credentials");
        Rig rig;
        if (inAddress)
            rig.control.setDownloadVersionFile(
                QStringLiteral("https://upd:s3cr3t-Pw@saporia.example/dist/R50SP/version.dat"));
        else
            rig.control.setCredentials(QStringLiteral("upd"), QStringLiteral("s3cr3t-Pw"));
        rig.answer = {{}, QStringLiteral("the server answered 401 Unauthorized")};
        rig.control.RunUpdate();
        EXPECT_EQ(rig.authorization, "Basic " + QByteArray("upd:s3cr3t-Pw").toBase64());
        EXPECT_EQ(rig.asked.toString(), QStringLiteral("https://saporia.example/dist/R50SP/version.dat"));
        QStringList told = rig.statuses + rig.prompter.texts();
        for (const QString& text : told) {
            EXPECT_FALSE(text.contains(QStringLiteral("s3cr3t"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("upd"))) << text.toStdString();
        }
        EXPECT_TRUE(told.contains(update::Unable + QStringLiteral("https://saporia.example/dist/R50SP/version.dat")));
    }
    Rig anonymous;
    anonymous.answer = {"5.1.178", {}};
    anonymous.control.RunUpdate();
    EXPECT_TRUE(anonymous.authorization.isEmpty());
}

TEST(WebUpdate, PropertiesAndTheirSavedSet)
{
    ScriptedPrompter prompter;
    WebUpdate control({}, prompter);
    EXPECT_EQ(control.objectName(), QStringLiteral("ctlWebUpdate"));
    EXPECT_TRUE(control.ConfirmDownload());
    EXPECT_FALSE(control.AutoRun());
    EXPECT_FALSE(control.propertiesChanged());
    control.setAutoRun(true);
    control.setLogFilename(QStringLiteral("update.log"));
    EXPECT_TRUE(control.propertiesChanged());
    const QVariantMap saved = control.writeProperties();
    EXPECT_EQ(saved.value(QStringLiteral("LogFilename")).toString(), QStringLiteral("update.log"));

    WebUpdate other({}, prompter);
    other.readProperties(saved);
    EXPECT_TRUE(other.AutoRun());
    EXPECT_EQ(other.LogFilename(), QStringLiteral("update.log"));
    EXPECT_FALSE(other.propertiesChanged());
    other.readProperties({});
    EXPECT_TRUE(other.ConfirmDownload());
    EXPECT_FALSE(other.AutoRun());
}

TEST(WebUpdate, AddressesOfTheUpdateArea)
{
    const QString base = QStringLiteral("https://saporia.example/dist/UpgradePatch/R50");
    EXPECT_EQ(versionFileAddress(base, core::HandheldKind::PocketPC), base + QStringLiteral("PPCP/version.dat"));
    EXPECT_EQ(versionFileAddress(base, core::HandheldKind::Palm), base + QStringLiteral("PP/version.dat"));
    EXPECT_EQ(downloadFileAddress(base, core::HandheldKind::Standalone), base + QStringLiteral("SP/setup.exe"));
}
