/*
 * Runs the tables, about and check-update commands and checks their exit codes and what they
 * print. The tests of tables and about call install() first, since both commands read installed
 * databases, while check-update is pointed at a local web server and needs no installation.
 */
#include "CliRunTest.h"
#include "support/LocalWebServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class ToolsCliTest : public CliRunTest
{
protected:
    // Returns void because the ASSERT macros require it; a failed one leaves only this method, and
    // the calling test goes on.
    void install()
    {
        const Run done = run({QStringLiteral("install"), QStringLiteral("--data"), QStringLiteral(ZESTRA_DATA)});
        ASSERT_EQ(done.code, 0) << done.err.toStdString();
        ASSERT_TRUE(done.out.contains(QStringLiteral("created Conversion.mdb")));
    }
};

} // namespace

TEST_F(ToolsCliTest, TablesListsTheFiveAndPrintsOne)
{
    // Has to run before install(): it expects exit code 1 while the databases do not exist yet.
    const Run missing = run({QStringLiteral("tables")});
    EXPECT_EQ(missing.code, 1);
    install();

    const Run list = run({QStringLiteral("tables")});
    ASSERT_EQ(list.code, 0) << list.err.toStdString();
    // Trimming drops the final newline, which would otherwise give split() an empty sixth element.
    const QStringList lines = list.out.trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Conversion_Terms\t")));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("Conversion_Heat\t")));

    // A table answers to its short name in lower case here and to its full name further down.
    const Run heat = run({QStringLiteral("tables"), QStringLiteral("heat")});
    ASSERT_EQ(heat.code, 0);
    const QStringList rows = heat.out.trimmed().split(QLatin1Char('\n'));
    EXPECT_EQ(rows[0], QStringLiteral("Fahrenheit\tCelsius\tGas Mark\tDescription"));
    EXPECT_TRUE(rows.contains(QStringLiteral("350 °F\t175 °C\t4\tModerate")));

    const Run json = run({QStringLiteral("tables"), QStringLiteral("Conversion_Weight"), QStringLiteral("--json")});
    ASSERT_EQ(json.code, 0);
    const QJsonObject weight = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(weight[QStringLiteral("name")].toString(), QStringLiteral("Conversion_Weight"));
    EXPECT_EQ(weight[QStringLiteral("columns")].toArray().size(), 2);
    EXPECT_GE(weight[QStringLiteral("rows")].toArray().size(), 15);

    // With no table named, the JSON is an array of the tables instead of a single object.
    const Run all = run({QStringLiteral("tables"), QStringLiteral("--json")});
    EXPECT_EQ(QJsonDocument::fromJson(all.out.toUtf8()).array().size(), 5);

    // An unknown name exits with 2, apart from the 1 for missing databases, and the message lists
    // the accepted short names.
    const Run unknown = run({QStringLiteral("tables"), QStringLiteral("Spices")});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("Terms, Weight, Volume, Equiv, Heat")));
}

TEST_F(ToolsCliTest, AboutTellsVersionRecipesAndLibraries)
{
    install();
    const Run about = run({QStringLiteral("about"), QStringLiteral("--json")});
    ASSERT_EQ(about.code, 0) << about.err.toStdString();
    const QJsonObject document = QJsonDocument::fromJson(about.out.toUtf8()).object();
    EXPECT_EQ(document[QStringLiteral("version")].toString(), QStringLiteral("5.1.178"));
    EXPECT_EQ(document[QStringLiteral("title")].toString(), QStringLiteral("Saporia for Windows v5"));
    EXPECT_GT(document[QStringLiteral("recipes")].toInt(), 0);
    const QJsonObject libraries = document[QStringLiteral("libraries")].toObject();
    for (const char* name : {"qt", "sqlite", "libsodium", "libcurl"})
        EXPECT_FALSE(libraries[QString::fromLatin1(name)].toString().isEmpty()) << name;

    // The count is taken from the JSON answer, so the shipped recipes can change without an edit
    // here.
    const Run text = run({QStringLiteral("about")});
    EXPECT_TRUE(text.out.contains(QStringLiteral("There are %1 recipes in the database.")
                                      .arg(document[QStringLiteral("recipes")].toInt())));
    const Run nowhere = run({QStringLiteral("about"), QStringLiteral("--db"), path(QStringLiteral("none.mdb"))});
    EXPECT_EQ(nowhere.code, 1);
}

TEST_F(ToolsCliTest, CheckUpdateExitCodes)
{
    LocalWebServer server{QStringLiteral(ZESTRA_WEB_SERVER)};
    ASSERT_TRUE(server.running());
    // Exit code 0 means nothing newer, 10 a newer version, 2 no usable answer. Parts compare as
    // numbers: 1000 is above 178 and 99 below it, though text order would say the reverse for
    // both, and 5.10 is newer because 10 exceeds 1 in the second part.
    const std::pair<QString, int> cases[] = {
        {QStringLiteral("/update/v/5.1.178/R50SP/version.dat"), 0},
        {QStringLiteral("/update/v/5.1.99/R50SP/version.dat"), 0},
        {QStringLiteral("/update/v/5.1.1000/R50SP/version.dat"), 10},
        {QStringLiteral("/update/v/5.10/R50SP/version.dat"), 10},
        {QStringLiteral("/update/v/five/R50SP/version.dat"), 2},
        {QStringLiteral("/update/empty/R50SP/version.dat"), 2},
        {QStringLiteral("/update/missing/version.dat"), 2},
    };
    for (const auto& [file, code] : cases) {
        SCOPED_TRACE(file.toStdString());
        const Run check = run({QStringLiteral("check-update"), QStringLiteral("--url"), server.at(file).toString()});
        EXPECT_EQ(check.code, code) << check.err.toStdString();
        // The running version is printed even when the check fails; the published one appears only
        // when it could be read.
        EXPECT_TRUE(check.out.startsWith(QStringLiteral("running 5.1.178\n")));
        EXPECT_EQ(check.out.contains(QStringLiteral("published ")), code != 2);
    }
    // A refused connection shares code 2 with an unreadable version file, so the message with the
    // full address is what tells them apart.
    const Run unreachable = run({QStringLiteral("check-update"), QStringLiteral("--url"),
                                 QStringLiteral("http://127.0.0.1:1/R50SP/version.dat")});
    EXPECT_EQ(unreachable.code, 2);
    EXPECT_TRUE(unreachable.err.contains(QStringLiteral("Unable to download version file http://127.0.0.1:1/R50SP/version.dat")));
}
