/*
 * Checks the Palm side of the handheld set-up: reading HotSync users, adding and removing the
 * conduit, finding the CASL folder, writing CDI files and queuing the handheld program. Most tests
 * pass context() to one function and compare its result with the messages shown, the programs
 * recorded in runs and the files left in the Palm folder. The prompter collects messages over a
 * whole test, so it is cleared wherever a later check expects only new ones. The last test differs
 * in that it starts the registration programs for real.
 */
#include "HandheldFixture.h"

#include "handheld/CdiFile.h"
#include "handheld/HandheldMessages.h"
#include "handheld/ListHandoff.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace {

using handheld::HotSyncUserEntry;

class PalmSetupTest : public HandheldFixture
{
protected:
    // The result code of the load is left in the member code, so code must be read after this call
    // and describes the latest load only. The names keep the order in which the library returns
    // them.
    QStringList userNames()
    {
        QList<HotSyncUserEntry> users;
        code = handheld::LoadHotSyncUsers(context(), users);
        QStringList names;
        for (const HotSyncUserEntry& user : users)
            names << user.name;
        return names;
    }

    int code = 0;
};

TEST_F(PalmSetupTest, LoadHotSyncUsers)
{
    EXPECT_EQ(userNames(), (QStringList{QStringLiteral("Alice"), QStringLiteral("Bob Baker")}));
    EXPECT_EQ(code, 0);

    // A name longer than the first buffer is fetched whole by the second call.
    const QString longName = QString(150, QLatin1Char('x')) + QStringLiteral("é");
    // The name has 151 characters and ends in a letter outside ASCII, so a cut at the end or a
    // wrong conversion would both show.
    writeUsers({{7, longName, QStringLiteral("Long")}});
    EXPECT_EQ(userNames(), QStringList{longName});

    // A users file without users is no error: the list is empty, the code is 0 and no message
    // appears.
    writeUsers({});
    EXPECT_TRUE(userNames().isEmpty());
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(PalmSetupTest, UserLibraryFailures)
{
    // Three failures are told apart: an unreadable users file gives -518, a missing one -500, and
    // a missing library 1.
    writeFile(handheld::palm::usersFilePath(palmFolder()), "not a users line\n");
    EXPECT_TRUE(userNames().isEmpty());
    EXPECT_EQ(code, -518);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Problem accessing the USERS.DAT file.")});

    prompter.shown.clear();
    QFile::remove(handheld::palm::usersFilePath(palmFolder()));
    EXPECT_TRUE(userNames().isEmpty());
    EXPECT_EQ(code, -500);

    prompter.shown.clear();
    // The positive code lies outside the USERS.DAT errors and has no text, so no message is shown
    // for it.
    QFile::remove(core::joinPath(installFolder(), handheld::kUserLibrary));
    EXPECT_TRUE(userNames().isEmpty());
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(PalmSetupTest, HotSyncErrorText)
{
    // Negative codes without a text of their own, such as -504 and -1, share the general message.
    // Zero and positive codes give an empty text.
    const QList<std::pair<int, QString>> cases = {
        {-500, QStringLiteral("No USERS.DAT file specified in registry.")},
        {-513, QStringLiteral("The user name was not found.")},
        {-522, QStringLiteral("Invalid pointer error.")},
        {-504, QStringLiteral("Unspecified USERS.DAT error.")},
        {-1, QStringLiteral("Unspecified USERS.DAT error.")},
        {0, QString()},
        {3, QString()},
    };
    for (const auto& [result, text] : cases)
        EXPECT_EQ(handheld::HotSyncErrorText(result), text) << result;
}

TEST_F(PalmSetupTest, ConduitIsAddedOnceAndReadableThroughIsql)
{
    ASSERT_TRUE(handheld::AddConduit(context()));
    EXPECT_TRUE(prompter.shown.empty());
    // ODBCINI names the file in which unixODBC keeps the user's data sources, so the entry can be
    // checked as plain text.
    const QString odbcIni = QString::fromLocal8Bit(qgetenv("ODBCINI"));
    const QByteArray ini = readFile(odbcIni);
    EXPECT_TRUE(ini.contains("[KZRecipes]"));
    EXPECT_TRUE(ini.contains("Driver=SQLite3"));
    EXPECT_TRUE(ini.contains(QFileInfo(myRecipes()).absoluteFilePath().toUtf8()));
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0], (QStringList{core::joinPath(installFolder(), QStringLiteral("condreg")),
                                    installFolder(), QStringLiteral("-AppName"),
                                    QStringLiteral("Saporia v5"), QStringLiteral("-CreatorID"),
                                    QStringLiteral("KTXX"), QStringLiteral("-Directory"),
                                    QStringLiteral("CASL")}));
    // The restart of HotSync shows up as this file in the Palm folder.
    EXPECT_TRUE(QFileInfo::exists(core::joinPath(palmFolder(), QStringLiteral("hotsync.restart"))));

    // The conduit reads MyRecipes through the data source.
    QProcess isql;
    // isql is a separate process, so the query works only if the data source is really registered
    // and not just known inside the test. The option -b turns off prompting and -d| sets the
    // column separator.
    isql.start(QStringLiteral("isql"), {QStringLiteral("-b"), QStringLiteral("-d|"),
                                        QStringLiteral("KZRecipes")});
    isql.write("SELECT item FROM style WHERE itemid = 30\n");
    // Closing the input tells isql that no more statements follow; otherwise it would wait for
    // more until the time limit.
    isql.closeWriteChannel();
    ASSERT_TRUE(isql.waitForFinished(20000));
    EXPECT_EQ(isql.exitCode(), 0) << isql.readAllStandardError().toStdString();
    EXPECT_TRUE(isql.readAllStandardOutput().contains("NONE"));

    // A second add finds the data source and does nothing.
    EXPECT_FALSE(handheld::AddConduit(context()));
    EXPECT_EQ(runs.size(), 1);
    EXPECT_TRUE(prompter.shown.empty());

    // Removal takes the data source away as well, so the second RemoveConduit below finds nothing
    // and returns false.
    ASSERT_TRUE(handheld::RemoveConduit(context()));
    EXPECT_EQ(runs.back(), (QStringList{core::joinPath(installFolder(), QStringLiteral("remcond")),
                                        QStringLiteral("-CreatorID"), QStringLiteral("KTXX"),
                                        QStringLiteral("-Silent")}));
    EXPECT_FALSE(readFile(odbcIni).contains("KZRecipes"));
    EXPECT_FALSE(handheld::RemoveConduit(context()));
}

TEST_F(PalmSetupTest, ConduitNeedsMyRecipes)
{
    QFile::remove(myRecipes());
    EXPECT_FALSE(handheld::AddConduit(context()));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, handheld::text::noMyRecipes);
    EXPECT_EQ(prompter.shown[0].title, handheld::text::cannotContinue);
    // The database is checked before anything is changed: no program has run and no data source
    // has been left behind.
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_FALSE(handheld::odbc::dataSourceExists(handheld::kDataSourceName));
}

TEST_F(PalmSetupTest, HotSyncRestartFailureIsTold)
{
    // The folder does not exist, so the restart fails. The conduit still counts as added, and the
    // user only gets a message.
    settings.setValue(handheld::keys::PalmDesktop, path(QStringLiteral("nowhere")));
    ASSERT_TRUE(handheld::AddConduit(context()));
    EXPECT_EQ(prompter.texts(), QStringList{handheld::text::hotSyncNotRestarted});
}

TEST_F(PalmSetupTest, CaslFolderFailures)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        QString shown;
    };
    // Each case breaks one thing in an otherwise complete installation, so the message shown can
    // be traced to that one cause.
    const QList<Case> cases = {
        {"no user chosen",
         [&] { settings.setValue(core::keys::HotSyncUser, QStringLiteral("Invalid")); },
         handheld::text::setUpHotSyncUser},
        {"no Palm folder", [&] { settings.setValue(handheld::keys::PalmDesktop, QString()); },
         handheld::text::noPalmFolder},
        {"no user library",
         [&] { QFile::remove(core::joinPath(installFolder(), handheld::kUserLibrary)); },
         QStringLiteral("Unable to locate or open userdata.so")},
        {"unknown user",
         [&] { settings.setValue(core::keys::HotSyncUser, QStringLiteral("Carol")); },
         handheld::text::hotSyncUserNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous case: the settings return to Alice and the Palm folder, and a
        // removed library is copied in again.
        install(core::HandheldKind::Palm);
        prompter.shown.clear();
        c.arrange();
        EXPECT_FALSE(handheld::caslFolder(context()));
        EXPECT_EQ(prompter.texts(), QStringList{c.shown});
    }
    install(core::HandheldKind::Palm);
    // The user is found whatever the case of the letters, and the path uses the folder BobB
    // instead of the name. cleanPath keeps differences such as a closing slash out of the
    // comparison.
    settings.setValue(core::keys::HotSyncUser, QStringLiteral("bob baker"));
    EXPECT_EQ(QDir::cleanPath(handheld::caslFolder(context()).value_or(QString())),
              caslFolder(QStringLiteral("BobB")));
}

TEST_F(PalmSetupTest, CategoryCdiOfThreeEntries)
{
    // Replaces the installed list with three known lines, which makes the record count and the
    // whole CDI file predictable.
    writeFile(core::joinPath(installFolder(), QStringLiteral("category.txt")),
              "Desserts,12\r\nImported,1\r\nSoups,3\r\n");
    handheld::passListToHandheld(core::HandheldKind::Palm, context(), QStringLiteral("category"), 4);
    // Each list line becomes one record: Desserts,12 turns into two fixed fields, the quoted name
    // and the bare number 12. The header's RECCNT of 3 must match the number of records, and every
    // line ends in CR LF.
    EXPECT_EQ(readFile(core::joinPath(caslFolder(), QStringLiteral("category.cdi"))),
              QByteArray("#CDBID: CASL\r\n#MAJREV: 2\r\n#MINREV: 0\r\n#FLDCNT: 2\r\n#RECCNT: 3\r\n"
                         "#SYNCMODE: NO_SYNC\r\n#FLDNUM:1 TYPE:S SIZE:0\r\n#FLDNUM:2 TYPE:N SIZE:0\r\n"
                         "0x00000000,0x0000,\"Desserts\",12\r\n0x00000000,0x0000,\"Imported\",1\r\n"
                         "0x00000000,0x0000,\"Soups\",3\r\n"));

    // Names outside ASCII are written in the code page.
    writeFile(core::joinPath(installFolder(), QStringLiteral("style.txt")), "Cr\xc3\xa8me,2\r\n");
    // The list is UTF-8, where è takes the two bytes C3 A8; in the CDI file it is the single byte
    // E8.
    ASSERT_TRUE(handheld::CreateCDI(context(), QStringLiteral("style"), 2));
    EXPECT_TRUE(readFile(core::joinPath(caslFolder(), QStringLiteral("style.cdi")))
                    .endsWith("0x00000000,0x0000,\"Cr\xe8me\",2\r\n"));

    // Other handheld kinds get no file.
    settings.setValue(core::keys::PDA, QStringLiteral("2"));
    // The kind is taken from the settings here, as the call itself does not name one.
    EXPECT_FALSE(handheld::CreateCDI(context(), QStringLiteral("category"), 4));
}

TEST_F(PalmSetupTest, SoftwareIsQueuedForTheChosenUser)
{
    // The fixture does not copy the handheld program, so the test supplies a small file in its
    // place.
    writeFile(core::joinPath(installFolder(), handheld::kPalmProgram), "prc");
    ASSERT_TRUE(handheld::queuePalmSoftware(context(), core::HandheldKind::Palm));
    EXPECT_EQ(readFile(core::joinPath(palmFolder(), QStringLiteral("Alice/Install/Saporia5.prc"))),
              QByteArray("prc"));
    EXPECT_TRUE(prompter.shown.empty());

    QFile::remove(core::joinPath(installFolder(), handheld::kPalmProgram));
    // With the program gone, the message starts with the result code -2, followed by the fixed
    // text.
    EXPECT_FALSE(handheld::queuePalmSoftware(context(), core::HandheldKind::Palm));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("-2") + handheld::text::queueFailed);
    EXPECT_EQ(prompter.shown[0].title, handheld::text::queueFailedTitle);

    prompter.shown.clear();
    // Another handheld kind is refused without a message, which is why the check at the end
    // expects only the one about the library.
    EXPECT_FALSE(handheld::queuePalmSoftware(context(), core::HandheldKind::PocketPC));
    // The program file is still missing at this point, yet the missing library is what gets
    // reported, so the library is needed first.
    QFile::remove(core::joinPath(installFolder(), handheld::kInstallLibrary));
    EXPECT_FALSE(handheld::queuePalmSoftware(context(), core::HandheldKind::Palm));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Unable to locate or open instaide.so")});
}

TEST_F(PalmSetupTest, WelcomeCompletionSetsUpTheConduit)
{
    // The name passed in replaces Alice in the settings, and FirstTime goes from 0 to 1.
    handheld::completePalmSetup(context(), QStringLiteral("Bob Baker"));
    EXPECT_EQ(prompter.texts(), QStringList{handheld::text::conduitSetUp});
    EXPECT_EQ(settings.value(core::keys::FirstTime), QStringLiteral("1"));
    EXPECT_EQ(settings.value(core::keys::HotSyncUser), QStringLiteral("Bob Baker"));
    EXPECT_TRUE(handheld::odbc::dataSourceExists(handheld::kDataSourceName));
}

TEST_F(PalmSetupTest, ConduitRegistrationPrograms)
{
    // Starts the built program itself and returns its exit code, unlike the runner in context(),
    // which only records the call.
    const auto run = [](const char* program, const QStringList& arguments) {
        QProcess process;
        process.start(QStringLiteral(ZESTRA_COMPONENT_DIR "/") + QLatin1String(program), arguments);
        process.waitForFinished(20000);
        return process.exitCode();
    };
    EXPECT_EQ(run("condreg", {installFolder(), QStringLiteral("-AppName"), QStringLiteral("Saporia v5"),
                              QStringLiteral("-CreatorID"), QStringLiteral("KTXX"),
                              QStringLiteral("-Directory"), QStringLiteral("CASL")}),
              0);
    const auto entry = handheld::palm::findConduit(palmFolder(), QStringLiteral("KTXX"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->appName, QStringLiteral("Saporia v5"));
    EXPECT_EQ(entry->directory, QStringLiteral("CASL"));
    EXPECT_EQ(run("remcond", {QStringLiteral("-CreatorID"), QStringLiteral("KTXX"), QStringLiteral("-Silent")}), 0);
    EXPECT_FALSE(handheld::palm::findConduit(palmFolder(), QStringLiteral("KTXX")));
    // The entry is already gone, so a second removal ends with 1 instead of 0.
    EXPECT_EQ(run("remcond", {QStringLiteral("-CreatorID"), QStringLiteral("KTXX"), QStringLiteral("-Silent")}), 1);
}

} // namespace
