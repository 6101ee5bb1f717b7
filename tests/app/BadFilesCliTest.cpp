// Every zestra-cli command on files that are not good recipe databases: it works
// or says what is wrong, it never crashes nor ends in the error report, and a
// file that is no recipe database keeps its bytes.

#include "CliRunTest.h"
#include "support/SqliteShell.h"

#include <QFile>

namespace {

// Makes the damaged or unusual databases inside the test's own temporary folder, either as a copy
// of the sample changed by SQL or as raw bytes. The commands run on those files, so the folder's
// installed sample stays as it was.
class BadFilesCliTest : public CliRunTest
{
protected:
    // This path exists after zestra-cli install has run in the folder, so a test has to install
    // before it calls sample() or changedSample().
    QString sample() const { return path(QStringLiteral("share/saporia-zestra/Recipes.mdb")); }

    // A copy of the sample database changed by `sql`.
    QString changedSample(const QString& name, const QString& sql)
    {
        // QFile::copy does not overwrite, so every call needs a name that is not in the folder
        // yet. The shell's exit code is checked because failed SQL would leave a good sample
        // posing as a bad one.
        const QString file = path(name);
        EXPECT_TRUE(QFile::copy(sample(), file));
        const ShellRun shell = sqliteShell({file, sql});
        EXPECT_EQ(shell.code, 0) << shell.err.toStdString();
        return file;
    }

    QString writtenFile(const QString& name, const QByteArray& bytes)
    {
        // Opening for writing creates the file, so empty bytes give a file of length zero. The
        // QFile closes when the function returns, which puts the bytes on disk before a command
        // reads the path.
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
};

TEST_F(BadFilesCliTest, EveryCommandWorksOrSaysWhatIsWrong)
{
    ASSERT_EQ(
        run({QStringLiteral("install"), QStringLiteral("--data"), QStringLiteral(ZESTRA_DATA)})
            .code,
        0);
    // One target takes the copies from every file of the table, so whatever a strange source
    // passes on gathers here until the integrity check at the end.
    const QString target = path(QStringLiteral("target.mdb"));
    ASSERT_EQ(run({QStringLiteral("create-db"), target}).code, 0);
    QFile sampleFile(sample());
    ASSERT_TRUE(sampleFile.open(QIODevice::ReadOnly));
    const QByteArray sampleBytes = sampleFile.readAll();
    // A sound SQLite file with a table of its own but no CRecipe: it opens as a database, and
    // still has to be refused.
    ASSERT_TRUE(sqliteShell({path(QStringLiteral("foreign.mdb")),
                             QStringLiteral("CREATE TABLE notes(id, body); INSERT INTO notes "
                                            "VALUES (1, 'a note');")})
                    .code == 0);

    // RecipeID is left out on purpose: the commands below ask for recipes 1 and 2 by number, and
    // must still find these rows.
    const QString nullColumns = QStringLiteral(
        "Category = NULL, Title = NULL, Servings = NULL, Oven = NULL, PrepTime = NULL, "
        "Style = NULL, Ingredients = NULL, Directions = NULL, DL = NULL, Fav = NULL, "
        "Ignore = NULL, ENERG_KCAL = NULL, PROTEIN = NULL, TOT_LIPID = NULL, FA_SAT = NULL, "
        "carbohydrt = NULL, FIBER_TD = NULL, SODIUM = NULL, CHOLESTRL = NULL, zx_titlekey = NULL");
    struct File
    {
        const char* name;
        QString path;
        bool recipes; // a recipe database the commands work on; else each refuses it
    };
    // The files are made while this table is built, so the install and the reading of sampleBytes
    // must come first. The truncated one keeps the first third: the start looks like a database
    // and the rest is gone.
    const File files[] = {
        {"a zero-length file", writtenFile(QStringLiteral("zero.mdb"), {}), false},
        {"a text file", writtenFile(QStringLiteral("text.mdb"), "Soup: boil water.\r\n"), false},
        {"a truncated database",
         writtenFile(QStringLiteral("cut.mdb"), sampleBytes.left(sampleBytes.size() / 3)), false},
        {"a database of another program", path(QStringLiteral("foreign.mdb")), false},
        {"recipes without their Ingredients column",
         changedSample(QStringLiteral("nocolumn.mdb"),
                       QStringLiteral("ALTER TABLE CRecipe DROP COLUMN Ingredients;")),
         true},
        {"values of other types in every column",
         changedSample(QStringLiteral("types.mdb"),
                       QStringLiteral("UPDATE CRecipe SET Servings = 'many', Oven = x'00ff', "
                                      "Ingredients = 12345, Title = 3.5, Category = 'zz', "
                                      "Style = x'01', Directions = 7, ENERG_KCAL = 'lots', "
                                      "DL = 5, Fav = x'00', Ignore = 'maybe';")),
         true},
        {"5000-character titles and texts",
         changedSample(QStringLiteral("long.mdb"),
                       QStringLiteral("UPDATE CRecipe SET Title = printf('%.5000c', 'T') || "
                                      "RecipeID, Category = printf('%.5000c', '2'), PrepTime = "
                                      "printf('%.5000c', '9'), Ingredients = Ingredients || "
                                      "printf('%.5000c', 'x'), Directions = '!!' || "
                                      "printf('%.5000c', 'd');")),
         true},
        {"NULL in every column",
         changedSample(QStringLiteral("nulls.mdb"),
                       QStringLiteral("UPDATE CRecipe SET ") + nullColumns +
                           QStringLiteral(" WHERE RecipeID IN (1, 2); INSERT INTO CRecipe "
                                          "DEFAULT VALUES;")),
         true},
    };
    // The order matters, as all commands work on the same file: mark comes before the copy and the
    // delete of marked recipes, and delete is last because it takes recipes away. The export needs
    // --force since out.mxp is there from the second file on, and --yes keeps convert-db and
    // delete from ending with code 2.
    const QStringList commands[] = {
        {QStringLiteral("list")},
        {QStringLiteral("list"), QStringLiteral("--json")},
        {QStringLiteral("list"), QStringLiteral("--search"), QStringLiteral("soup"),
         QStringLiteral("--in"), QStringLiteral("ingredients")},
        {QStringLiteral("show"), QStringLiteral("1"), QStringLiteral("--json")},
        {QStringLiteral("show"), QStringLiteral("2"), QStringLiteral("--units"),
         QStringLiteral("metric")},
        {QStringLiteral("scale"), QStringLiteral("1"), QStringLiteral("--servings"),
         QStringLiteral("8")},
        {QStringLiteral("nutrition"), QStringLiteral("1")},
        {QStringLiteral("export"), QStringLiteral("mxp"), QStringLiteral("1"), QStringLiteral("2"),
         QStringLiteral("--out"), path(QStringLiteral("out.mxp")), QStringLiteral("--force")},
#if ZESTRA_PAGES
        {QStringLiteral("print"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("--pdf"),
         path(QStringLiteral("out.pdf"))},
#endif
        {QStringLiteral("mark"), QStringLiteral("1"), QStringLiteral("2")},
        {QStringLiteral("copy"), QStringLiteral("--marked"), QStringLiteral("--to"), target},
        {QStringLiteral("next-id")},
        {QStringLiteral("convert-db"), QStringLiteral("--to"), QStringLiteral("metric"),
         QStringLiteral("--yes")},
        {QStringLiteral("delete"), QStringLiteral("--marked"), QStringLiteral("--yes")},
    };
    for (const File& file : files) {
        // Taken before the first command, so that the comparison after the inner loop covers the
        // writing commands (mark, convert-db, delete) as well as the reading ones.
        const QByteArray before = digest(file.path);
        for (const QStringList& command : commands) {
            SCOPED_TRACE(std::string(file.name) + ": " +
                         command.join(QLatin1Char(' ')).toStdString());
            const Run result = run(command + QStringList{QStringLiteral("--db"), file.path});
            EXPECT_FALSE(result.crashed);
            // Code 2 is how zestra-cli answers a misused command line, so a misspelt entry in the
            // command table fails here and does not pass for a refusal of the file.
            EXPECT_TRUE(result.code == 0 || result.code == 1) << result.code;
            EXPECT_FALSE(result.err.contains(QStringLiteral("Please report this")))
                << result.err.toStdString();
            if (result.code != 0) {
                EXPECT_FALSE((result.out + result.err).trimmed().isEmpty()); // it says why
            }
            if (!file.recipes) {
                // For a file that is no recipe database code 0 is not enough: even a command that
                // would find nothing to do has to refuse it, with one of these two messages.
                EXPECT_EQ(result.code, 1);
                EXPECT_TRUE(
                    result.err.contains(
                        QStringLiteral("This is not a valid Saporia Recipe Database!")) ||
                    result.err.contains(QStringLiteral("is damaged, or it is not a database")))
                    << result.err.toStdString();
                EXPECT_FALSE(result.err.contains(QStringLiteral("Error ")))
                    << result.err.toStdString();
            }
        }
        if (!file.recipes) {
            EXPECT_EQ(digest(file.path), before) << file.name;
        }
    }
    // An export tells of the recipes it could not read.
    const Run exported = run(
        {QStringLiteral("export"), QStringLiteral("mxp"), QStringLiteral("1"), QStringLiteral("2"),
         QStringLiteral("--out"), path(QStringLiteral("unread.mxp")), QStringLiteral("--db"),
         changedSample(QStringLiteral("unread.mdb"),
                       QStringLiteral("ALTER TABLE CRecipe DROP COLUMN Ingredients;"))});
    // Both recipes asked for lack their Ingredients column, hence the 2. The copy is a fresh one
    // because delete --marked has already run on nocolumn.mdb in the loop.
    EXPECT_TRUE(exported.err.contains(QStringLiteral("2 of the recipes asked for are not there or "
                                                     "could not be read")))
        << exported.err.toStdString();
    // The sqlite3 shell judges the target independently of the program that wrote it.
    const ShellRun check = sqliteShell({target, QStringLiteral("PRAGMA integrity_check;")});
    EXPECT_EQ(check.out.trimmed(), QStringLiteral("ok"));
}

} // namespace
