/*
 * Installs the program into a temporary folder and runs its list, shopping and handheld commands
 * as separate processes, judging them by exit code, output and the files they leave. One test
 * sends commands that must be refused and then compares the category list with its earlier bytes.
 * The other follows a category from adding to confirmed deletion and then adds a shopping item;
 * its steps build on each other and must stay in order.
 */
#include "support/CliProcess.h"
#include "support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

using CliOutcome = CliProcessRun;

// The list, shopping and handheld commands end with a non-zero exit code and
// the window's message on every refusal.
class HandheldCliTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        const CliOutcome install = cli({QStringLiteral("install"), QStringLiteral("--data"),
                                 QStringLiteral(ZESTRA_DATA), QStringLiteral("--pda"), QStringLiteral("2")});
        ASSERT_EQ(install.code, 0) << install.err.toStdString();
    }

    CliOutcome cli(const QStringList& arguments)
    {
        // ODBCINI points into the test's folder, so the commands use that file for data sources
        // instead of the user's own.
        QProcessEnvironment env = cliEnvironment(dir());
        env.insert(QStringLiteral("ODBCINI"), path(QStringLiteral("odbc.ini")));
        return runCli(env, arguments);
    }

    QByteArray installed(const char* name) const
    {
        QFile file(path(QStringLiteral("share/saporia-zestra/")) + QLatin1String(name));
        // A file that cannot be opened gives the same empty result as an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(HandheldCliTest, Refusals)
{
    struct Case
    {
        QStringList arguments;
        QByteArray message;
    };
    // Splits at the bar because arguments may hold spaces and commas: "lists|add|category|Pies,
    // tarts" gives four arguments, the last being "Pies, tarts".
    const auto words = [](const char* text) { return QString::fromUtf8(text).split(QLatin1Char('|')); };
    // The delete rows pass --yes, so their refusal comes from the entry itself and not from a
    // missing confirmation.
    const QList<Case> cases = {
        {words("lists|add|category|desserts"), "is in the list already"},
        {words("lists|add|category|Pies, tarts"), "Comma not allowed in name"},
        {words("lists|rename|style|NONE|Nothing"), "It is not possible to rename this particular entry!"},
        {words("lists|delete|category|Imported|--yes"), "It is not possible to delete this particular entry!"},
        {words("lists|delete|category|Soups|--yes"), "recipes using it. You need to re-assign these recipes first."},
        {words("shopping|add|ab"), "Ingredient"},
        {words("shopping|add|flour|3|1|S|125"), "exists already"},
        {words("pocketpc|transfer"), "Unable to connect to your Pocket PC Registry."},
        {words("palm|users"), "No available HotSync users."},
    };
    const QByteArray before = installed("category.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const CliOutcome run = cli(c.arguments);
        EXPECT_EQ(run.code, 1);
        // Only part of each message is compared, which leaves out variable text such as the number
        // of recipes in front of "recipes using it".
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
    EXPECT_EQ(installed("category.txt"), before);
}

TEST_F(HandheldCliTest, ListChangesReachMyRecipes)
{
    CliOutcome run = cli({QStringLiteral("lists"), QStringLiteral("add"), QStringLiteral("category"),
                   QStringLiteral("Tapas")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // The comma belongs to the match: it ends the entry, so a longer name starting with Tapas
    // would not pass.
    EXPECT_TRUE(installed("category.txt").contains("Tapas,"));

    QProcess sqlite;
    // Reads the database with the sqlite3 shell, independently of the program, to show that the
    // new category went into the table as well as the text file. The shell must be on the search
    // path.
    sqlite.start(QStringLiteral("sqlite3"),
                 {path(QStringLiteral("share/saporia-zestra/MyRecipes.mdb")),
                  QStringLiteral("SELECT item FROM category WHERE item = 'Tapas'")});
    // False if the shell could not start or took longer than 20 seconds.
    ASSERT_TRUE(sqlite.waitForFinished(20000));
    EXPECT_EQ(sqlite.readAllStandardOutput().trimmed(), QByteArray("Tapas"));

    // Without --yes the deletion stops at the warning.
    run = cli({QStringLiteral("lists"), QStringLiteral("delete"), QStringLiteral("category"),
               QStringLiteral("Tapas")});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains("Warning! Saporia has only checked"));
    // The same command with the confirmation succeeds, so the warning had left the entry in place.
    run = cli({QStringLiteral("lists"), QStringLiteral("delete"), QStringLiteral("category"),
               QStringLiteral("Tapas"), QStringLiteral("--yes")});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_FALSE(installed("category.txt").contains("Tapas,"));

    run = cli({QStringLiteral("shopping"), QStringLiteral("add"), QStringLiteral(" tahini "),
               QStringLiteral("7"), QStringLiteral("4.25"), QStringLiteral("liquid")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // The input is tidied on the way in: " tahini " becomes "Tahini", "7" becomes "07" and
    // "liquid" becomes "L", while 4.25 stays as typed.
    EXPECT_EQ(run.out, QByteArray("Tahini\t07\t4.25\tL\t0\n"));
    // A new process lists the item, so it was stored and not merely echoed by the add.
    run = cli({QStringLiteral("shopping"), QStringLiteral("list"), QStringLiteral("--json")});
    EXPECT_TRUE(run.out.contains("\"name\": \"Tahini\""));
}

} // namespace
