// zestra-cli on a database whose disk is full or read-only: every change is
// refused with a message that says what to do, the file keeps its bytes and
// still opens, and nothing is left beside it.

#include "CliRunTest.h"
#include "support/SmallDisk.h"
#include "support/SqliteShell.h"

#include <QFile>

namespace {

// Gives each test a small mounted disk holding a copy of the sample database and an empty second
// database, then runs the command line against them while that disk refuses writes. The first test
// takes a table of commands through a full disk and then a read-only one, lifting the trouble
// after each command before it looks at the files. The second leaves a measured amount of room, so
// that a batch starts well and fails on the way. Both compare the disk's file names, and the bytes
// or recipe counts, with those noted beforehand.
class FileSystemCliTest : public CliRunTest
{
protected:
    void SetUp() override
    {
        // The disk member is built before SetUp runs, so its state is known here. Skipping in
        // SetUp also keeps the test body from running.
        if (!m_disk.mounted())
            GTEST_SKIP() << "needs root to mount a small file system";
        // The install comes first because it provides the sample database that source() names and
        // the next step copies.
        ASSERT_EQ(
            run({QStringLiteral("install"), QStringLiteral("--data"), QStringLiteral(ZESTRA_DATA)})
                .code,
            0);
        ASSERT_TRUE(QFile::copy(source(), database()));
        // The copy commands need an existing database to write into, so it is created while the
        // disk still has room.
        ASSERT_EQ(run({QStringLiteral("create-db"), target()}).code, 0);
    }

    // The installed sample database (on the ordinary disk), the copy of it on
    // the small disk, and an empty database there for copies.
    QString source() const { return path(QStringLiteral("share/saporia-zestra/Recipes.mdb")); }
    QString database() const { return m_disk.path(QStringLiteral("Work.mdb")); }
    QString target() const { return m_disk.path(QStringLiteral("Other.mdb")); }

    SmallDisk m_disk{"2m"};
};

enum class Trouble
{
    DiskFull,
    ReadOnly
};

TEST_F(FileSystemCliTest, ChangesOnAFullOrReadOnlyDiskAreRefusedAndChangeNothing)
{
    const QString db = QStringLiteral("--db");
    const QString mm = QStringLiteral(ZESTRA_CORPUS_DIR "/mealmaster/gourmet-mealmaster.mmf");
    const QString mxp =
        QStringLiteral(ZESTRA_CORPUS_DIR "/mastercook/gourmet-mastercook_text_export.mxp");
    const QString exported = m_disk.path(QStringLiteral("out.mxp"));
    const QString printed = m_disk.path(QStringLiteral("out.pdf"));
    const QByteArray recipe = R"({"title":"Full disk soup","servings":"2",
        "ingredients":[{"quantity":"1","unit":"c","text":"Water"}],"directions":"Boil."})";
    // One command line with its standard input. A row whose --db is source() reads from the
    // ordinary disk, so only its output meets the trouble.
    struct Case
    {
        const char* name;
        QStringList arguments;
        QByteArray input;
        QString changed; // the file that must keep its bytes
    };
    const Case cases[] = {
        {"saving a new recipe", {QStringLiteral("add"), db, database()}, recipe, database()},
        {"marking", {QStringLiteral("mark"), QStringLiteral("1"), db, database()}, {}, database()},
        // Batches that go recipe by recipe when one refuses stop at a trouble of the whole file.
        {"setting the category of marked recipes",
         {QStringLiteral("set-category"), QStringLiteral("Soups"), QStringLiteral("--marked"), db,
          database()},
         {},
         database()},
        {"deleting marked recipes",
         {QStringLiteral("delete"), QStringLiteral("--marked"), QStringLiteral("--yes"), db,
          database()},
         {},
         database()},
        {"a Meal-Master import",
         {QStringLiteral("import"), QStringLiteral("mm"), mm, db, database()},
         {},
         database()},
        {"a MasterCook import",
         {QStringLiteral("import"), QStringLiteral("mxp"), mxp, db, database()},
         {},
         database()},
        {"the metric conversion",
         {QStringLiteral("convert-db"), QStringLiteral("--to"), QStringLiteral("metric"), db,
          database(), QStringLiteral("--yes")},
         {},
         database()},
        {"a copy into a database there",
         {QStringLiteral("copy"), QStringLiteral("1"), QStringLiteral("--to"), target(), db,
          source()},
         {},
         target()},
        {"an export that replaces a file there",
         {QStringLiteral("export"), QStringLiteral("mxp"), QStringLiteral("1"), QStringLiteral("2"),
          QStringLiteral("--out"), exported, QStringLiteral("--force"), db, source()},
         {},
         exported},
#if ZESTRA_PAGES
        {"printing into a PDF file there",
         {QStringLiteral("print"), QStringLiteral("1"), QStringLiteral("2"),
          QStringLiteral("--pdf"), printed, db, source()},
         {},
         printed},
#endif
    };
    // Gives the --marked rows recipes to work on; without any, they would have nothing to save and
    // no reason to fail. The marking row uses recipe 1, which is not among these.
    ASSERT_EQ(run({QStringLiteral("mark"), QStringLiteral("2"), QStringLiteral("3"), db, database()})
                  .code,
              0);
    // Files of before, which a failed export or print must leave whole.
    ASSERT_EQ(run({QStringLiteral("export"), QStringLiteral("mxp"), QStringLiteral("3"),
                   QStringLiteral("--out"), exported, db, source()})
                  .code,
              0);
    {
        QFile pdf(printed);
        ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4 of before\n");
    }
    // Taken once both output files exist, so the list includes them and any additional name later
    // is something a refused command left behind.
    const QStringList namesBefore = m_disk.names();

    for (const Trouble trouble : {Trouble::DiskFull, Trouble::ReadOnly}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (trouble == Trouble::DiskFull
                                                    ? " on a full disk"
                                                    : " on a read-only disk"));
            // Taken anew for each command, while the disk is still in order.
            const QByteArray before = digest(c.changed);
            // Two empty digests would compare equal below and prove nothing.
            ASSERT_FALSE(before.isEmpty());
            if (trouble == Trouble::DiskFull)
                m_disk.fill();
            else
                ASSERT_TRUE(m_disk.setReadOnly(true));

            // The result is only kept here; judging it waits until the disk is usable again.
            const Run result = run(c.arguments, c.input);

            // Lifted before the checks, so that the names are compared without whatever filled the
            // disk, and the next command starts from an ordinary disk.
            if (trouble == Trouble::DiskFull)
                m_disk.unfill();
            else
                ASSERT_TRUE(m_disk.setReadOnly(false));
            EXPECT_FALSE(result.crashed);
            EXPECT_EQ(result.code, 1) << result.out.toStdString() << result.err.toStdString();
            // The two streams are joined because the checks below do not care which of them
            // carries the message.
            const QString said = result.out + result.err;
            // Exports and prints report the output file in the same words for both troubles; the
            // database commands have a separate message for each.
            if (c.changed == exported || c.changed == printed) {
                EXPECT_TRUE(said.contains(QStringLiteral("could not be written")))
                    << said.toStdString();
            } else if (trouble == Trouble::DiskFull) {
                EXPECT_TRUE(said.contains(QStringLiteral("is full, so the change was not saved. "
                                                         "Free some space on it and try again.")))
                    << said.toStdString();
            } else {
                EXPECT_TRUE(said.contains(QStringLiteral("cannot be changed: the file, its folder "
                                                         "or its disk is read-only")))
                    << said.toStdString();
            }
            EXPECT_FALSE(said.contains(QStringLiteral("Please report this"))) << said.toStdString();
            // Catches a file that was truncated or partly rewritten before the command gave up.
            EXPECT_EQ(digest(c.changed), before);
            EXPECT_EQ(m_disk.names(), namesBefore);
        }
    }
    // Every database there still opens and checks whole, and the program works on it.
    for (const QString& file : {database(), target()}) {
        const ShellRun check = sqliteShell({file, QStringLiteral("PRAGMA integrity_check;")});
        EXPECT_EQ(check.out.trimmed(), QStringLiteral("ok")) << check.err.toStdString();
    }
    // The same recipe that was refused on both troubled disks is now accepted, so the refusals
    // came from the disk and not from the recipe.
    const Run added = run({QStringLiteral("add"), db, database()}, recipe);
    EXPECT_EQ(added.code, 0) << added.err.toStdString();
    const Run listed = run({QStringLiteral("list"), db, database()});
    EXPECT_TRUE(listed.out.contains(QStringLiteral("Full disk soup")));
}

// The disk fills up while the batch's last group is committed: that group is
// undone, and the message says how many recipes it held.
TEST_F(FileSystemCliTest, AMoveThatFillsTheDiskUndoesItsLastGroupAndSaysSo)
{
    // Marks every recipe and makes its directions over 30,000 characters long, since the printf
    // precision repeats the letter that many times. The recipe number at the end keeps each text
    // different.
    const ShellRun big = sqliteShell(
        {source(), QStringLiteral("UPDATE CRecipe SET DL = '+', Directions = '!!' || "
                                  "printf('%.30000c', 'd') || RecipeID;")});
    ASSERT_EQ(big.code, 0) << big.err.toStdString();
    const QString count = QStringLiteral("SELECT count(*) FROM CRecipe");
    const int recipes = sqliteShell({source(), count}).out.trimmed().toInt();
    // More than 10 recipes of 30,000 characters come to over 300,000, which cannot fit in the 120
    // * 1024 = 122,880 bytes left below. An unreadable count becomes 0 and stops the test here
    // too.
    ASSERT_GT(recipes, 10);
    const QStringList names = m_disk.names();
    // With room for about four of the long recipes (4 * 30,000 = 120,000), the failure comes from
    // the amount written and not from the first byte.
    m_disk.fillLeaving(120 * 1024); // room for a few of them

    // The source lies on the ordinary disk and stays writable, so a move that removed recipes too
    // early would really lose them.
    const Run moved = run({QStringLiteral("copy"), QStringLiteral("--marked"), QStringLiteral("--to"),
                           target(), QStringLiteral("--move"), QStringLiteral("--db"), source()});

    m_disk.unfill();
    EXPECT_FALSE(moved.crashed);
    EXPECT_EQ(moved.code, 1);
    EXPECT_TRUE(moved.err.contains(QStringLiteral("is full, so the change was not saved")))
        << moved.err.toStdString();
    // Recipes already reported as copied are taken back, so the user has to be told that the
    // earlier lines no longer hold.
    EXPECT_TRUE(moved.err.contains(QStringLiteral("recipes told as copied were undone; a move "
                                                  "leaves them where they were")))
        << moved.err.toStdString();
    // No recipe has left the source, although the command was a move.
    EXPECT_EQ(sqliteShell({source(), count}).out.trimmed().toInt(), recipes);
    // The target is empty again, so the group that was undone held everything copied so far.
    EXPECT_EQ(sqliteShell({target(), count}).out.trimmed().toInt(), 0);
    EXPECT_EQ(m_disk.names(), names);
}

} // namespace
