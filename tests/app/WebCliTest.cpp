/*
 * Feeds saved and locally served web pages to the command-line program and checks what it reads,
 * imports and refuses. Each test gets its own install, writes or serves its pages, runs commands
 * through the inherited run helper and then inspects the JSON, the line-by-line report or an
 * exported file. The import tests depend on the order of the report: results for the pages come
 * first and the total comes last.
 */
#include "support/LocalWebServer.h"
#include "CliRunTest.h"


#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

// `zestra-cli read web` and `import web` over saved pages, in an install of
// their own.
class WebCliTest : public CliRunTest
{
protected:
    // The local QFile is destroyed on return, which closes it and flushes the html before a
    // command opens the page. Reusing a name replaces the earlier content.
    QString page(const QString& name, const QByteArray& html)
    {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly);
        file.write(html);
        return file.fileName();
    }

    // Goes straight to TempDirTest::SetUp and does its own install, so a SetUp in CliRunTest would
    // not run for these tests.
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_EQ(run({QStringLiteral("install"), QStringLiteral("--data"),
                       QStringLiteral(ZESTRA_DATA)})
                      .code,
                  0);
    }
};

const QByteArray kSoup =
    "<html><head><script type=\"application/ld+json\">{\"@context\":\"https://schema.org\","
    "\"@type\":\"Recipe\",\"name\":\"Pea &amp; Mint Soup\",\"recipeYield\":\"4 bowls\","
    "\"totalTime\":\"PT40M\",\"recipeCategory\":\"Soups\",\"recipeCuisine\":\"British\","
    "\"recipeIngredient\":[\"2 cups peas\",\"1 \\u00bd tbsp butter\"],"
    "\"recipeInstructions\":[{\"@type\":\"HowToStep\",\"text\":\"Simmer.\"}],"
    "\"url\":\"https://food.example/pea-soup\"}</script></head></html>";

TEST_F(WebCliTest, ReadPrintsWhatThePageSays)
{
    const Run read = run({QStringLiteral("read"), QStringLiteral("web"),
                          page(QStringLiteral("soup.html"), kSoup), QStringLiteral("--json")});
    ASSERT_EQ(read.code, 0) << read.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(read.out.toUtf8()).object();
    EXPECT_EQ(json["title"].toString(), "Pea & Mint Soup");
    EXPECT_EQ(json["servings"].toString(), "4 bowls");
    // PT40M in the page comes out as readable text.
    EXPECT_EQ(json["totalTime"].toString(), "40 min");
    EXPECT_EQ(json["ingredients"].toArray().size(), 2);
    // The source is the url given inside the recipe data, not the path of the saved file that was
    // read.
    EXPECT_EQ(json["source"].toString(), "https://food.example/pea-soup");
    EXPECT_EQ(json["filedAs"]["category"].toString(), "Soups");
    EXPECT_EQ(json["filedAs"]["style"].toString(), "British");
    // Rows count from zero, so this is "1 ½ tbsp butter", whose tbsp is expected as the unit tb.
    EXPECT_EQ(json["rows"][1]["unit"].toString(), "tb");
}

TEST_F(WebCliTest, ImportReportsEveryPage)
{
    const QString soup = page(QStringLiteral("soup.html"), kSoup);
    const QString tips = page(QStringLiteral("tips.html"), "<html><p>Tips only</p></html>");
    const QString missing = path(QStringLiteral("missing.html"));
    // One page for each outcome: a recipe, a readable page without one, and a file that does not
    // exist. The later two must not undo or hide the first.
    const Run imported =
        run({QStringLiteral("import"), QStringLiteral("web"), soup, tips, missing});
    // A partial success still exits with 1.
    EXPECT_EQ(imported.code, 1);
    const QStringList lines = imported.out.split(u'\n', Qt::SkipEmptyParts);
    // Three pages plus the total give four lines. ASSERT stops the test here, since the indexing
    // below would run past the end of a shorter list.
    ASSERT_EQ(lines.size(), 4) << imported.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith("Saved \"Pea & Mint Soup\" as recipe ")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "No recipe was found on " + tips + ". Nothing was saved.");
    EXPECT_EQ(lines[2], missing + " could not be imported: the file cannot be read");
    EXPECT_EQ(lines[3], "1 of 3 pages imported.");

    // A separate process lists the imported recipes, so the title is found only if the import
    // really stored it.
    const Run listed = run({QStringLiteral("list"), QStringLiteral("--imported"),
                            QStringLiteral("--json")});
    bool found = false;
    for (const QJsonValue& row : QJsonDocument::fromJson(listed.out.toUtf8()).array())
        found = found || row["title"].toString() == "Pea & Mint Soup";
    EXPECT_TRUE(found) << listed.out.toStdString();
}

TEST_F(WebCliTest, NothingGoesIntoMyRecipes)
{
    // The target is the MyRecipes database of this test's own install, named explicitly through
    // --db.
    const Run refused = run({QStringLiteral("import"), QStringLiteral("web"),
                             page(QStringLiteral("soup.html"), kSoup), QStringLiteral("--db"),
                             path(QStringLiteral("share/saporia-zestra/MyRecipes.mdb"))});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains("Please import the recipes into another database other than MyRecipes"));
}

#if ZESTRA_PAGES
// Built only when ZESTRA_PAGES is defined as non-zero. The server is a local object, so it lives
// until the end of the test, past the import that fetches from it.
TEST_F(WebCliTest, ImportAttachesThePagesPicture)
{
    LocalWebServer server{QStringLiteral(ZESTRA_WEB_SERVER)};
    ASSERT_TRUE(server.running());
    const Run imported = run({QStringLiteral("import"), QStringLiteral("web"),
                              server.at(QStringLiteral("/with-picture/picture.png")).toString(),
                              server.at(QStringLiteral("/with-picture/missing")).toString()});
    // A picture that fails to download does not count as a failed page, so the exit code stays 0.
    ASSERT_EQ(imported.code, 0) << imported.out.toStdString() << imported.err.toStdString();
    const QStringList lines = imported.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << imported.out.toStdString();
    // The first page's picture is attached without a word; the second's
    // download fails and says so, and its recipe is saved all the same.
    EXPECT_TRUE(lines[2].startsWith("The picture was not attached: The picture "))
        << lines[2].toStdString();
    EXPECT_EQ(lines[3], "2 of 2 pages imported.");

    // The id is the last word of the report line without its closing full stop: a line ending in
    // "as recipe 12." gives "12." and then 12. Taking the last word keeps the spaces in the title
    // from mattering.
    const qint64 id = lines[0].section(u' ', -1).chopped(1).toLongLong();
    const QString file = path(QStringLiteral("exported.png"));
    const Run exported = run({QStringLiteral("picture"), QStringLiteral("export"),
                              QString::number(id), file});
    ASSERT_EQ(exported.code, 0) << exported.out.toStdString() << exported.err.toStdString();
    QFile picture(file);
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    EXPECT_TRUE(picture.readAll().startsWith("\x89PNG\r\n")); // the served bytes as they came
}

#endif

} // namespace
