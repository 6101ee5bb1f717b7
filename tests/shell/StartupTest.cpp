/*
 * Runs the program's start-up sequence without real windows and checks which files, settings,
 * prompts and window calls it leads to. A test prepares the settings and files in a temporary
 * install folder, scripts the answers to prompts, and calls run(), which builds a Startup over the
 * shared settings, prompter and fake host. The outcome, the prompter's record and the host's call
 * list are then compared with what is expected. Those records outlast a single run, so a test that
 * loops clears what it compares before the next pass.
 */
#include "core/ErrorReport.h"
#include "core/Settings.h"
#include "shell/Startup.h"
#include "store/Connection.h"
#include "store/RecipeDatabase.h"
#include "support/IsolatedSettings.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

using namespace shell;

namespace {

// Records what the start-up sequence asks of the windows, in order.
class FakeHost : public StartupHost
{
public:
    // One entry per host call in the order made. Tests compare the whole list, so an extra,
    // missing or reordered step fails.
    QStringList calls;
    QString caption;
    // The answer runPalmSetup() gives. False plays the user choosing Exit in the Palm set-up
    // dialog.
    bool palmOk = true;
    // Not owned. It must be set before a run gets as far as showMainWindow(), which reads it
    // without a null check; SetUp() does this.
    ScriptedPrompter* prompter = nullptr;

    void showSplash(core::HandheldKind) override { calls << QStringLiteral("splash"); }
    // The splash window's second passes idle, as in the event loop, instead of
    // keeping a processor busy that other tests run on.
    void processEvents() override { QThread::msleep(2); }
    void closeSplash() override { calls << QStringLiteral("close splash"); }
    void loadMainWindow(core::AppState&, store::CurrentDatabase& database) override
    {
        calls << QStringLiteral("load");
        // Taken during the call, so that a test can compare it after run() has returned.
        caption = database.caption();
        // The first listing reads the recipe table.
        database.connection().scalar(QStringLiteral("SELECT count(*) FROM CRecipe"));
    }
    void loadLists(const core::AppState&) override { calls << QStringLiteral("lists"); }
    void showMainWindow() override
    {
        // The number of prompts so far goes into the entry, which ties prompts and window
        // together. With two notices in all and "show after 1 messages", the second one came after
        // the window.
        calls << QStringLiteral("show after %1 messages").arg(prompter->shown.size());
    }
    bool runPalmSetup() override
    {
        calls << QStringLiteral("palm setup");
        return palmOk;
    }
};

class StartupTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        // The install folder is stored with its closing slash, the form in which the debug file's
        // "Path is" line is expected to repeat it.
        m_settings.setValue(core::keys::Install, dir() + QLatin1Char('/'));
        m_host.prompter = &m_prompter;
    }

    // Creates the file first and then the recipe table in it, since the second call needs an
    // existing file. Both must get the same password.
    void makeRecipeDatabase(const QString& name)
    {
        store::CreateDatabaseFile(path(name), QStringLiteral("quince"));
        store::CreateRecipeTable(path(name), core::HandheldKind::Palm, QStringLiteral("quince"));
    }

    // Builds a new Startup for each call, so a second run in one test starts afresh except for the
    // settings, the prompter and the host.
    Startup::Outcome run()
    {
        Startup startup(m_settings, m_prompter, m_host);
        return startup.run();
    }

    // Declared before m_settings because members are constructed in this order and destroyed in
    // reverse: the isolation is in place for the whole life of the settings object.
    IsolatedSettings m_isolated;
    core::Settings m_settings;
    ScriptedPrompter m_prompter;
    FakeHost m_host;
};

TEST_F(StartupTest, EmptyInstallEndsSilently)
{
    m_settings.setValue(core::keys::Install, QString());
    EXPECT_EQ(run(), Startup::Outcome::Exit);
    EXPECT_TRUE(m_prompter.shown.empty());
    EXPECT_TRUE(m_host.calls.isEmpty());
}

TEST_F(StartupTest, MissingDefaultDatabaseAsksAndEndsEitherWay)
{
    const QString elsewhere = path(QStringLiteral("Gone.mdb"));
    // Both answers end the program. What differs is the stored default, which stays at Gone.mdb
    // after No and becomes Recipes.mdb in the install folder after Yes.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        m_settings.setValue(core::keys::DefaultDatabase, elsewhere);
        m_prompter.shown.clear();
        m_prompter.confirms = {yes};
        EXPECT_EQ(run(), Startup::Outcome::Exit);
        ASSERT_EQ(m_prompter.shown.size(), 2u);
        EXPECT_TRUE(m_prompter.shown[0].text.startsWith(QStringLiteral("The Recipe Database is missing.")));
        EXPECT_EQ(m_prompter.shown[1].text,
                  QStringLiteral("Do you want to change the default recipe database to Recipes.mbd?"));
        EXPECT_EQ(m_settings.value(core::keys::DefaultDatabase),
                  yes ? path(QStringLiteral("Recipes.mdb")) : elsewhere);
    }
    // The host's calls are not cleared between the passes, so this covers both answers.
    EXPECT_FALSE(m_host.calls.contains(QStringLiteral("load")));
}

TEST_F(StartupTest, OtherExtensionOpensTheMdbAndKeepsTheNameInTheCaption)
{
    makeRecipeDatabase(QStringLiteral("Mine.mdb"));
    // Mine.bak is never created. A run can succeed only by opening Mine.mdb beside it, while the
    // caption keeps the configured name.
    m_settings.setValue(core::keys::DefaultDatabase, path(QStringLiteral("Mine.bak")));
    m_settings.setValue(core::keys::PDA, QStringLiteral("3"));
    EXPECT_EQ(run(), Startup::Outcome::Run);
    EXPECT_EQ(m_host.caption, QStringLiteral("Saporia Zestra Companion (Mine.bak)"));
    EXPECT_TRUE(m_prompter.shown.empty());
}

TEST_F(StartupTest, UnreadableDefaultDatabaseReportsTheErrorNumberAndEnds)
{
    QFile text(path(QStringLiteral("Recipes.mdb")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // The file exists but holds plain text, so the start gets past the missing-file question and
    // fails on opening: one message instead of two.
    text.write("not a database\r\n");
    text.close();
    EXPECT_EQ(run(), Startup::Outcome::Exit);
    ASSERT_EQ(m_prompter.shown.size(), 1u);
    EXPECT_TRUE(m_prompter.shown[0].text.startsWith(
        QStringLiteral("Error 26  The recipe database is not accessible OR")));
}

// Another program writing to the default database while it opens: the clear
// message, not an error number, and the program ends as for any database it
// cannot open.
TEST_F(StartupTest, DefaultDatabaseInUseSaysSoAndEnds)
{
    makeRecipeDatabase(QStringLiteral("Recipes.mdb"));
    store::Connection other =
        store::Connection::open(path(QStringLiteral("Recipes.mdb")), QStringLiteral("quince"));
    // Holds SQLite's exclusive lock across run(), until the ROLLBACK below.
    other.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    EXPECT_EQ(run(), Startup::Outcome::Exit);
    ASSERT_EQ(m_prompter.shown.size(), 1u);
    EXPECT_EQ(m_prompter.shown[0].text,
              QStringLiteral("The recipe database is in use by another program; try again."));
    EXPECT_FALSE(m_host.calls.contains(QStringLiteral("load")));
    other.execute(QStringLiteral("ROLLBACK"));
}

TEST_F(StartupTest, DatabaseOfAnotherSchemaEndsWithTheErrorReport)
{
    store::createDatabaseFile(path(QStringLiteral("Recipes.mdb")), QStringLiteral("quince"));
    // The connection is a temporary that ends with this statement, before run() opens the file.
    store::Connection::open(path(QStringLiteral("Recipes.mdb")), QStringLiteral("quince"))
        .execute(QStringLiteral("CREATE TABLE Other (x)"));
    try {
        // The fake host's count of CRecipe cannot work here, as the file has only the table Other.
        // The failure leaves run() as an exception, not as an outcome.
        run();
        FAIL() << "started on a database without recipes";
    } catch (const core::FatalError& error) {
        EXPECT_EQ(error.label(), QStringLiteral("QueryLoad2"));
    }
}

TEST_F(StartupTest, OrderSplashLockFileAndFirstTimeFlowByHandheldKind)
{
    makeRecipeDatabase(QStringLiteral("Recipes.mdb"));
    struct Case
    {
        const char* pda;
        const char* firstTime;
        QStringList calls;
        // Titles of the prompts of the whole run, including those that come after the main window
        // is shown.
        QStringList titles;
        Startup::Outcome outcome;
    };
    // The steps common to all cases. What depends on the handheld kind comes after the splash has
    // closed.
    const QStringList prefix = {QStringLiteral("splash"), QStringLiteral("load"),
                                QStringLiteral("lists"), QStringLiteral("close splash")};
    // PDA "7" takes the same path as "1". For "2" the two notices appear with FirstTime "0" and
    // stay away with "1".
    const Case cases[] = {
        {"3", "0", prefix + QStringList{QStringLiteral("show after 0 messages")}, {},
         Startup::Outcome::Run},
        {"2", "1", prefix + QStringList{QStringLiteral("show after 0 messages")}, {},
         Startup::Outcome::Run},
        {"2", "0", prefix + QStringList{QStringLiteral("show after 1 messages")},
         {QStringLiteral("Very Important Information"),
          QStringLiteral("Transferring Recipes to Pocket PC")},
         Startup::Outcome::Run},
        {"1", "0", prefix + QStringList{QStringLiteral("palm setup"), QStringLiteral("show after 0 messages")},
         {}, Startup::Outcome::Run},
        {"7", "0", prefix + QStringList{QStringLiteral("palm setup"), QStringLiteral("show after 0 messages")},
         {}, Startup::Outcome::Run},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("PDA ") + c.pda + " FirstTime " + c.firstTime);
        // A lock file left beside the database, which the run is expected to remove. It is made
        // again on each pass because the run before deleted it.
        QFile lock(path(QStringLiteral("Recipes.ldb")));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.close();
        m_settings.setValue(core::keys::PDA, QString::fromLatin1(c.pda));
        m_settings.setValue(core::keys::FirstTime, QString::fromLatin1(c.firstTime));
        m_host.calls.clear();
        m_prompter.shown.clear();

        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(run(), c.outcome);
        // A lower bound only: the time covers the whole run, which must not be shorter than the
        // splash's minimum.
        EXPECT_GE(timer.elapsed(), Startup::kSplashMilliseconds);
        EXPECT_EQ(m_host.calls, c.calls);
        QStringList titles;
        for (const auto& shown : m_prompter.shown)
            titles << shown.title;
        EXPECT_EQ(titles, c.titles);
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("Recipes.ldb"))));
    }

    // Exit on the Palm set-up dialog ends the program.
    m_settings.setValue(core::keys::PDA, QStringLiteral("1"));
    m_host.palmOk = false;
    EXPECT_EQ(run(), Startup::Outcome::Exit);
}

TEST_F(StartupTest, DebugFileOnlyForAnUpperCaseY)
{
    makeRecipeDatabase(QStringLiteral("Recipes.mdb"));
    m_settings.setValue(core::keys::PDA, QStringLiteral("3"));
    for (const char* value : {"yes", "NO", "Yes"}) {
        SCOPED_TRACE(value);
        // Removed first, so that a file from an earlier pass cannot pass for one written by this
        // run.
        QFile::remove(path(QStringLiteral("debug.txt")));
        QFile ini(path(QStringLiteral("kzq.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QByteArray("[KZQ]\r\nDebug=") + value + "\r\n");
        ini.close();
        run();
        // Only the first character counts, and its case matters: "yes" and "NO" write nothing,
        // "Yes" does.
        const bool written = value[0] == 'Y';
        ASSERT_EQ(QFile::exists(path(QStringLiteral("debug.txt"))), written);
        if (written) {
            QFile debug(path(QStringLiteral("debug.txt")));
            ASSERT_TRUE(debug.open(QIODevice::ReadOnly));
            const QStringList lines = QString::fromUtf8(debug.readAll()).split(QStringLiteral("\r\n"));
            ASSERT_EQ(lines.size(), 4); // three lines, each ended
            EXPECT_TRUE(lines[0].contains(QStringLiteral("  Version: ")));
            EXPECT_EQ(lines[1], QStringLiteral("Path is ") + dir() + QLatin1Char('/'));
            EXPECT_EQ(lines[2], QStringLiteral("PDA Setting is 3"));
        }
    }
}

} // namespace
