// The long operations killed (SIGKILL) at random moments, each many times over
// a fresh copy of its starting files: after every kill the database passes the
// engine's integrity check, every recipe is as it was before the operation or
// as the operation leaves it (never half written), a list or settings file is
// the old one or the new one, and running the operation again completes.

#include "CliRunTest.h"
#include "store/Catalog.h"
#include "store/Connection.h"
#include "store/OpenForReading.h"
#include "store/RecipeDatabase.h"
#include "store/SearchIndex.h"
#include "store/TitleKeys.h"
#include "support/KillRun.h"
#include "support/RecipeRows.h"
#include "support/WordIndexCheck.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>
#include <climits>
#include <map>
#include <random>

namespace {

const QString kPassword = QStringLiteral("quince");
constexpr int kKills = 20;

// Every recipe of a file by its number, each as the text of all its columns.
using RecipeRows = std::map<qint64, QString>;

RecipeRows recipeRows(const QString& file)
{
    RecipeRows rows;
    store::Connection db = store::openForReading(file, kPassword);
    store::Query query(db, QStringLiteral("SELECT * FROM CRecipe"));
    while (query.next()) {
        QString text;
        for (int column = 0; column < query.columnCount(); ++column) {
            const QVariant value = query.value(column);
            text += value.isNull() ? QStringLiteral("<null>")
                                   : QString::fromUtf8(value.typeName()) + QLatin1Char(':') +
                                         value.toString();
            text += QLatin1Char('|');
        }
        rows[query.value(QStringLiteral("RecipeID")).toLongLong()] = text;
    }
    return rows;
}

void expectIntact(const QString& file)
{
    store::Connection db = store::openForReading(file, kPassword);
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// Each recipe is whole: as before the operation or as after it. A recipe
// missing is one the operation removes or one it has not added yet.
// Returns how many recipes are as after (and differ from before).
int expectBeforeOrAfter(const RecipeRows& now, const RecipeRows& before, const RecipeRows& after)
{
    int done = 0;
    for (const auto& [id, row] : now) {
        const auto was = before.find(id);
        const auto will = after.find(id);
        const bool asBefore = was != before.end() && was->second == row;
        const bool asAfter = will != after.end() && will->second == row;
        EXPECT_TRUE(asBefore || asAfter)
            << "recipe " << id << " is half written: " << row.toStdString() << "\nbefore: "
            << (was != before.end() ? was->second.toStdString() : std::string("none"))
            << "\nafter: " << (will != after.end() ? will->second.toStdString() : std::string("none"));
        done += asAfter && !asBefore ? 1 : 0;
    }
    for (const auto& [id, row] : before) {
        if (!now.count(id)) {
            EXPECT_FALSE(after.count(id)) << "recipe " << id << " vanished";
        }
    }
    return done;
}

// A journal the engine plays back at the next opening: one whose header was
// written (a journal still being filled starts with zeros).
bool hasHotJournal(const QString& database)
{
    QFile journal(database + QStringLiteral("-journal"));
    if (!journal.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = journal.read(8);
    return head.size() == 8 && head != QByteArray(8, '\0');
}

bool isProgressLine(const QByteArray& line)
{
    return !line.isEmpty() && line[0] >= '0' && line[0] <= '9';
}

class KillTest : public CliRunTest
{
protected:
    void SetUp() override
    {
        installData();
    }

    QString installFolder() const { return path(QStringLiteral("share/saporia-zestra")); }

    // A recipe database of `count` marked recipes with their word indexes,
    // their ingredients in US units, their directions `directionSentences` long.
    QString buildDatabase(const QString& name, int count, int directionSentences = 8)
    {
        const QString file = path(name);
        store::createDatabaseFile(file, kPassword);
        store::Connection db = store::Connection::open(file, kPassword);
        store::Catalog(db).createTable(store::recipeTableDef(store::RecipeLayout::Standard));
        // Directions of a real recipe's length: a batch over many recipes then
        // changes more than the engine's page cache holds, so that it writes into
        // the file before the commit and a kill leaves a journal to roll back.
        const QString directions =
            QStringLiteral("!!Recipe %1. ") +
            QStringLiteral("Stir the flour into the oil, add the tomatoes and simmer. ")
                .repeated(directionSentences);
        store::Transaction transaction(db);
        for (int i = 1; i <= count; ++i)
            insertRecipe(
                db, {{QStringLiteral("RecipeID"), i},
                     {QStringLiteral("Category"), QStringLiteral("41")},
                     {QStringLiteral("Title"), QStringLiteral("Recipe %1").arg(i)},
                     {QStringLiteral("Servings"), 4},
                     {QStringLiteral("Oven"), 0},
                     {QStringLiteral("PrepTime"), QString()},
                     {QStringLiteral("Style"), QStringLiteral("31")},
                     {QStringLiteral("Ingredients"),
                      QStringLiteral("%1~c Flour~30~tbOlive Oil~280~ozCanned Tomatoes~%2~lbBeef~")
                          .arg(10 * (i % 9 + 1))
                          .arg(5 * (i % 7 + 1))},
                     {QStringLiteral("Directions"), directions.arg(i)},
                     {QStringLiteral("DL"), QStringLiteral("+")},
                     {QStringLiteral("Fav"), QStringLiteral("0")},
                     {QStringLiteral("Ignore"), QStringLiteral("0")}});
        transaction.commit();
        // Keyed as the program keys them, so that its runs change nothing else.
        EXPECT_TRUE(store::prepareTitleKeys(db));
        for (const auto field : store::kSearchFields)
            EXPECT_TRUE(store::ensureSearchIndex(db, field));
        return file;
    }

    // Copies `base` to a working file (its leftovers of the last run removed).
    QString freshCopy(const QString& base)
    {
        const QString work = path(QStringLiteral("work.mdb"));
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(work + QLatin1String(suffix));
        EXPECT_TRUE(QFile::copy(base, work));
        QFile(work).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return work;
    }

    // Runs a program to its end in the test's settings and install folder; its exit code.
    int runToEnd(const QString& program, const QStringList& arguments,
                 const QByteArray& input = {})
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, arguments);
        process.write(input);
        process.closeWriteChannel();
        process.waitForFinished(60000);
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    Run runOn(const QStringList& arguments, const QString& file)
    {
        return run(arguments + QStringList{QStringLiteral("--db"), file});
    }

    // What is killed: a program with its arguments over the working file, and
    // the lines of its output that report a step.
    struct Victim
    {
        QString program;
        std::function<QStringList(const QString& file)> arguments;
        std::function<bool(const QByteArray& line)> isStep;
    };

    // A zestra-cli command, its steps the --progress lines.
    static Victim command(const QStringList& arguments)
    {
        return {QStringLiteral(ZESTRA_CLI),
                [arguments](const QString& file) {
                    return arguments +
                           QStringList{QStringLiteral("--db"), file, QStringLiteral("--progress")};
                },
                isProgressLine};
    }

    // The test helper over the same library code, for an operation whose
    // commit interval the test makes short: the kills then fall between and
    // within its commits.
    static Victim helper(const std::function<QStringList(const QString& file)>& arguments)
    {
        return {QStringLiteral(ZESTRA_TEST_HELPER), arguments,
                [](const QByteArray& line) { return line.startsWith("step "); }};
    }

    // Runs `victim` over a fresh copy of `base` `kKills` times, each killed
    // after a random number (1 to `maxSteps`) of its steps, checks what it left
    // with `check`, then runs the zestra-cli command `again` to its end over what
    // the kill left and checks that with `checkAgain`. Returns how many runs
    // were killed.
    int killRepeatedly(const QString& base, const Victim& victim, int maxSteps,
                       const std::function<void(const QString& file)>& check,
                       const QStringList& again,
                       const std::function<void(const QString& file)>& checkAgain, unsigned seed)
    {
        std::mt19937 random(seed);
        int kills = 0;
        hotJournals = 0;
        for (int round = 0; round < kKills; ++round) {
            SCOPED_TRACE(round);
            const QString work = freshCopy(base);
            const KilledRun killed =
                killAfterSteps(victim.program, victim.arguments(work), environment(),
                               1 + int(random() % unsigned(maxSteps)), victim.isStep);
            kills += killed.killed ? 1 : 0;
            EXPECT_GT(killed.steps, 0) << killed.output.toStdString();
            hotJournals += hasHotJournal(work) ? 1 : 0;
            expectIntact(work);
            check(work);
            const Run completed = runOn(again, work);
            EXPECT_EQ(completed.code, 0) << completed.err.toStdString();
            EXPECT_FALSE(QFile::exists(work + QStringLiteral("-journal")));
            expectIntact(work);
            checkAgain(work);
        }
        return kills;
    }

    // Kills of the last killRepeatedly that left a journal to play back: the
    // engine had written into the file before the commit.
    int hotJournals = 0;

    // The state `victim` leaves when it runs to its end over a copy of `base`.
    RecipeRows rowsAfter(const QString& base, const Victim& victim)
    {
        const QString reference = path(QStringLiteral("reference.mdb"));
        QFile::remove(reference);
        EXPECT_TRUE(QFile::copy(base, reference));
        QFile(reference).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        const KilledRun complete = killAfterSteps(victim.program, victim.arguments(reference),
                                                  environment(), INT_MAX, victim.isStep);
        EXPECT_FALSE(complete.killed);
        EXPECT_EQ(complete.exitCode, 0) << complete.output.toStdString();
        return recipeRows(reference);
    }
};

// Set Category and Set Style on 10 000 marked recipes: one transaction, so a
// kill leaves every recipe as it was, and the next run sets them all.
TEST_F(KillTest, SetCategoryAndStyleOnTenThousandMarked)
{
    const QString base = buildDatabase(QStringLiteral("base.mdb"), 10000);
    const RecipeRows before = recipeRows(base);
    for (const QString& name : {QStringLiteral("set-category"), QStringLiteral("set-style")}) {
        SCOPED_TRACE(name.toStdString());
        const QStringList arguments{name, name == QLatin1String("set-category")
                                              ? QStringLiteral("Breads")
                                              : QStringLiteral("Mexican"),
                                    QStringLiteral("--marked")};
        const RecipeRows after = rowsAfter(base, command(arguments));
        ASSERT_EQ(after.size(), before.size());
        ASSERT_NE(after.begin()->second, before.begin()->second);
        const int kills = killRepeatedly(
            base, command(arguments), 19,
            [&](const QString& work) {
                const int done = expectBeforeOrAfter(recipeRows(work), before, after);
                EXPECT_TRUE(done == 0 || done == 10000) << done << " of 10000 set";
            },
            arguments, [&](const QString& work) { EXPECT_TRUE(recipeRows(work) == after); },
            2101);
        EXPECT_GE(kills, kKills - 2);
        // Some kills came after the engine had written into the file: those the
        // next opening put back (a reading one included).
        EXPECT_GT(hotJournals, 0);
    }
}

// Batch delete: each recipe is there as it was or gone with its index entries.
TEST_F(KillTest, BatchDelete)
{
    const QString base = buildDatabase(QStringLiteral("base.mdb"), 1000, 1);
    const RecipeRows before = recipeRows(base);
    const QStringList arguments{QStringLiteral("delete"), QStringLiteral("--marked"),
                                QStringLiteral("--yes")};
    const RecipeRows after = rowsAfter(base, command(arguments));
    ASSERT_TRUE(after.empty());
    const int kills = killRepeatedly(
        base, command(arguments), 950,
        [&](const QString& work) {
            expectBeforeOrAfter(recipeRows(work), before, after);
            expectWordIndexesInStep(work, kPassword);
        },
        arguments, [&](const QString& work) { EXPECT_TRUE(recipeRows(work).empty()); }, 2102);
    EXPECT_GE(kills, kKills - 2);
}

// The metric/US conversion commits as it goes: some recipes converted, the
// rest as they were, none half; zestra-cli's conversion finishes the rest.
TEST_F(KillTest, MetricConversion)
{
    const QString base = buildDatabase(QStringLiteral("base.mdb"), 2000);
    const RecipeRows before = recipeRows(base);
    const Victim convert = helper([](const QString& file) {
        return QStringList{QStringLiteral("convert"), file, QStringLiteral("5")};
    });
    const RecipeRows after = rowsAfter(base, convert);
    ASSERT_EQ(after.size(), before.size());
    ASSERT_NE(after.begin()->second, before.begin()->second);
    int partial = 0; // kills that left some recipes converted and some not
    const int kills = killRepeatedly(
        base, convert, 1900,
        [&](const QString& work) {
            const int done = expectBeforeOrAfter(recipeRows(work), before, after);
            partial += done > 0 && done < 2000 ? 1 : 0;
        },
        {QStringLiteral("convert-db"), QStringLiteral("--to"), QStringLiteral("metric"),
         QStringLiteral("--yes")},
        [&](const QString& work) { EXPECT_TRUE(recipeRows(work) == after); }, 2103);
    EXPECT_GE(kills, kKills - 2);
    EXPECT_GE(partial, kKills / 2);
}

// Imports of both formats commit as they go: the recipes in the file are
// those of the complete import, whole, and the word indexes hold exactly them.
// zestra-cli's import then imports the whole file again after them.
TEST_F(KillTest, ImportOfBothFormats)
{
    const QString base = buildDatabase(QStringLiteral("base.mdb"), 5, 1);
    const RecipeRows before = recipeRows(base);
    struct Case
    {
        const char* kind;
        QString file;
    };
    const Case cases[] = {
        {"mm", QStringLiteral(ZESTRA_CORPUS_DIR "/mealmaster/31000.mmf")},
        {"mxp", QStringLiteral(ZESTRA_CORPUS_DIR "/mastercook/b4q96.txt")},
    };
    unsigned seed = 2104;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString kind = QString::fromLatin1(c.kind);
        const Victim import = helper([&](const QString& file) {
            // Committed after every recipe: these files import in a few milliseconds.
            return QStringList{QStringLiteral("import"), kind, c.file, file, QStringLiteral("0")};
        });
        const RecipeRows after = rowsAfter(base, import);
        ASSERT_GT(after.size(), before.size() + 100);
        const int imported = int(after.size() - before.size());
        int partial = 0;
        const int kills = killRepeatedly(
            base, import, std::min(imported - 5, 80),
            [&](const QString& work) {
                const int done = expectBeforeOrAfter(recipeRows(work), before, after);
                partial += done > 0 && done < imported ? 1 : 0;
                expectWordIndexesInStep(work, kPassword);
            },
            {QStringLiteral("import"), kind, c.file},
            [&](const QString& work) { EXPECT_GE(recipeRows(work).size(), after.size()); },
            seed++);
        EXPECT_GE(kills, kKills - 2);
        EXPECT_GE(partial, kKills / 2);
    }
}

// The list editor saves a list file whole: after a kill it holds the list with
// the added entry or without it, byte for byte.
TEST_F(KillTest, ListFileRewrite)
{
    const QString file = QDir(installFolder()).filePath(QStringLiteral("category.txt"));
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray without = original.readAll();
    original.close();
    const QStringList helper{QStringLiteral("lists"), installFolder()};
    ASSERT_EQ(runToEnd(QStringLiteral(ZESTRA_TEST_HELPER), helper + QStringList{"1"}), 0);
    QFile added(file);
    ASSERT_TRUE(added.open(QIODevice::ReadOnly));
    const QByteArray with = added.readAll();
    added.close();
    ASSERT_TRUE(with.contains("Killtest,"));
    ASSERT_FALSE(without.contains("Killtest,"));

    const QStringList files = QDir(installFolder()).entryList(QDir::Files);
    std::mt19937 random(2105);
    int kills = 0;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE(round);
        const KilledRun killed =
            killAfterSteps(QStringLiteral(ZESTRA_TEST_HELPER), helper + QStringList{"60"},
                           environment(), 1 + int(random() % 40),
                           [](const QByteArray& line) { return line.startsWith("step "); });
        kills += killed.killed ? 1 : 0;
        QFile now(file);
        ASSERT_TRUE(now.open(QIODevice::ReadOnly)) << "the list file is missing";
        const QByteArray text = now.readAll();
        EXPECT_TRUE(text == with || text == without) << text.toStdString();
    }
    EXPECT_GE(kills, kKills - 2);
    EXPECT_EQ(QDir(installFolder()).entryList(QDir::Files), files); // no temporary file left
    // Saving again completes.
    ASSERT_EQ(runToEnd(QStringLiteral(ZESTRA_TEST_HELPER), helper + QStringList{"2"}), 0);
    QFile last(file);
    ASSERT_TRUE(last.open(QIODevice::ReadOnly));
    EXPECT_EQ(last.readAll(), without);
}

// Settings writes: the file is always one whole write, every key of it there.
TEST_F(KillTest, SettingsWrites)
{
    const QString ini = path(QStringLiteral("config/Saporia Zestra v5/Saporia Zestra v5.ini"));
    const QString install = QSettings(ini, QSettings::IniFormat)
                                .value(QStringLiteral("Settings/Install"))
                                .toString();
    ASSERT_FALSE(install.isEmpty());
    std::mt19937 random(2106);
    int kills = 0;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE(round);
        const KilledRun killed =
            killAfterSteps(QStringLiteral(ZESTRA_TEST_HELPER), {QStringLiteral("settings"), "60"},
                           environment(), 1 + int(random() % 40),
                           [](const QByteArray& line) { return line.startsWith("step "); });
        kills += killed.killed ? 1 : 0;
        ASSERT_TRUE(QFile::exists(ini)) << "the settings file is missing";
        const QSettings now(ini, QSettings::IniFormat);
        EXPECT_EQ(now.status(), QSettings::NoError);
        EXPECT_EQ(now.value(QStringLiteral("Settings/Install")).toString(), install);
        const int last = now.value(QStringLiteral("Settings/LastValue")).toInt();
        EXPECT_GE(last, killed.steps);
        EXPECT_EQ(now.value(QStringLiteral("Settings/MainLeft")).toInt(), last);
    }
    EXPECT_GE(kills, kKills - 2);
    // Nothing is left but the file and, at most, the lock of a killed writer.
    QStringList left = QFileInfo(ini).dir().entryList(QDir::Files);
    left.removeAll(QFileInfo(ini).fileName() + QStringLiteral(".lock"));
    EXPECT_EQ(left, QStringList{QFileInfo(ini).fileName()});
    ASSERT_EQ(runToEnd(QStringLiteral(ZESTRA_TEST_HELPER), {QStringLiteral("settings"), "3"}),
              0);
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("Settings/LastValue")),
              QStringLiteral("3"));
}

// Building nutrition.mdb replaces the file in one step: after a kill it is the
// old database or the new one, whole, and building again completes.
TEST_F(KillTest, NutritionDatabaseBuild)
{
    const QString abbrev = QStringLiteral(ZESTRA_CORPUS_DIR "/../data/usda-sr21/ABBREV.txt");
    ASSERT_TRUE(QFile::exists(abbrev));
    // The first foods of the file, in folders without the weight table: the
    // old database of 100 foods, the new one of 2000.
    const auto part = [&](const QString& folder, int lines) {
        EXPECT_TRUE(QDir().mkpath(path(folder)));
        const QString file = path(folder + QStringLiteral("/ABBREV.txt"));
        QFile source(abbrev);
        EXPECT_TRUE(source.open(QIODevice::ReadOnly));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        for (int i = 0; i < lines; ++i)
            out.write(source.readLine());
        return file;
    };
    const QString small = part(QStringLiteral("old"), 100);
    const QString large = part(QStringLiteral("new"), 2000);
    const QString out = path(QStringLiteral("nutrition.mdb"));
    const QString password = QStringLiteral("b4sils");
    const auto build = [&](const QString& from) {
        return runToEnd(QStringLiteral(ZESTRA_NUTRITION_BUILDER), {from, out},
                        password.toUtf8() + '\n');
    };
    const auto records = [&] {
        store::Connection db = store::openForReading(out, password);
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                  QStringLiteral("ok"));
        return db.scalar(QStringLiteral("SELECT count(*) FROM Nutrition")).toInt();
    };
    ASSERT_EQ(build(large), 0);
    const int full = records();
    ASSERT_EQ(full, 2000);
    ASSERT_EQ(build(small), 0);
    ASSERT_EQ(records(), 100);

    // How long a whole build takes here; the kills fall anywhere in it.
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(build(large), 0);
    const qint64 wholeUs = std::max<qint64>(timer.nsecsElapsed() / 1000, 1000);
    std::mt19937 random(2107);
    int kills = 0;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(build(small), 0);
        const KilledRun killed = killAfterTime(
            QStringLiteral(ZESTRA_NUTRITION_BUILDER), {large, out}, environment(),
            std::chrono::microseconds(qint64(random() % quint64(wholeUs))),
            password.toUtf8() + '\n');
        kills += killed.killed ? 1 : 0;
        const int now = records();
        EXPECT_TRUE(now == 100 || now == full) << now;
        // Building again completes, whatever the killed build left behind.
        EXPECT_EQ(build(large), 0);
        EXPECT_EQ(records(), full);
    }
    EXPECT_GE(kills, kKills / 2);
    // The last build left nothing of the killed ones behind.
    EXPECT_EQ(QDir(dir()).entryList({QStringLiteral("nutrition.mdb*")}, QDir::Files),
              QStringList{QStringLiteral("nutrition.mdb")});
}

} // namespace
