/*
 * Checks how the program's update check compares versions, reports failures and handles the update
 * area's log-in. A test calls check(), which loads the update area from the settings, runs one
 * WebUpdate against the given address and returns the result with the statuses and prompts it
 * produced. Because the area is read anew for each check, a test changes the log-in simply by
 * writing settings between two checks. SetUp() empties the settings file so that no log-in carries
 * over from one test to the next.
 */
#include "core/Settings.h"
#include "shell/UpdateLink.h"
#include "tools/UpdateMessages.h"
#include "tools/WebUpdate.h"
#include "support/IsolatedSettings.h"
#include "support/ScriptedPrompter.h"
#include "support/WebServerSuite.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

using namespace shell;
using tools::UpdateOutcome;

namespace {

const QString kPassword = QStringLiteral("s3cr3t-Pw");

// The update check of the program against a web server of its own on 127.0.0.1.
class UpdateLinkTest : public WebServerSuite<>
{
protected:
    // Everything a check leaves behind, copied out because the prompter and the WebUpdate live
    // only as long as check() does.
    struct Run
    {
        tools::UpdateCheck check;
        QStringList statuses;
        QStringList messages;
    };

    // A check of `versionFile` (a path on the server, or a whole address)
    // with the program running `running`, with the settings' update area.
    Run check(const QString& versionFile, const QString& running)
    {
        ScriptedPrompter prompter;
        tools::WebUpdate control(versionFileFetch(), prompter);
        Run run;
        // Connected before RunUpdate(), so the list starts with the first status; tests rely on
        // positions in it.
        QObject::connect(&control, &tools::WebUpdate::statusChange,
                         [&](const QString& text) { run.statuses << text; });
        const UpdateArea area = loadUpdateArea(m_settings);
        control.setCredentials(area.user, area.password);
        // A leading slash means a path on the test server and gets its address put in front.
        // Anything else is taken as a complete address.
        control.setDownloadVersionFile(versionFile.startsWith(QLatin1Char('/'))
                                           ? s_server->at(versionFile).toString()
                                           : versionFile);
        control.setCurrentVersion(running);
        run.check = control.RunUpdate();
        run.messages = prompter.texts();
        return run;
    }

    void SetUp() override
    {
        // This override hides the suite's own SetUp(), which therefore has to be called by name.
        WebServerSuite::SetUp();
        // The settings file's place is taken once per process: each test
        // starts from an empty file.
        QSettings(QSettings::IniFormat, QSettings::UserScope, core::kSettingsName,
                  core::kSettingsName)
            .clear();
    }

    // Constructed before m_settings and destroyed after it, so the settings object never works
    // outside the isolation.
    IsolatedSettings m_isolated;
    core::Settings m_settings;
};

} // namespace

TEST_F(UpdateLinkTest, TheVersionsCompareNumberByNumber)
{
    ASSERT_TRUE(s_server->running());
    struct Case
    {
        const char* published;
        const char* running;
        UpdateOutcome outcome;
    };
    // The parts compare as numbers: 178 is more than 18, though "178" sorts before "18" as text,
    // and 9 is less than 10, though "9" sorts after "10".
    const Case cases[] = {
        {"5.1.178", "5.1.178", UpdateOutcome::SameVersion},
        {"5.1.100", "5.1.178", UpdateOutcome::OlderOnServer},
        {"5.2.0", "5.1.178", UpdateOutcome::NewerFound},
        // Compared as text these two came out the wrong way round.
        {"5.1.178", "5.1.18", UpdateOutcome::NewerFound},
        {"5.1.9", "5.1.10", UpdateOutcome::OlderOnServer},
        {"garbage%20in%20the%20file", "5.1.178", UpdateOutcome::BadVersionFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.published);
        const Run run = check(QStringLiteral("/update/v/%1/R50SP/version.dat").arg(QString::fromLatin1(c.published)),
                              QString::fromLatin1(c.running));
        EXPECT_EQ(run.check.outcome, c.outcome) << run.statuses.join(QStringLiteral(" | ")).toStdString();
        // A download is offered for a newer version alone; same, older and unreadable versions
        // offer none.
        EXPECT_EQ(run.check.offerDownload, c.outcome == UpdateOutcome::NewerFound);
    }
    const Run empty = check(QStringLiteral("/update/empty/R50SP/version.dat"), QStringLiteral("5.1.178"));
    EXPECT_EQ(empty.check.outcome, UpdateOutcome::BadVersionFile);
    // An empty file has the same outcome as an unreadable one, but its last status tells the two
    // apart.
    EXPECT_EQ(empty.statuses.last(), tools::update::CheckError + tools::update::EmptyFile);
}

TEST_F(UpdateLinkTest, AServerThatCannotBeReachedOrHasNoFile)
{
    // A file the running server does not have, a port on this computer, and a host under the
    // reserved .invalid domain. All three must end alike.
    for (const QString& address :
         {s_server->at(QStringLiteral("/update/nothing/here/version.dat")).toString(),
          QStringLiteral("http://127.0.0.1:1/dist/UpgradePatch/R50SP/version.dat"),
          QStringLiteral("http://saporia.invalid/dist/UpgradePatch/R50SP/version.dat")}) {
        SCOPED_TRACE(address.toStdString());
        const Run run = check(address, QStringLiteral("5.1.178"));
        EXPECT_EQ(run.check.outcome, UpdateOutcome::DownloadFailed);
        EXPECT_FALSE(run.check.offerDownload);
        // An assertion that stops the test, since the next lines index the list: the second status
        // is the error, the third names the address tried.
        ASSERT_EQ(run.statuses.size(), 3);
        EXPECT_TRUE(run.statuses[1].startsWith(tools::update::DownloadError));
        EXPECT_EQ(run.statuses[2], tools::update::Unable + QUrl(address).toString());
    }
}

TEST_F(UpdateLinkTest, TheUpdateAreaPasswordIsSealedSentAndNeverShown)
{
    const QString secret = QStringLiteral("/update/secret/5.3.0/R50SP/version.dat");
    // Run without a log-in first. The refusal shows that the later success is due to the
    // credentials.
    const Run refused = check(secret, QStringLiteral("5.1.178"));
    EXPECT_EQ(refused.check.outcome, UpdateOutcome::DownloadFailed);

    // Written into the settings file by hand: sealed there at the first use.
    m_settings.setValue(core::keys::UpdateUser, QStringLiteral("upd"));
    m_settings.setValue(core::keys::UpdatePassword, kPassword);
    // The check loads the update area, and that first load replaces the hand-written password with
    // its sealed form.
    const Run allowed = check(secret, QStringLiteral("5.1.178"));
    EXPECT_EQ(allowed.check.outcome, UpdateOutcome::NewerFound);
    // Read through a new Settings object, so the value seen is the stored one.
    const QString stored = core::Settings().value(core::keys::UpdatePassword);
    EXPECT_TRUE(stored.startsWith(QStringLiteral("sealed:")));
    QFile file(QSettings(QSettings::IniFormat, QSettings::UserScope, core::kSettingsName,
                         core::kSettingsName).fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Searches the raw bytes of the file, so a plain copy under any key would be found too.
    EXPECT_FALSE(file.readAll().contains(kPassword.toUtf8()));
    // Loading gives the plain password back, so sealing changes what is stored and not what the
    // check sends.
    EXPECT_EQ(loadUpdateArea(m_settings).password, kPassword);

    // Also when it is written into the address, the statuses leave it out.
    QUrl inAddress = s_server->at(QStringLiteral("/update/nothing/version.dat"));
    inAddress.setUserInfo(QStringLiteral("upd:") + kPassword);
    const Run failed = check(inAddress.toString(), QStringLiteral("5.1.178"));
    for (const Run* run : {&refused, &allowed, &failed})
        for (const QString& text : run->statuses + run->messages)
            EXPECT_FALSE(text.contains(kPassword)) << text.toStdString();
    // The address is named as it is without the user name and password that were put into it.
    EXPECT_EQ(failed.statuses.last(),
              tools::update::Unable + s_server->at(QStringLiteral("/update/nothing/version.dat")).toString());
}

TEST_F(UpdateLinkTest, TheUpdatePasswordIsNeverSentOverPlainHttpToAnotherComputer)
{
    m_settings.setValue(core::keys::UpdateUser, QStringLiteral("upd"));
    m_settings.setValue(core::keys::UpdatePassword, kPassword);
    const QString address =
        QStringLiteral("http://saporia.invalid/dist/UpgradePatch/R50SP/version.dat");
    const Run run = check(address, QStringLiteral("5.1.178"));
    EXPECT_EQ(run.check.outcome, UpdateOutcome::DownloadFailed);
    ASSERT_EQ(run.statuses.size(), 3);
    // With a log-in set the status says "(https) only"; the refusal without one, in the test of
    // the defaults, reads "only https".
    EXPECT_TRUE(run.statuses[1].contains(QStringLiteral("(https) only")))
        << run.statuses[1].toStdString();
    // The server on this computer still takes the log-in over http.
    EXPECT_EQ(
        check(QStringLiteral("/update/secret/5.3.0/R50SP/version.dat"), QStringLiteral("5.1.178"))
            .check.outcome,
        UpdateOutcome::NewerFound);
}

TEST_F(UpdateLinkTest, TheDefaultUpdateAreaIsOnTheProductSiteOverHttps)
{
    // Nothing is stored at this point, so these values are the built-in defaults.
    const UpdateArea area = loadUpdateArea(m_settings);
    EXPECT_TRUE(area.base.startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(area.base.endsWith(QStringLiteral("/dist/UpgradePatch/R50")));
    EXPECT_TRUE(area.user.isEmpty());
    EXPECT_TRUE(area.password.isEmpty());
    // A plain http address of another machine is not asked for.
    const Run plain = check(QStringLiteral("http://saporia.example/dist/UpgradePatch/R50SP/version.dat"),
                            QStringLiteral("5.1.178"));
    EXPECT_EQ(plain.check.outcome, UpdateOutcome::DownloadFailed);
    EXPECT_TRUE(plain.statuses[1].contains(QStringLiteral("only https")));
}
