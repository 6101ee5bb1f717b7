/*
 * Runs the zestra-cli program as a separate process on databases in a temporary folder and checks
 * its exit code, its output and what it left on disk. Most tests install the program's data first,
 * run a chain of commands whose later steps rely on the earlier ones, and then open the database
 * through the store classes to compare the stored text. Exit code 1 stands for a request that
 * failed, and 2 for a command line that was refused. Stored quantities are twentieths: 30 in an
 * ingredient line is shown as 1½. Connections used to prepare a file are closed before a command
 * works on it.
 */
#include "store/Catalog.h"
#include "store/Connection.h"
#include "store/RecipeDatabase.h"
#include "store/SearchIndex.h"
#include "support/CliProcess.h"
#include "support/KillRun.h"
#include "support/RecipeRows.h"
#include "support/SqliteShell.h"
#include "support/TempDir.h"
#include "support/WordIndexCheck.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QSettings>
#include <cmath>
#include <random>

namespace {

using CliRun = CliProcessRun;

// Each test gets its own folder, and cliEnvironment points the program's settings and install
// folder into it, so tests neither see each other's databases nor the user's.
class CliTest : public TempDirTest
{
protected:
    // The result keeps the output as raw bytes, so JSON can be parsed directly, while text with
    // fractions or accents has to be decoded from UTF-8 before comparing. Files are passed as full
    // paths made by path().
    CliRun cli(const QStringList& arguments) { return runCli(cliEnvironment(dir()), arguments); }

    // Where the install command puts the program's databases; there is nothing to open here until
    // a test has run it.
    QString installFolder() const { return path(QStringLiteral("share/saporia-zestra")); }
};

TEST_F(CliTest, InstallListAndShow)
{
    CliRun install =
        cli({QStringLiteral("install"), QStringLiteral("--data"), QStringLiteral(ZESTRA_DATA)});
    ASSERT_EQ(install.code, 0) << install.err.toStdString();
    EXPECT_TRUE(install.out.contains("created Recipes.mdb"));

    CliRun list = cli({QStringLiteral("list"), QStringLiteral("--json")});
    ASSERT_EQ(list.code, 0) << list.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(list.out).array();
    // A lower bound, not an exact count, so the sample can gain recipes without breaking this
    // test.
    ASSERT_GE(rows.size(), 20);
    QStringList titles;
    for (const QJsonValue& row : rows) {
        titles << row[QStringLiteral("title")].toString();
        EXPECT_FALSE(row[QStringLiteral("category")].toString().isEmpty());
    }
    // The expected order is rebuilt from the printed titles: ignoring case, and by character
    // value, not by the rules of a language. The listing must already be in that order.
    QStringList sorted = titles;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(titles, sorted);

    // Taking the first listed recipe, whatever its number is, lets the output of show be compared
    // with titles[0].
    const QString firstId = QString::number(rows[0][QStringLiteral("id")].toInt());
    CliRun show = cli({QStringLiteral("show"), firstId, QStringLiteral("--json")});
    ASSERT_EQ(show.code, 0);
    const QJsonObject view = QJsonDocument::fromJson(show.out).object();
    // The JSON of show holds the recipe twice: the raw columns under "stored", and beside them the
    // values made ready for display.
    const QJsonObject fields = view[QStringLiteral("stored")].toObject();
    EXPECT_EQ(fields[QStringLiteral("Title")].toString(), titles[0]);
    // Stored directions begin with the mark "!!", which the display value further down must not
    // have. Code that writes recipes directly into the table has to put the mark there itself.
    EXPECT_TRUE(fields[QStringLiteral("Directions")].toString().startsWith(QStringLiteral("!!")));
    // The exact number makes the test notice a stored column that is added to the output or lost
    // from it.
    EXPECT_EQ(fields.size(), 20);
    EXPECT_EQ(view[QStringLiteral("title")].toString(), titles[0]);
    EXPECT_FALSE(view[QStringLiteral("directions")].toString().startsWith(QStringLiteral("!!")));
    EXPECT_FALSE(view[QStringLiteral("ingredients")].toArray().isEmpty());

    // A number the sample does not have is a failed request, code 1, and not a misuse of the
    // command line, which would be 2.
    CliRun missing = cli({QStringLiteral("show"), QStringLiteral("99999")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains("Recipe not Found"));
}

TEST_F(CliTest, InstallingAgainKeepsTheUsersDatabases)
{
    // The handheld layout is chosen in this first install and left out of the second, so the last
    // check can tell whether the choice outlived it.
    ASSERT_EQ(cli({QStringLiteral("install"), QStringLiteral("--data"), QStringLiteral(ZESTRA_DATA),
                   QStringLiteral("--pda"), QStringLiteral("2")})
                  .code,
              0);
    {
        // Cutting the database down to one recipe marks it as changed by the user: a fresh sample
        // would list twenty or more. The block closes the connection before the second install
        // runs.
        store::Connection db = store::Connection::open(
            installFolder() + QStringLiteral("/Recipes.mdb"), QStringLiteral("quince"));
        db.execute(QStringLiteral("DELETE FROM CRecipe WHERE RecipeID > 1"));
    }
    CliRun again =
        cli({QStringLiteral("install"), QStringLiteral("--data"), QStringLiteral(ZESTRA_DATA)});
    ASSERT_EQ(again.code, 0);
    EXPECT_FALSE(again.out.contains("created"));
    CliRun list = cli({QStringLiteral("list")});
    // One line for each recipe, so a single line break means that the shortened database is still
    // in place.
    EXPECT_EQ(list.out.count('\n'), 1);

    // The Pocket PC layout chosen at the first install stays; MyRecipes has no password.
    store::Connection my =
        store::Connection::open(installFolder() + QStringLiteral("/MyRecipes.mdb"));
    EXPECT_EQ(store::Catalog(my).tableDef(QStringLiteral("CRecipe")).columns.front().name,
              QStringLiteral("RecipeID"));
}

// The default database of the settings opens with its extension forced to
// ".mdb", as the program opens it: "Mine.bak" means Mine.mdb.
TEST_F(CliTest, DefaultDatabaseTakesTheMdbExtension)
{
    // Makes a recipe database with one recipe, number 1, whose title names its file; the title in
    // a listing then tells which file was opened. The DL column starts as a space, which is
    // unmarked.
    const auto makeDatabase = [this](const QString& name, const QString& title) {
        const QString file = path(name);
        store::CreateDatabaseFile(file, QStringLiteral("quince"));
        store::CreateRecipeTable(file, core::HandheldKind::Standalone, QStringLiteral("quince"));
        store::Connection db = store::Connection::open(file, QStringLiteral("quince"));
        insertRecipe(db, {{QStringLiteral("RecipeID"), 1},
                          {QStringLiteral("Title"), title},
                          {QStringLiteral("Category"), QStringLiteral("21")},
                          {QStringLiteral("Style"), QStringLiteral("50")},
                          {QStringLiteral("Ignore"), QStringLiteral("0")},
                          {QStringLiteral("DL"), QStringLiteral(" ")}});
    };
    // Both files exist and both are valid, so opening the wrong one would succeed and show up in
    // the title alone, not as an error.
    makeDatabase(QStringLiteral("Mine.mdb"), QStringLiteral("From Mine.mdb"));
    makeDatabase(QStringLiteral("Mine.bak"), QStringLiteral("From Mine.bak"));
    {
        // QSettings writes its file at the latest when it is destroyed, so the block must end
        // before the command starts and reads the settings.
        QSettings ini(path(QStringLiteral("config/Saporia Zestra v5/Saporia Zestra v5.ini")),
                      QSettings::IniFormat);
        ini.setValue(QStringLiteral("Settings/Default Database"), path(QStringLiteral("Mine.bak")));
    }
    const CliRun list = cli({QStringLiteral("list")});
    ASSERT_EQ(list.code, 0) << list.err.toStdString();
    EXPECT_TRUE(list.out.contains("From Mine.mdb")) << list.out.toStdString();
    EXPECT_FALSE(list.out.contains("From Mine.bak"));

    // Commands that write act on the same file.
    ASSERT_EQ(cli({QStringLiteral("mark"), QStringLiteral("1")}).code, 0);
    // Reads the mark of recipe 1 straight from the given file, through a connection that is closed
    // again when the statement ends. "+" is marked and a space is not.
    const auto marks = [this](const QString& name) {
        return store::Connection::open(path(name), QStringLiteral("quince"))
            .scalar(QStringLiteral("SELECT DL FROM CRecipe WHERE RecipeID = 1"))
            .toString();
    };
    EXPECT_EQ(marks(QStringLiteral("Mine.mdb")), QStringLiteral("+"));
    EXPECT_EQ(marks(QStringLiteral("Mine.bak")), QStringLiteral(" "));
}

TEST_F(CliTest, BadDatabasesFailCleanly)
{
    QFile text(path(QStringLiteral("x.mdb")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just text\n");
    // Closing puts the text on disk before the program opens the file.
    text.close();
    QDir(dir()).mkdir(QStringLiteral("folder.mdb"));
    // A proper database holding a table that is not a recipe table. Together with the text file,
    // the folder and the name that does not exist, this makes four different ways for opening to
    // fail.
    store::createDatabaseFile(path(QStringLiteral("other.mdb")));
    store::Connection::open(path(QStringLiteral("other.mdb")))
        .execute(QStringLiteral("CREATE TABLE t (x)"));

    for (const char* name : {"x.mdb", "folder.mdb", "other.mdb", "missing.mdb"}) {
        SCOPED_TRACE(name);
        CliRun result =
            cli({QStringLiteral("list"), QStringLiteral("--db"), path(QString::fromLatin1(name))});
        EXPECT_EQ(result.code, 1);
        // What is wrong, in a line of its own; not the error report.
        EXPECT_FALSE(result.err.trimmed().isEmpty());
        EXPECT_FALSE(result.err.contains("Please report this")) << result.err.toStdString();
    }
    // The refused file must keep its bytes: SQLite can write to a file it is given, so a failed
    // open could otherwise turn the text into a database.
    QFile check(path(QStringLiteral("x.mdb")));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("just text\n"));
}

} // namespace

namespace {

TEST_F(CliTest, CreateDatabasesAndTakeNumbers)
{
    ASSERT_EQ(
        cli({QStringLiteral("install"), QStringLiteral("--data"), QStringLiteral(ZESTRA_DATA)})
            .code,
        0);

    // One name given to create-db, the exit code expected, and the file that must exist
    // afterwards.
    struct Case
    {
        const char* given;
        int code;
        const char* made; // empty: nothing made
    };
    // The cases run in this order in one folder and depend on it: "Party" is refused because
    // "Party.txt" has just made Party.mdb. Extensions are replaced by .mdb before a name is
    // judged, so Recipes.txt counts as Recipes.mdb, and letter case does not matter for the
    // reserved names.
    const Case cases[] = {
        {"Party.txt", 0, "Party.mdb"},
        {"Party", 1, ""},       // Party.mdb exists now
        {"recipes.MDB", 1, ""}, // the main database's name
        {"Recipes.txt", 1, ""}, // becomes Recipes.mdb
        {"no/such/folder/X.mdb", 1, ""},
        {"MyRecipes.mdb", 0, "MyRecipes.mdb"},
        // The program's own files in its install folder are reserved too.
        {"share/saporia-zestra/NUTRITION.txt", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        const CliRun run = cli({QStringLiteral("create-db"), path(QString::fromLatin1(c.given)),
                                QStringLiteral("--pda"), QStringLiteral("1")});
        EXPECT_EQ(run.code, c.code) << run.err.toStdString();
        // Tests the first character: an empty name ends at once, so a refused case makes no check
        // here. The two names that must not have been made are checked after the loop.
        if (*c.made) {
            EXPECT_TRUE(QFileInfo::exists(path(QString::fromLatin1(c.made))));
        }
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Recipes.mdb"))));
    EXPECT_FALSE(QFileInfo::exists(installFolder() + QStringLiteral("/NUTRITION.mdb")));

    // A Palm MyRecipes has the handheld columns first and no password.
    store::Connection my = store::Connection::open(path(QStringLiteral("MyRecipes.mdb")));
    EXPECT_EQ(store::Catalog(my).tableDef(QStringLiteral("CRecipe")).columns.front().name,
              QStringLiteral("REC_ID"));

    const CliRun first =
        cli({QStringLiteral("next-id"), QStringLiteral("--db"), path(QStringLiteral("Party.mdb"))});
    // A recipe database without recipes starts its numbers at 90000. The add and import tests rely
    // on the same start when they ask for recipes by number.
    EXPECT_EQ(first.out.trimmed(), QByteArray("90000"));
    const CliRun pc2 = cli({QStringLiteral("next-id"), QStringLiteral("--db"),
                            path(QStringLiteral("MyRecipes.mdb")), QStringLiteral("--myrecipes"),
                            QStringLiteral("--pc"), QStringLiteral("2")});
    EXPECT_EQ(pc2.code, 0);
    EXPECT_FALSE(pc2.out.trimmed().isEmpty());

    const CliRun codes = cli({QStringLiteral("codes"), QStringLiteral("--json")});
    const QJsonObject lists = QJsonDocument::fromJson(codes.out).object();
    // The list must pair the name NONE with code 50, the code that a recipe added without a style
    // is stored with (AddSavesThroughTheOneSaveSequence shows it).
    bool none = false;
    for (const QJsonValue& style : lists[QStringLiteral("styles")].toArray())
        none |= style[QStringLiteral("name")] == QStringLiteral("NONE") &&
                style[QStringLiteral("code")] == QStringLiteral("50");
    EXPECT_TRUE(none);
}

} // namespace

namespace {

TEST_F(CliTest, ShowScaleAndConvertIngredients)
{
    const QString db = path(QStringLiteral("Units.mdb"));
    // Makes the file without a recipe table; the table is created separately below, in the
    // standard layout.
    store::createDatabaseFile(db, QStringLiteral("quince"));
    {
        store::Connection c = store::Connection::open(db, QStringLiteral("quince"));
        store::Catalog(c).createTable(store::recipeTableDef(store::RecipeLayout::Standard));
        // Stores the ingredient text exactly as given, past the program's own saving, so that
        // lines the program would not write itself can be tested. Servings are 4 unless a recipe
        // says otherwise.
        const auto stew = [&](int id, const char* title, const QString& ingredients,
                              int servings = 4) {
            insertRecipe(c, {{QStringLiteral("RecipeID"), id},
                             {QStringLiteral("Category"), QStringLiteral("21")},
                             {QStringLiteral("Title"), QString::fromLatin1(title)},
                             {QStringLiteral("Servings"), servings},
                             {QStringLiteral("Ingredients"), ingredients},
                             {QStringLiteral("Directions"), QStringLiteral("!!")},
                             {QStringLiteral("Ignore"), QStringLiteral("0")}});
        };
        // Each ingredient is a quantity in twentieths, "~", a two-character unit directly followed
        // by the words, and "~" again: "30~c Flour~" is 1½ cups. The sauce heading has quantity 0
        // and two spaces for its unit.
        stew(1, "Stew", QStringLiteral("30~c Flour~0~  *** Sauce ***~20~ptMilk~40~eaEggs~"));
        // The second ingredient stops after its unit, without words and without the closing "~".
        // This is the line that makes convert-db stop further down.
        stew(2, "Broken", QStringLiteral("20~c Flour~10~tb"));
        // Stored with 0 servings, so there is nothing to scale from. 1640 and 11059 twentieths are
        // 82 and 552.95.
        stew(3, "Imported", QStringLiteral("1640~mdCheddar~11059~bnLemon Juice~"), 0);
    }
    // Drops the empty piece after the last line break. A heading line survives, since its two tabs
    // and its words make it more than empty.
    auto lines = [](const QByteArray& out) {
        return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };

    const CliRun us = cli({QStringLiteral("show"), QStringLiteral("1"), QStringLiteral("--db"), db,
                           QStringLiteral("--units"), QStringLiteral("us")});
    // 30, 20 and 40 twentieths come out as 1½, 1 and 2, and the heading's zero quantity and blank
    // unit leave their two fields empty.
    EXPECT_EQ(lines(us.out),
              (QStringList{QStringLiteral("1½\tc\tFlour"), QStringLiteral("\t\t*** Sauce ***"),
                           QStringLiteral("1\tpt\tMilk"), QStringLiteral("2\tea\tEggs")}));
    const CliRun metric = cli({QStringLiteral("show"), QStringLiteral("1"), QStringLiteral("--db"),
                               db, QStringLiteral("--units"), QStringLiteral("metric")});
    // Takes the third line, the milk. value() gives an empty text when there are fewer lines, so
    // short output fails the comparison and does not end the test program.
    EXPECT_EQ(lines(metric.out).value(2), QStringLiteral("570\tml\tMilk"));
    // The units md and bn read the same under both settings, and with 0 stored servings the
    // quantities must still be shown as they are.
    for (const char* units : {"us", "metric"}) {
        const CliRun shown = cli({QStringLiteral("show"), QStringLiteral("3"), QStringLiteral("--db"),
                                  db, QStringLiteral("--units"), QString::fromLatin1(units)});
        EXPECT_EQ(lines(shown.out), (QStringList{QStringLiteral("82\tmd\tCheddar"),
                                                 QStringLiteral("552.95\tbn\tLemon Juice")}))
            << units;
    }

    const CliRun doubled =
        cli({QStringLiteral("scale"), QStringLiteral("1"), QStringLiteral("--servings"),
             QStringLiteral("8"), QStringLiteral("--db"), db, QStringLiteral("--units"),
             QStringLiteral("us")});
    // From 4 servings to 8 every quantity doubles: 1.5 × 8 / 4 = 3 cups and 2 × 8 / 4 = 4 eggs.
    EXPECT_EQ(lines(doubled.out).value(0), QStringLiteral("3\tc\tFlour"));
    EXPECT_EQ(lines(doubled.out).value(3), QStringLiteral("4\tea\tEggs"));
    // A recipe stored without servings keeps its quantities.
    const CliRun noServings =
        cli({QStringLiteral("scale"), QStringLiteral("3"), QStringLiteral("--servings"),
             QStringLiteral("8"), QStringLiteral("--db"), db});
    // Scaling such a recipe is not an error: the code is 0, standard output has the unchanged
    // rows, and the notice goes to standard error, where it cannot mix with them.
    EXPECT_EQ(noServings.code, 0);
    EXPECT_EQ(lines(noServings.out), (QStringList{QStringLiteral("82\tmd\tCheddar"),
                                                  QStringLiteral("552.95\tbn\tLemon Juice")}));
    EXPECT_TRUE(noServings.err.contains("no stored servings")) << noServings.err.toStdString();
    // Servings that come to none would blank every quantity: refused.
    for (const char* servings : {"0", "-2", "0.4"}) {
        // The servings are rounded to a whole number before they are judged, so 0.4 becomes 0 and
        // is refused like 0 itself; -2 is a number, but not above 0.
        const CliRun none =
            cli({QStringLiteral("scale"), QStringLiteral("1"), QStringLiteral("--servings"),
                 QString::fromLatin1(servings), QStringLiteral("--db"), db});
        EXPECT_EQ(none.code, 2) << servings;
        EXPECT_TRUE(none.out.isEmpty()) << servings;
        EXPECT_TRUE(none.err.contains("servings above 0")) << none.err.toStdString();
    }

    EXPECT_EQ(cli({QStringLiteral("convert-db"), QStringLiteral("--to"), QStringLiteral("metric"),
                   QStringLiteral("--db"), db})
                  .code,
              2); // no --yes: nothing happens
    const CliRun converted =
        cli({QStringLiteral("convert-db"), QStringLiteral("--to"), QStringLiteral("metric"),
             QStringLiteral("--db"), db, QStringLiteral("--yes")});
    EXPECT_EQ(converted.code, 1); // stops at the recipe with an incomplete line
    EXPECT_TRUE(converted.out.contains("stopped at recipe 2")) << converted.out.toStdString();
    // Opened after the conversion has ended. The connection that filled the database was closed at
    // the end of its block, so neither is open while the command writes.
    store::Connection c = store::Connection::open(db, QStringLiteral("quince"));
    // Recipe 1 stays converted although the run stopped at recipe 2. The pint of milk is now 11
    // twentieths, 0.55 l, while the cups and the eggs keep their units and numbers.
    EXPECT_EQ(
        c.scalar(QStringLiteral("SELECT Ingredients FROM CRecipe WHERE RecipeID = 1")).toString(),
        QStringLiteral("30~c Flour~0~  *** Sauce ***~11~l Milk~40~eaEggs~"));
}

} // namespace

namespace {

// Every kind of file the program writes passes the sqlite3 shell's own check
// and names nothing in its schema that only the program has.
TEST_F(CliTest, EveryFileTheProgramWritesOpensInTheSqliteShell)
{
    // The nutrition builder is passed so that install makes nutrition.mdb too, which is one of the
    // files checked.
    ASSERT_EQ(cli({QStringLiteral("install"), QStringLiteral("--data"), QStringLiteral(ZESTRA_DATA),
                   QStringLiteral("--nutrition-builder"), QStringLiteral(ZESTRA_NUTRITION_BUILDER)})
                  .code,
              0);
    const QString folder = installFolder() + QLatin1Char('/');
    // The positions in this list are used below: 0 is the main database, 0 to 3 come from install,
    // and 4 onwards are made by create-db. A file put in between would shift them.
    QStringList files = {
        folder + QStringLiteral("Recipes.mdb"), folder + QStringLiteral("pictures.mdb"),
        folder + QStringLiteral("MyRecipes.mdb"), folder + QStringLiteral("nutrition.mdb")};
    // Word indexes and the listing index of the main database.
    for (const char* field : {"title", "ingredients", "directions"})
        ASSERT_EQ(cli({QStringLiteral("list"), QStringLiteral("--search"), QStringLiteral("oil"),
                       QStringLiteral("--in"), QString::fromLatin1(field)})
                      .code,
                  0);
    const QJsonArray listed =
        QJsonDocument::fromJson(cli({QStringLiteral("list"), QStringLiteral("--json")}).out)
            .array();
    ASSERT_GE(listed.size(), 2);
    // Any recipe will do for copying, so the first one listed is taken and no number is assumed.
    const QString first = QString::number(listed[0].toObject()[QStringLiteral("id")].toInteger());
    // A further recipe database and a MyRecipes of each handheld layout, with recipes copied in.
    files << path(QStringLiteral("Party.mdb"));
    for (const char* pda : {"1", "2"}) {
        ASSERT_TRUE(QDir().mkpath(path(QString::fromLatin1(pda))));
        files << path(QString::fromLatin1(pda) + QStringLiteral("/MyRecipes.mdb"));
    }
    for (qsizetype i = 4; i < files.size(); ++i) {
        // With four installed files and Party.mdb in front, the two MyRecipes stand at 5 and 6, so
        // 6 is the one in folder "2" and gets that layout.
        const QString pda = i == 6 ? QStringLiteral("2") : QStringLiteral("1");
        ASSERT_EQ(cli({QStringLiteral("create-db"), files[i], QStringLiteral("--pda"), pda}).code,
                  0)
            << files[i].toStdString();
        const CliRun copy = cli({QStringLiteral("copy"), first, QStringLiteral("--to"), files[i]});
        EXPECT_EQ(copy.code, 0) << copy.err.toStdString();
    }
    // as_const keeps the loop from detaching the list, which Qt containers may do when a loop
    // walks them without const.
    for (const QString& file : std::as_const(files))
        expectOpensInTheShell(file);
    // A comparison in SQLite gives 1 or 0, so "1" means that the shell can also read the recipes
    // of the main database, more than one of them.
    EXPECT_EQ(shellSql(files[0], QStringLiteral("SELECT count(*) > 1 FROM CRecipe;")),
              QStringLiteral("1"));
}

TEST_F(CliTest, NutritionOfARecipeAndOfText)
{
    ASSERT_EQ(cli({QStringLiteral("install"), QStringLiteral("--data"), QStringLiteral(ZESTRA_DATA),
                   QStringLiteral("--nutrition-builder"), QStringLiteral(ZESTRA_NUTRITION_BUILDER)})
                  .code,
              0);
    ASSERT_TRUE(QFileInfo::exists(installFolder() + QStringLiteral("/nutrition.mdb")));

    const CliRun recipe =
        cli({QStringLiteral("nutrition"), QStringLiteral("21"), QStringLiteral("--json")});
    ASSERT_EQ(recipe.code, 0) << recipe.err.toStdString();
    const QJsonObject result = QJsonDocument::fromJson(recipe.out).object();
    EXPECT_EQ(result[QStringLiteral("status")].toInt(), 0);
    EXPECT_GT(result[QStringLiteral("per_serving")][QStringLiteral("energy_kcal")].toDouble(), 50);

    // One serving of 100 g of butter against the same with a line nobody knows.
    const CliRun butter = cli({QStringLiteral("nutrition"), QStringLiteral("--ingredients"),
                               QStringLiteral("2000~g Butter~"), QStringLiteral("--json")});
    const CliRun unknown =
        cli({QStringLiteral("nutrition"), QStringLiteral("--ingredients"),
             QStringLiteral("2000~g Butter~20~  Zzyzx~"), QStringLiteral("--json")});
    // The two ingredient texts differ by one line whose words no nutrient entry matches, so a
    // difference between the results comes from that line.
    const QJsonObject b = QJsonDocument::fromJson(butter.out).object();
    const QJsonObject u = QJsonDocument::fromJson(unknown.out).object();
    EXPECT_EQ(b[QStringLiteral("status")].toInt(), 0);
    // Status 1 tells that the values are there but incomplete; the line left out is reported in
    // unmatched_lines.
    EXPECT_EQ(u[QStringLiteral("status")].toInt(), 1);
    EXPECT_EQ(u[QStringLiteral("unmatched_lines")].toArray().size(), 1);
    // 2000 twentieths of a gram are 100 g, and without a recipe it all counts as one serving. The
    // margin of 30 leaves room for the nutrient entry that gets chosen.
    EXPECT_NEAR(b[QStringLiteral("per_serving")][QStringLiteral("energy_kcal")].toDouble(), 717,
                30);
    // Compares all the values at once: the unknown line must add nothing and must not spoil the
    // others.
    EXPECT_EQ(b[QStringLiteral("per_serving")], u[QStringLiteral("per_serving")]);
}

// --store calculates the recipe as stored and writes the eight values the
// recipe form would show, as whole numbers, and nothing else of the recipe.
TEST_F(CliTest, NutritionStoreWritesTheEightValuesOnly)
{
    ASSERT_EQ(cli({QStringLiteral("install"), QStringLiteral("--data"), QStringLiteral(ZESTRA_DATA),
                   QStringLiteral("--nutrition-builder"), QStringLiteral(ZESTRA_NUTRITION_BUILDER)})
                  .code,
              0);
    const QString db = installFolder() + QStringLiteral("/Recipes.mdb");
    // Opens the database anew on each call, so it reads what the last command has written and
    // holds no connection while the next one runs. A missing recipe gives an empty map.
    const auto row = [&db] {
        return storedRecipeRows(store::Connection::open(db, QStringLiteral("quince")), 21).value(0);
    };
    // The two lists run in step: column i of the table holds the value that the JSON calls
    // names[i]. A change to one needs the same change at the same place in the other.
    const QStringList columns = {QStringLiteral("ENERG_KCAL"), QStringLiteral("PROTEIN"),
                                 QStringLiteral("TOT_LIPID"),  QStringLiteral("FA_SAT"),
                                 QStringLiteral("carbohydrt"), QStringLiteral("FIBER_TD"),
                                 QStringLiteral("SODIUM"),     QStringLiteral("CHOLESTRL")};
    const char* const names[] = {"energy_kcal",    "protein_g", "fat_g",     "saturated_fat_g",
                                 "carbohydrate_g", "fibre_g",   "sodium_mg", "cholesterol_mg"};
    const QVariantMap before = row();
    ASSERT_FALSE(before.isEmpty());

    // Run before the storing command, and without rounding, to have the exact values for
    // comparison.
    const CliRun plain =
        cli({QStringLiteral("nutrition"), QStringLiteral("21"), QStringLiteral("--json")});
    const CliRun stored = cli({QStringLiteral("nutrition"), QStringLiteral("21"),
                               QStringLiteral("--store"), QStringLiteral("--json")});
    ASSERT_EQ(stored.code, 0) << stored.err.toStdString();
    const QJsonObject printed = QJsonDocument::fromJson(stored.out).object();
    const QJsonObject calculated = QJsonDocument::fromJson(plain.out).object();
    QVariantMap after = row();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(names[i]);
        const double value =
            printed[QStringLiteral("per_serving")][QLatin1String(names[i])].toDouble();
        // Equal to its own rounding means a whole number. Rounding moves a value by a half at
        // most, which is the margin of the next check: 12.4 may be printed as 12, but not as 13.
        EXPECT_EQ(value, std::round(value));
        EXPECT_NEAR(value,
                    calculated[QStringLiteral("per_serving")][QLatin1String(names[i])].toDouble(),
                    0.5);
        EXPECT_EQ(after.value(columns[i]).toDouble(), value);
        // Puts the old value back into the copy of the row. When the loop is done, the copy can
        // differ from the earlier row in columns the command had no business to change, and the
        // comparison after the loop finds those.
        after.insert(columns[i], before.value(columns[i]));
    }
    // Guards against a run in which every value is 0, which would pass all the checks of the loop.
    EXPECT_GT(printed[QStringLiteral("per_serving")][QStringLiteral("energy_kcal")].toDouble(), 50);
    EXPECT_EQ(after, before);

    // Without the nutrient database: the message, and nothing stored.
    ASSERT_TRUE(QFile::remove(installFolder() + QStringLiteral("/nutrition.mdb")));
    const QVariantMap kept = row();
    const CliRun missing =
        cli({QStringLiteral("nutrition"), QStringLiteral("21"), QStringLiteral("--store")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains("The Nutritional Database is not installed."))
        << missing.err.toStdString();
    EXPECT_EQ(row(), kept);
    // Free text has no recipe to store the values in, so --store with --ingredients is refused as
    // a misuse, code 2.
    EXPECT_EQ(cli({QStringLiteral("nutrition"), QStringLiteral("--store"),
                   QStringLiteral("--ingredients"), QStringLiteral("20~c x~")})
                  .code,
              2);
    EXPECT_EQ(cli({QStringLiteral("nutrition"), QStringLiteral("99999"), QStringLiteral("--store")})
                  .code,
              1);
}

} // namespace

namespace {

// Moves many recipes with a command that is killed at random moments; after
// every kill each recipe is in exactly one of the two databases, whole, both
// files pass the engine's integrity check and their word indexes hold exactly
// their recipes.
TEST_F(CliTest, MoveSurvivesBeingKilled)
{
    const int count = 4000;
    const QString source = path(QStringLiteral("Source.mdb"));
    const QString target = path(QStringLiteral("Target.mdb"));
    // Both files get the recipe table and all three word indexes while still empty, so every move
    // has to take the words out of one index and put them into the other.
    for (const QString& file : {source, target}) {
        store::createDatabaseFile(file, QStringLiteral("quince"));
        store::Connection db = store::Connection::open(file, QStringLiteral("quince"));
        store::Catalog(db).createTable(store::recipeTableDef(store::RecipeLayout::Standard));
        for (const auto field : {store::SearchField::Title, store::SearchField::Ingredients,
                                 store::SearchField::Directions})
            ASSERT_TRUE(store::ensureSearchIndex(db, field));
    }
    {
        store::Connection db = store::Connection::open(source, QStringLiteral("quince"));
        // One transaction for all 4000 recipes spares a commit for each. It has to be committed
        // explicitly, before the block closes the connection.
        store::Transaction transaction(db);
        // The number i stands in the title and in the ingredients, so "Recipe 17" belongs with
        // "17~c Flour~40~eaEggs~" and a mixed-up row can be told. All are marked "+", which is
        // what copy --marked looks for.
        for (int i = 1; i <= count; ++i)
            insertRecipe(
                db,
                {{QStringLiteral("RecipeID"), i},
                 {QStringLiteral("Category"), QStringLiteral("21")},
                 {QStringLiteral("Title"), QStringLiteral("Recipe %1").arg(i)},
                 {QStringLiteral("Servings"), 4},
                 {QStringLiteral("Oven"), 0},
                 {QStringLiteral("PrepTime"), QString()},
                 {QStringLiteral("Style"), QStringLiteral("31")},
                 {QStringLiteral("Ingredients"), QStringLiteral("%1~c Flour~40~eaEggs~").arg(i)},
                 {QStringLiteral("Directions"), QStringLiteral("!!Stir well and serve.")},
                 {QStringLiteral("DL"), QStringLiteral("+")},
                 {QStringLiteral("Fav"), QStringLiteral("0")},
                 {QStringLiteral("Ignore"), QStringLiteral("0")}});
        transaction.commit();
    }

    // Run after each kill. It reads both files completely and shares one set of titles between
    // them, so a recipe counted twice and a recipe lost are both noticed.
    auto check = [&](int run) {
        SCOPED_TRACE(run);
        QSet<QString> seen;
        int total = 0;
        for (const QString& file : {source, target}) {
            store::Connection db = store::Connection::open(file, QStringLiteral("quince"));
            EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                      QStringLiteral("ok"));
            store::Query rows(db,
                              QStringLiteral("SELECT Title, Ingredients, Directions FROM CRecipe"));
            while (rows.next()) {
                const QString title = rows.value(0).toString();
                // Cuts off the seven characters of "Recipe " and leaves the number, from which the
                // expected ingredients are built.
                const QString number = title.mid(7);
                EXPECT_EQ(rows.value(1).toString(), number + QStringLiteral("~c Flour~40~eaEggs~"));
                EXPECT_EQ(rows.value(2).toString(), QStringLiteral("!!Stir well and serve."));
                EXPECT_FALSE(seen.contains(title)) << title.toStdString() << " is in both";
                seen.insert(title);
                ++total;
            }
        }
        // No title was seen twice, so a total of 4000 means that each recipe is in exactly one
        // file.
        EXPECT_EQ(total, count);
        // The word indexes were committed with the recipes.
        expectWordIndexesInStep(source, QStringLiteral("quince"));
        expectWordIndexesInStep(target, QStringLiteral("quince"));
        return total;
    };

    const QProcessEnvironment env = cliEnvironment(dir());
    // Each run is killed after a random number of reported moves, so the kill
    // lands in the middle of the batch however fast the machine is.
    std::mt19937 random(20261214);
    int kills = 0;
    for (int run = 0; run < 8; ++run) {
        // Waits for 1 to 300 lines starting with "moved " and then kills the program. Eight runs
        // wait for 2400 at most, so 1600 recipes remain as a reserve for moves made before a kill
        // takes effect, and for the final run.
        const KilledRun killed = killAfterSteps(
            QStringLiteral(ZESTRA_CLI),
            {QStringLiteral("copy"), QStringLiteral("--marked"), QStringLiteral("--move"),
             QStringLiteral("--to"), target, QStringLiteral("--db"), source},
            env, 1 + int(random() % 300),
            [](const QByteArray& line) { return line.startsWith("moved "); });
        kills += killed.killed ? 1 : 0;
        // Without a reported move the kill would have hit the start of the program, and the check
        // after it would say nothing about moving.
        ASSERT_GT(killed.steps, 0) << killed.output.toStdString();
        check(run);
    }
    // A run that came to its end before the kill is not counted, so fewer than 8 means that the
    // test did not interrupt what it should.
    EXPECT_EQ(kills, 8);
    // A run to the end moves what is left.
    QProcess last;
    // The same command in the same environment, this time left alone. It also shows that the files
    // are still usable after eight kills, with up to two minutes to finish.
    last.setProcessEnvironment(env);
    last.start(QStringLiteral(ZESTRA_CLI),
               {QStringLiteral("copy"), QStringLiteral("--marked"), QStringLiteral("--move"),
                QStringLiteral("--to"), target, QStringLiteral("--db"), source});
    ASSERT_TRUE(last.waitForFinished(120000));
    EXPECT_EQ(last.exitCode(), 0) << last.readAllStandardError().toStdString();
    // 99 is a label for the failure message, apart from the run numbers 0 to 7.
    check(99);
    store::Connection db = store::Connection::open(target, QStringLiteral("quince"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM CRecipe")).toInt(), count);
}

} // namespace

namespace {

TEST_F(CliTest, AddSavesThroughTheOneSaveSequence)
{
    ASSERT_EQ(
        cli({QStringLiteral("install"), QStringLiteral("--data"), QStringLiteral(ZESTRA_DATA)})
            .code,
        0);
    // The recipe goes to the command as JSON on its standard input; `extra` holds options placed
    // after "add".
    auto add = [&](const QByteArray& json, const QStringList& extra = {}) {
        return runCli(cliEnvironment(dir()), QStringList{QStringLiteral("add")} + extra, json);
    };
    // The values are deliberately not in their stored form: servings with a word behind the
    // number, several spaces in the directions, a typed fraction and an ingredient in lower case.
    const CliRun first = add(R"({"title":"Porridge","category":"Breakfast","servings":"2 bowls",
        "directions":"Stir   well.","ingredients":[{"quantity":"1 1/2","unit":"c","words":"oats"}]})");
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_EQ(first.out.trimmed(), QByteArray("90000"));
    const CliRun second =
        add(R"({"title":"Toast","category":"Breakfast"})", {QStringLiteral("--imported")});
    EXPECT_EQ(second.out.trimmed(), QByteArray("90001"));

    store::Connection db = store::Connection::open(installFolder() + QStringLiteral("/Recipes.mdb"),
                                                   QStringLiteral("quince"));
    // Joins the columns into one text so that a single comparison covers them: "2 bowls" becomes
    // 2, the missing style 50, the spaces one, 1 1/2 becomes 30 twentieths and oats gets its
    // capital. One NULL among them would make the whole text NULL.
    EXPECT_EQ(db.scalar(QStringLiteral(
                            "SELECT Servings || '|' || Style || '|' || Directions || '|' || "
                            "Ingredients || '|' || Ignore FROM CRecipe WHERE RecipeID = 90000"))
                  .toString(),
              QStringLiteral("2|50|!!Stir well.|30~c Oats~|0"));
    // --imported stores 2 in Ignore, where the recipe added without it has 0. The import test
    // below finds the same 2.
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT Ignore FROM CRecipe WHERE RecipeID = 90001")).toString(),
        QStringLiteral("2"));

    // A title with spaces in front is refused, and so is input that is not JSON. The exact code is
    // left open.
    EXPECT_NE(add(R"({"title":"    Indented"})").code, 0);
    EXPECT_NE(add("not json").code, 0);
}

} // namespace

namespace {

TEST_F(CliTest, ImportExportAndPaste)
{
    ASSERT_EQ(
        cli({QStringLiteral("install"), QStringLiteral("--data"), QStringLiteral(ZESTRA_DATA)})
            .code,
        0);
    const QString mm = path(QStringLiteral("two.mmf"));
    {
        QFile file(mm);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n"
            "      Title: Plain Scones\r\n Categories: Breads\r\n      Yield: 8 servings\r\n\r\n"
            "      2 c  Flour\r\n    1/2 ts Salt\r\n      3 tb Butter\r\n\r\n"
            "  Rub the butter into the flour.\r\n\r\nMMMMM\r\n\r\n"
            "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n"
            "      Title: Tea\r\n Categories: Beverages\r\n      Yield: 1 servings\r\n\r\n"
            "      1    Tea bag\r\n\r\n  Steep.\r\n\r\nMMMMM\r\n");
    }
    const QString db = path(QStringLiteral("Imports.mdb"));
    ASSERT_EQ(cli({QStringLiteral("create-db"), db}).code, 0);
    const CliRun imported =
        cli({QStringLiteral("import"), QStringLiteral("mm"), mm, QStringLiteral("--db"), db});
    ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
    EXPECT_TRUE(imported.out.startsWith("2 Recipes imported.")) << imported.out.toStdString();
    {
        store::Connection c = store::Connection::open(db, QStringLiteral("quince"));
        // The Ignore values of both recipes joined together: "22" is two recipes, each with the 2
        // of an import.
        EXPECT_EQ(
            c.scalar(QStringLiteral("SELECT group_concat(Ignore, '') FROM CRecipe")).toString(),
            QStringLiteral("22"));
    }

    const QString mxp = path(QStringLiteral("out.mxp"));
    // The new database numbered its two imports from 90000, which is why they can be asked for by
    // these numbers.
    const CliRun exported =
        cli({QStringLiteral("export"), QStringLiteral("mxp"), QStringLiteral("90000"),
             QStringLiteral("90001"), QStringLiteral("--out"), mxp, QStringLiteral("--db"), db});
    ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
    // An existing file is replaced only with --force.
    {
        // Overwrites the export with a short text of its own, so that reading it back shows
        // whether the refused command touched the file.
        QFile file(mxp);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    const QStringList exportOne = {QStringLiteral("export"), QStringLiteral("mxp"),
                                   QStringLiteral("90000"),  QStringLiteral("--out"),
                                   mxp,                      QStringLiteral("--db"),
                                   db};
    const CliRun refused = cli(exportOne);
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains("--force")) << refused.err.toStdString();
    {
        QFile file(mxp);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "kept");
    }
    // Appends --force and a second number to the same command, so numbers may follow the options.
    // The two recipes are needed for the count after the import.
    ASSERT_EQ(cli(exportOne + QStringList{QStringLiteral("--force"), QStringLiteral("90001")}).code,
              0);
    const QString again = path(QStringLiteral("Again.mdb"));
    ASSERT_EQ(cli({QStringLiteral("create-db"), again}).code, 0);
    const CliRun reimported = cli({QStringLiteral("import"), QStringLiteral("mxp"), mxp,
                                   QStringLiteral("--db"), again, QStringLiteral("--no-mark")});
    EXPECT_TRUE(reimported.out.startsWith("2 Recipes imported.")) << reimported.out.toStdString();
    store::Connection c = store::Connection::open(again, QStringLiteral("quince"));
    // The quantities have survived the way through two formats: 2, 1/2 and 3 are stored as 40, 10
    // and 60 twentieths. One-letter units keep their padding space, as in "c Flour".
    EXPECT_EQ(
        c.scalar(QStringLiteral("SELECT Ingredients FROM CRecipe WHERE Title = 'Plain Scones'"))
            .toString(),
        QStringLiteral("40~c Flour~10~tsSalt~60~tbButter~"));
    // With --no-mark the imports get 0 in Ignore, as a recipe typed in by the user does.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(Ignore, '') FROM CRecipe")).toString(),
              QStringLiteral("00"));

    // Importing into MyRecipes is refused.
    EXPECT_EQ(cli({QStringLiteral("import"), QStringLiteral("mm"), mm, QStringLiteral("--db"),
                   installFolder() + QStringLiteral("/MyRecipes.mdb")})
                  .code,
              1);

    // Paste reads plain text from standard input and prints rows as JSON; it is given no database.
    const CliRun paste = runCli(cliEnvironment(dir()), {QStringLiteral("paste")},
                                "2 cups flour\n1 1/2 tsp baking soda\n");
    ASSERT_EQ(paste.code, 0) << paste.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(paste.out).array();
    ASSERT_EQ(rows.size(), 2);
    // The quantity comes back in display notation, with the fraction as one character, and "tsp"
    // as the unit code ts. The words keep their lower case here, whereas add stored "oats" as
    // "Oats".
    EXPECT_EQ(rows[1][QStringLiteral("quantity")].toString(), QString::fromUtf8("1½"));
    EXPECT_EQ(rows[1][QStringLiteral("unit")].toString(), QStringLiteral("ts"));
    EXPECT_EQ(rows[1][QStringLiteral("words")].toString(), QStringLiteral("baking soda"));
}

} // namespace

namespace {

TEST_F(CliTest, BrowseSearchMarksAndBatches)
{
    ASSERT_EQ(
        cli({QStringLiteral("install"), QStringLiteral("--data"), QStringLiteral(ZESTRA_DATA)})
            .code,
        0);
    // Gives the numbers of the recipes that a listing finds, sorted, so that the comparisons below
    // do not depend on the order by title.
    auto ids = [&](const QStringList& arguments) {
        QList<int> found;
        const CliRun run =
            cli(QStringList{QStringLiteral("list"), QStringLiteral("--json")} + arguments);
        for (const QJsonValue& row : QJsonDocument::fromJson(run.out).array())
            found << row[QStringLiteral("id")].toInt();
        std::sort(found.begin(), found.end());
        return found;
    };
    // The category is found by its name in lower case. The four recipes compare with the title
    // search after it: recipe 19 is a soup by category, but its title lacks the word.
    EXPECT_EQ(ids({QStringLiteral("--category"), QStringLiteral("soups")}),
              (QList<int>{1, 8, 14, 19}));
    EXPECT_EQ(ids({QStringLiteral("--search"), QStringLiteral("SOUP"), QStringLiteral("--in"),
                   QStringLiteral("title")}),
              (QList<int>{1, 8, 14}));
    // The word goes to the program with its accent, which checks that arguments outside ASCII
    // arrive whole.
    EXPECT_EQ(ids({QStringLiteral("--search"), QString::fromUtf8("crème"), QStringLiteral("--in"),
                   QStringLiteral("title")}),
              QList<int>{21});
    EXPECT_EQ(ids({QStringLiteral("--search"), QStringLiteral("demerara sugar"),
                   QStringLiteral("--in"), QStringLiteral("ingredients")}),
              QList<int>{21});

    ASSERT_EQ(cli({QStringLiteral("mark"), QStringLiteral("1"), QStringLiteral("4")}).code, 0);
    // There is no recipe 777. The failed call must leave the marks on 1 and 4 alone, since the
    // following commands work on them.
    EXPECT_EQ(cli({QStringLiteral("mark"), QStringLiteral("777")}).code, 1);
    ASSERT_EQ(
        cli({QStringLiteral("set-style"), QStringLiteral("Greek"), QStringLiteral("--marked")})
            .code,
        0);
    // Exactly the two marked recipes are found, so the batch missed none and changed no other.
    EXPECT_EQ(ids({QStringLiteral("--style"), QStringLiteral("greek")}), (QList<int>{1, 4}));
    // An unknown category name is a failed request, code 1, and is not stored.
    EXPECT_EQ(
        cli({QStringLiteral("set-category"), QStringLiteral("Nowhere"), QStringLiteral("--marked")})
            .code,
        1);

    EXPECT_EQ(cli({QStringLiteral("delete"), QStringLiteral("--marked")}).code, 2); // no --yes
    ASSERT_EQ(
        cli({QStringLiteral("delete"), QStringLiteral("--marked"), QStringLiteral("--yes")}).code,
        0);
    // The marked recipes were the ones with the Greek style, so an empty result shows that the
    // delete took those two.
    EXPECT_EQ(ids({QStringLiteral("--style"), QStringLiteral("greek")}), QList<int>{});

    // Asks for far more recipes than there are: the command must mark them all and succeed,
    // without looking for more.
    ASSERT_EQ(
        cli({QStringLiteral("mark"), QStringLiteral("--random"), QStringLiteral("5000")}).code, 0);
    store::Connection db = store::Connection::open(installFolder() + QStringLiteral("/Recipes.mdb"),
                                                   QStringLiteral("quince"));
    // Compares with the actual number of recipes, so the check does not depend on the size of the
    // sample or on the two deleted above.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM CRecipe WHERE DL = '+'")).toInt(),
              db.scalar(QStringLiteral("SELECT count(*) FROM CRecipe")).toInt());
    ASSERT_EQ(cli({QStringLiteral("unmark"), QStringLiteral("--all")}).code, 0);
    // The connection has stayed open while the unmark command ran, but each scalar() is a query of
    // its own and reads what that command has committed.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM CRecipe WHERE DL = '+'")).toInt(), 0);
}

} // namespace
