// Every zestra-cli command on files that are not good recipe databases: it works
// or says what is wrong, it never crashes nor ends in the error report, and a
// file that is no recipe database keeps its bytes.

#include "support/SqliteShell.h"
#include "support/TempDir.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

struct CliResult
{
    bool crashed;
    int code;
    QString out;
    QString err;
};

QByteArray digest(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
               : QByteArray();
}

class BadFilesCliTest : public TempDirTest
{
protected:
    CliResult cli(const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("share")));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(ZESTRA_CLI), arguments);
        process.closeWriteChannel();
        process.waitForFinished(60000);
        return {process.exitStatus() != QProcess::NormalExit, process.exitCode(),
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QString sample() const { return path(QStringLiteral("share/saporia-zestra/Recipes.mdb")); }

    // A copy of the sample database changed by `sql`.
    QString changedSample(const QString& name, const QString& sql)
    {
        const QString file = path(name);
        EXPECT_TRUE(QFile::copy(sample(), file));
        const ShellRun run = sqliteShell({file, sql});
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        return file;
    }

    QString writtenFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
};

TEST_F(BadFilesCliTest, EveryCommandWorksOrSaysWhatIsWrong)
{
    ASSERT_EQ(cli({QStringLiteral("install"), QStringLiteral("--data"), QStringLiteral(ZESTRA_DATA)})
                  .code,
              0);
    const QString target = path(QStringLiteral("target.mdb"));
    ASSERT_EQ(cli({QStringLiteral("create-db"), target}).code, 0);
    QFile sampleFile(sample());
    ASSERT_TRUE(sampleFile.open(QIODevice::ReadOnly));
    const QByteArray sampleBytes = sampleFile.readAll();
    ASSERT_TRUE(sqliteShell({path(QStringLiteral("foreign.mdb")),
                             QStringLiteral("CREATE TABLE notes(id, body); INSERT INTO notes "
                                            "VALUES (1, 'a note');")})
                    .code == 0);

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
        const QByteArray before = digest(file.path);
        for (const QStringList& command : commands) {
            SCOPED_TRACE(std::string(file.name) + ": " + command.join(QLatin1Char(' ')).toStdString());
            const CliResult run = cli(command + QStringList{QStringLiteral("--db"), file.path});
            EXPECT_FALSE(run.crashed);
            EXPECT_TRUE(run.code == 0 || run.code == 1) << run.code;
            EXPECT_FALSE(run.err.contains(QStringLiteral("Please report this")))
                << run.err.toStdString();
            if (run.code != 0) {
                EXPECT_FALSE((run.out + run.err).trimmed().isEmpty()); // it says why
            }
            if (!file.recipes) {
                EXPECT_EQ(run.code, 1);
                EXPECT_TRUE(
                    run.err.contains(QStringLiteral("This is not a valid Saporia Recipe Database!")) ||
                    run.err.contains(QStringLiteral("is damaged, or it is not a database")))
                    << run.err.toStdString();
                EXPECT_FALSE(run.err.contains(QStringLiteral("Error ")))
                    << run.err.toStdString();
            }
        }
        if (!file.recipes) {
            EXPECT_EQ(digest(file.path), before) << file.name;
        }
    }
    const ShellRun check = sqliteShell({target, QStringLiteral("PRAGMA integrity_check;")});
    EXPECT_EQ(check.out.trimmed(), QStringLiteral("ok"));
}

} // namespace
