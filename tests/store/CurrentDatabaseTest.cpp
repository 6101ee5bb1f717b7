/*
 * Checks the rules for database file names and how the current database is opened, created and
 * closed. A chosen name first gets its extension forced to .mdb, and only the result is tested
 * against the reserved names. OpenRecipeDatabase() and createDatabase() report a refused file
 * through DbResult, while openDefault() throws DbError for a missing file. In these failures the
 * database that was current before stays current, so the tests look at path() after the calls.
 */
#include "store/CurrentDatabase.h"

#include "store/DbError.h"
#include "support/CurrentDatabaseFixture.h"

#include <QFile>

using namespace current_database_test;

namespace {

using CurrentDatabaseTest = CurrentDatabaseFixture;

// Works on path strings alone, so none of these files or folders has to exist and the fixture is
// not needed.
TEST(DatabasePaths, ExtensionAndReservedNameRules)
{
    const QString install = QStringLiteral("/opt/zestra/");
    struct Case
    {
        const char* chosen;
        const char* forced;
        bool reserved;
    };
    // Only the last extension of the file name is replaced: a dot in a folder name does not count,
    // and "My.Party.txt" keeps its first dot. An extension that is already mdb in other letter
    // case stays as typed. "recipes.mdb.old" becomes "recipes.mdb.mdb", which is no longer the
    // reserved name. Folders are compared after tidying, so a double slash or "sub/.." still leads
    // to the install folder.
    const Case cases[] = {
        {"/home/u/Party.txt", "/home/u/Party.mdb", false},
        {"/home/u/Party", "/home/u/Party.mdb", false},
        {"/home/u/my.folder/Party", "/home/u/my.folder/Party.mdb", false},
        {"/home/u/My.Party.txt", "/home/u/My.Party.mdb", false},
        {"/home/u/Party.MDB", "/home/u/Party.MDB", false},
        {"C:\\Saporia\\Party.txt", "C:\\Saporia\\Party.mdb", false},
        {"/anywhere/recipes.MDB", "/anywhere/recipes.MDB", true},
        {"/home/u/Recipes.txt", "/home/u/Recipes.mdb", true},
        {"/home/u/RECIPES", "/home/u/RECIPES.mdb", true},
        {"/home/u/MyRecipes.mdb", "/home/u/MyRecipes.mdb", false},
        {"/home/u/recipes.mdb.old", "/home/u/recipes.mdb.mdb", false},
        {"", "", false},
        // The program's own files, in its install folder only.
        {"/opt/zestra/Pictures.MDB", "/opt/zestra/Pictures.MDB", true},
        {"/opt/zestra//nutrition.mdb", "/opt/zestra//nutrition.mdb", true},
        {"/opt/zestra/Conversion.bak", "/opt/zestra/Conversion.mdb", true},
        {"/opt/zestra/shingred.mdb", "/opt/zestra/shingred.mdb", true},
        {"/opt/zestra/MYRECIPES", "/opt/zestra/MYRECIPES.mdb", true},
        {"/opt/zestra/sub/../pictures.mdb", "/opt/zestra/sub/../pictures.mdb", true},
        {"/opt/zestra/sub/pictures.mdb", "/opt/zestra/sub/pictures.mdb", false},
        {"/home/u/pictures.mdb", "/home/u/pictures.mdb", false},
        {"/opt/zestra/Party.mdb", "/opt/zestra/Party.mdb", false},
        {"/opt/zestra/pictures2.mdb", "/opt/zestra/pictures2.mdb", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        const QString forced = forceMdbExtension(QString::fromUtf8(c.chosen));
        EXPECT_EQ(forced, QString::fromUtf8(c.forced));
        // The forced name is tested, not the chosen one: "Recipes.txt" looks harmless until it
        // turns into "Recipes.mdb".
        EXPECT_EQ(isReservedDatabaseName(forced, install), c.reserved);
    }
    // Without an install folder only the main database's name is reserved.
    EXPECT_FALSE(isReservedDatabaseName(QStringLiteral("/opt/zestra/pictures.mdb"), QString()));
    EXPECT_TRUE(isReservedDatabaseName(QStringLiteral("/opt/zestra/Recipes.mdb"), QString()));
    // The refusal names the main database only for its own name.
    EXPECT_EQ(reservedNameText(QStringLiteral("/home/u/RECIPES.mdb")), kReservedNameText);
    EXPECT_EQ(reservedNameText(QStringLiteral("/opt/zestra/Conversion.mdb")),
              kProgramFileNameText);
}

// The store tells nothing: a refused file comes back as the refusal's kind and
// the current database stays; the browser's tests see the messages.
TEST_F(CurrentDatabaseTest, OpeningGivesTheRefusalAndKeepsTheCurrentDatabase)
{
    const QString party = recipeDatabase(QStringLiteral("Party.mdb"));
    const QString my = recipeDatabase(QStringLiteral("MyRecipes.mdb"));
    // Made by the same helper as Party.mdb and differing only in its name, yet it is refused as
    // the shopping list; the capital extension must not get it past that check.
    const QString shingred = recipeDatabase(QStringLiteral("Shingred.MDB"));
    const QString other = otherDatabase(QStringLiteral("Other.mdb"));
    ASSERT_EQ(m_current.OpenRecipeDatabase(party).outcome, DbOutcome::Done);
    struct Case
    {
        QString file;
        DbOutcome outcome;
        DbRefusal refusal;
    };
    // The refusals run first, while Party.mdb is current; the one file that opens comes last. A
    // missing file is reported as InvalidDatabase, not thrown.
    const Case cases[] = {
        {shingred, DbOutcome::Unchanged, DbRefusal::ShoppingList},
        {other, DbOutcome::Unchanged, DbRefusal::InvalidDatabase},
        {path(QStringLiteral("Missing.mdb")), DbOutcome::Unchanged, DbRefusal::InvalidDatabase},
        {my, DbOutcome::Done, DbRefusal::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Taken afresh in each pass, since a successful case changes what the next refusal has to
        // preserve.
        const QString before = m_current.path();
        const DbResult result = m_current.OpenRecipeDatabase(c.file);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.refusal, c.refusal);
        EXPECT_EQ(m_current.path(), c.outcome == DbOutcome::Done ? c.file : before);
    }
    expectCurrent(my, true, "Saporia Zestra Companion (MyRecipes.mdb)");
}

// Creating asks its one question through the caller's callback, only when the
// forced extension lands on an existing file, and gives refusals as kinds.
TEST_F(CurrentDatabaseTest, CreatingGivesRefusalsAndAsksOnlyThroughTheCallback)
{
    // The recipe counts serve as fingerprints: 3 here and 2 in Kept.mdb show at the end which file
    // was replaced and which was left alone.
    const QString current = recipeDatabase(QStringLiteral("Party.mdb"), 3);
    recipeDatabase(QStringLiteral("Kept.mdb"), 2);
    ASSERT_EQ(m_current.OpenRecipeDatabase(current).outcome, DbOutcome::Done);
    struct Case
    {
        const char* name;
        QString chosen;
        bool replace;
        DbOutcome outcome;
        DbRefusal refusal;
        QStringList asked;
    };
    // The order matters, as the cases share one folder: "not replaced" must find Kept.mdb before
    // "replaced" overwrites it. "PARTY.bak" becomes "PARTY.mdb", which counts as the open
    // Party.mdb despite the letter case. The first three would agree to a replacement, but are
    // refused without a question.
    const Case cases[] = {
        {"reserved", path(QStringLiteral("Recipes.txt")), true, DbOutcome::Unchanged,
         DbRefusal::ReservedName, {}},
        {"current", path(QStringLiteral("PARTY.bak")), true, DbOutcome::Unchanged,
         DbRefusal::SameAsCurrent, {}},
        {"no folder", path(QStringLiteral("no/such/New.mdb")), true, DbOutcome::Unchanged,
         DbRefusal::CouldNotCreate, {}},
        {"not replaced", path(QStringLiteral("Kept.txt")), false, DbOutcome::Unchanged,
         DbRefusal::None, {QStringLiteral("Kept.mdb")}},
        {"replaced", path(QStringLiteral("Kept.txt")), true, DbOutcome::Done, DbRefusal::None,
         {QStringLiteral("Kept.mdb")}},
        {"new", path(QStringLiteral("Family")), true, DbOutcome::Done, DbRefusal::None, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList asked;
        // Receives the bare name with the forced extension, such as "Kept.mdb" for a chosen
        // Kept.txt, and returns true to let the file be replaced.
        const DbResult result = m_current.createDatabase(c.chosen, [&](const QString& name) {
            asked << name;
            return c.replace;
        });
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.refusal, c.refusal);
        EXPECT_EQ(asked, c.asked);
        // Compares two truth values, so the text must appear for the missing folder and must be
        // absent in the other cases.
        EXPECT_EQ(result.detail.contains(QStringLiteral("does not exist")),
                  c.refusal == DbRefusal::CouldNotCreate);
    }
    EXPECT_EQ(m_current.path(), path(QStringLiteral("Family.mdb")));
    // Zero recipes, down from two: replacing gives a new empty database and does not reuse the old
    // contents.
    EXPECT_EQ(recipeCount(path(QStringLiteral("Kept.mdb"))), 0);
    EXPECT_EQ(recipeCount(current), 3);
}

TEST_F(CurrentDatabaseTest, OpenDefaultForcesTheExtensionAndShowsTheStoredName)
{
    const QString mine = recipeDatabase(QStringLiteral("Mine.mdb"));
    // The file opened is Mine.mdb, but the title keeps the name as it was passed in, Mine.bak.
    m_current.openDefault(path(QStringLiteral("Mine.bak")));
    expectCurrent(mine, false, "Saporia Zestra Companion (Mine.bak)");

    try {
        m_current.openDefault(path(QStringLiteral("Gone.mdb")));
        // Unlike FAIL(), this does not leave the test, so the checks after the block still run.
        ADD_FAILURE() << "a missing default database opened";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.isMissingFile());
    }
    EXPECT_EQ(m_current.path(), mine);

    m_current.close();
    EXPECT_FALSE(m_current.isOpen());
    // After close() there is no connection to hand out, and asking for one throws; isOpen() has to
    // be checked first.
    EXPECT_THROW(m_current.connection(), DbError);
}

} // namespace
