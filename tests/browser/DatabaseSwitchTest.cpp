/*
 * Exercises the functions that open, create and choose recipe databases, using real files and
 * scripted dialogs. A call is judged by its DbOutcome, by the prompts recorded in m_prompter and
 * by which database m_current holds afterwards; a refused or cancelled choice gives Unchanged and
 * leaves the current database in use. Dialog answers are queued in m_prompter.files before the
 * call, with nullopt for cancel and an empty string for an empty name. Functions that may need the
 * listing rebuilt receive counter(), so m_rebuilds shows whether they asked for it. Loops over
 * cases clear the recorded prompts where they count them.
 */
#include "browser/DatabaseSwitch.h"

#include "browser/CopyMessages.h"

#include "core/ErrorReport.h"
#include "core/Settings.h"
#include "store/DbError.h"
#include "support/CurrentDatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

using namespace browser;
using namespace current_database_test;
using store::DbOutcome;

namespace {

// The File menu's database choices and the copy's target choice: the dialogs,
// the questions and the messages around the store's current database.
class DatabaseSwitchTest : public CurrentDatabaseFixture
{
protected:
    // The callback captures this and so must not outlive the test object. It only adds to the
    // count; a test that wants a figure per case sets m_rebuilds to 0 itself.
    store::RebuildListing counter()
    {
        return [this] { ++m_rebuilds; };
    }

    ScriptedPrompter m_prompter;
    int m_rebuilds = 0;
};

// The flag passed to expectCurrent() is true for MyRecipes.mdb and false for another name, and the
// window title shows the file name without its folder. A successful switch shows no message.
TEST_F(DatabaseSwitchTest, OpeningSetsStateFromThePath)
{
    const QString my = recipeDatabase(QStringLiteral("MyRecipes.mdb"));
    const QString party = recipeDatabase(QStringLiteral("Party.mdb"));
    EXPECT_FALSE(m_current.isOpen());

    EXPECT_EQ(openRecipeDatabase(m_current, my, m_prompter), DbOutcome::Done);
    expectCurrent(my, true, "Saporia Zestra Companion (MyRecipes.mdb)");
    EXPECT_EQ(openRecipeDatabase(m_current, party, m_prompter), DbOutcome::Done);
    expectCurrent(party, false, "Saporia Zestra Companion (Party.mdb)");
    EXPECT_TRUE(m_prompter.shown.empty());
}

// A file that opens but holds no recipe table is refused, and the database opened before has to
// remain connected.
TEST_F(DatabaseSwitchTest, AFileWithoutRecipesKeepsMyRecipesCurrent)
{
    const QString my = recipeDatabase(QStringLiteral("MyRecipes.mdb"), 2);
    const QString other = otherDatabase(QStringLiteral("Other.mdb"));
    ASSERT_EQ(openRecipeDatabase(m_current, my, m_prompter), DbOutcome::Done);

    EXPECT_EQ(openRecipeDatabase(m_current, other, m_prompter), DbOutcome::Unchanged);
    ASSERT_EQ(m_prompter.shown.size(), 1u);
    EXPECT_EQ(m_prompter.shown[0].text, kInvalid);
    EXPECT_EQ(m_prompter.shown[0].title, QStringLiteral("Invalid Database"));
    EXPECT_EQ(m_prompter.shown[0].icon, core::Icon::Critical);
    expectCurrent(my, true, "Saporia Zestra Companion (MyRecipes.mdb)");
    // Reading the two recipes through m_current shows that the connection itself still works,
    // beyond the path and title being unchanged.
    EXPECT_EQ(m_current.connection().scalar(QStringLiteral("SELECT count(*) FROM CRecipe")), 2);
}

TEST_F(DatabaseSwitchTest, RefusedAndInaccessibleFiles)
{
    const QString party = recipeDatabase(QStringLiteral("Party.mdb"));
    // Made as a proper recipe database, so its refusal rests on the file name alone, here with the
    // extension in capitals. It also gets a message of its own.
    const QString shingred = recipeDatabase(QStringLiteral("Shingred.MDB"));
    const QString foreign = path(QStringLiteral("Foreign.mdb"));
    createDatabaseFile(foreign, QStringLiteral("another"));
    const QString damaged = path(QStringLiteral("Damaged.mdb"));
    QFile text(damaged);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // 4096 bytes of plain text are no database. The file is closed afterwards so that the bytes
    // are on disk before the open is tried.
    text.write(QByteArray(4096, 'x'));
    text.close();
    // Opened once for all the cases: each refusal must leave Party.mdb current, or the next case
    // would already start from a wrong state.
    ASSERT_EQ(openRecipeDatabase(m_current, party, m_prompter), DbOutcome::Done);

    struct Case
    {
        QString file;
        DbOutcome outcome;
        QString message;
    };
    const Case cases[] = {
        {shingred, DbOutcome::Unchanged,
         QStringLiteral(" This is not a recipe database. Please select another file")},
        // A chosen file that cannot be opened at all is refused like one
        // without recipes; the program goes on with the current database.
        {path(QStringLiteral("Missing.mdb")), DbOutcome::Unchanged, kInvalid},
        {foreign, DbOutcome::Unchanged, kInvalid}, // another password
        {damaged, DbOutcome::Unchanged, kInvalid},
        {dir(), DbOutcome::Unchanged, kInvalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        m_prompter.shown.clear();
        EXPECT_EQ(openRecipeDatabase(m_current, c.file, m_prompter), c.outcome);
        EXPECT_EQ(m_prompter.texts(), QStringList{c.message});
        expectCurrent(party, false, "Saporia Zestra Companion (Party.mdb)");
    }
}

// Cancel and an empty name both leave the database unchanged, but only cancel skips the rebuild. A
// choice that is refused rebuilds the listing as well.
TEST_F(DatabaseSwitchTest, OpenMenuCancelVersusEmptyName)
{
    const QString party = recipeDatabase(QStringLiteral("Party.mdb"));
    const QString other = otherDatabase(QStringLiteral("Other.mdb"));
    const QString current = recipeDatabase(QStringLiteral("Current.mdb"));
    struct Case
    {
        const char* name;
        // nullopt is a cancelled dialog, while an empty QString is a dialog that returned no name;
        // the expected rebuild count tells the two apart.
        std::optional<QString> answer;
        DbOutcome outcome;
        int rebuilds;
        QString nowCurrent;
    };
    // There is no Party.txt in the folder. The extension is forced to .mdb before opening, which
    // leads to the existing Party.mdb.
    const Case cases[] = {
        {"cancel", std::nullopt, DbOutcome::Unchanged, 0, current},
        {"empty name", QString(), DbOutcome::Unchanged, 1, current},
        {"Party.txt opens Party.mdb", path(QStringLiteral("Party.txt")), DbOutcome::Done, 1, party},
        {"no recipe table", other, DbOutcome::Unchanged, 1, current},
        {"missing file", path(QStringLiteral("Nothing.mdb")), DbOutcome::Unchanged, 1, current},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reopened for every case, because the Party case makes another database current.
        ASSERT_EQ(openRecipeDatabase(m_current, current, m_prompter), DbOutcome::Done);
        m_prompter.shown.clear();
        m_rebuilds = 0;
        m_prompter.files = {c.answer};
        EXPECT_EQ(openChosenDatabase(m_current, m_prompter, counter()), c.outcome);
        EXPECT_EQ(m_rebuilds, c.rebuilds);
        EXPECT_EQ(m_current.path(), c.nowCurrent);
        ASSERT_FALSE(m_prompter.shown.empty());
        EXPECT_EQ(m_prompter.shown[0].kind, QStringLiteral("open"));
        EXPECT_EQ(m_prompter.shown[0].title, QStringLiteral("Open a Recipe Database"));
        // For file dialogs the recorded text is the proposed path, a bar and the filter. The
        // proposal is Recipes.mdb in the install folder, whatever database is current.
        EXPECT_EQ(m_prompter.shown[0].text, path(QStringLiteral("Recipes.mdb")) + '|' + kFilter);
    }
}

// No dialog takes part here: the path comes from the install folder and the fixed file name.
TEST_F(DatabaseSwitchTest, OpenMyRecipesFromTheInstallFolder)
{
    const QString my = recipeDatabase(QStringLiteral("MyRecipes.mdb"));
    EXPECT_EQ(openMyRecipes(m_current, m_prompter, counter()), DbOutcome::Done);
    expectCurrent(my, true, "Saporia Zestra Companion (MyRecipes.mdb)");
    EXPECT_EQ(m_rebuilds, 1);

    // With the file gone the second call fails, yet it still asks for a rebuild, which takes the
    // count from 1 to 2.
    QFile::remove(my);
    EXPECT_EQ(openMyRecipes(m_current, m_prompter, counter()), DbOutcome::Unchanged);
    EXPECT_EQ(m_prompter.texts().last(), kInvalid);
    EXPECT_EQ(m_rebuilds, 2);
}

// Creating also opens: the new, empty database becomes the current one and the listing is rebuilt
// once.
TEST_F(DatabaseSwitchTest, CreateMakesAndOpensANewDatabase)
{
    const QString current = recipeDatabase(QStringLiteral("Current.mdb"));
    ASSERT_EQ(openRecipeDatabase(m_current, current, m_prompter), DbOutcome::Done);
    // The name has no extension; the file made is Family.mdb.
    m_prompter.files = {path(QStringLiteral("Family"))};

    EXPECT_EQ(createNewDatabase(m_current, m_prompter, counter()), DbOutcome::Done);
    const QString family = path(QStringLiteral("Family.mdb"));
    expectCurrent(family, false, "Saporia Zestra Companion (Family.mdb)");
    EXPECT_EQ(recipeCount(family), 0);
    EXPECT_THROW(Connection::open(family), DbError); // made with the password
    EXPECT_EQ(m_rebuilds, 1);
    ASSERT_EQ(m_prompter.shown.size(), 1u);
    EXPECT_EQ(m_prompter.shown[0].kind, QStringLiteral("save"));
    // The save dialog's text is made of the start folder, the proposed name and the filter,
    // separated by bars. The filter is empty here.
    EXPECT_EQ(m_prompter.shown[0].text, dir() + QStringLiteral("/|New Recipes.mdb|"));
    // No hidden helper file may remain in the folder after the new database is in place.
    EXPECT_TRUE(hiddenEntries().isEmpty());
}

// Names are compared without regard to letter case and after the extension has been forced, so
// "Recipes.txt" and "RECIPES" both count as Recipes.mdb. The databases that already exist get
// different numbers of recipes, which makes a replaced or exchanged file show up in the counts at
// the end.
TEST_F(DatabaseSwitchTest, CreateRefusesReservedAndCurrentNames)
{
    const QString current = recipeDatabase(QStringLiteral("Party.mdb"), 3);
    const QString main = recipeDatabase(QStringLiteral("Recipes.mdb"), 4);
    const QString my = recipeDatabase(QStringLiteral("MyRecipes.mdb"), 2);
    const QString picturesFile = path(QStringLiteral("pictures.mdb"));
    createDatabaseFile(picturesFile);
    // This connection stays open through all the cases and reads the row again at the end, so a
    // pictures file replaced meanwhile would not go unnoticed by the name check alone.
    Connection pictures = Connection::open(picturesFile);
    Catalog(pictures).createTable(photosTableDef());
    pictures.execute(QStringLiteral("INSERT INTO Photos (recipeid, suffix) VALUES ('7', 'jpg')"));
    // The folder must exist: "sub/recipes.MDB" could otherwise fail for lack of a folder, and
    // "sub/../Party.mdb" would not lead back to Party.mdb.
    QDir(dir()).mkdir(QStringLiteral("sub"));
    ASSERT_EQ(openRecipeDatabase(m_current, current, m_prompter), DbOutcome::Done);
    const QString sameText =
        QStringLiteral("You are trying to create a database with the same name as the current "
                       "one.\nPlease open another database, then you can (re)create this one.");
    struct Case
    {
        const char* name;
        std::optional<QString> answer;
        QStringList messages;
    };
    // Three refusals have their own texts: the main database's name, a file the program itself
    // uses, and the current database. An empty list means that nothing is said, as after cancel or
    // an empty name.
    const Case cases[] = {
        {"cancel", std::nullopt, {}},
        {"empty name", QString(), {}},
        {"main name", main, {kReserved}},
        {"main name in another folder", path(QStringLiteral("sub/recipes.MDB")), {kReserved}},
        {"main name through the extension", path(QStringLiteral("Recipes.txt")), {kReserved}},
        {"main name without extension", path(QStringLiteral("RECIPES")), {kReserved}},
        {"pictures, held open", path(QStringLiteral("Pictures.MDB")), {kProgramFile}},
        {"nutrition", path(QStringLiteral("NUTRITION.mdb")), {kProgramFile}},
        {"conversion through the extension", path(QStringLiteral("conversion.txt")), {kProgramFile}},
        {"shopping ingredients", path(QStringLiteral("Shingred.mdb")), {kProgramFile}},
        {"MyRecipes of the install folder", path(QStringLiteral("myrecipes")), {kProgramFile}},
        {"current", current, {sameText}},
        {"current in other letter case", path(QStringLiteral("PARTY.mdb")), {sameText}},
        {"current through the extension", path(QStringLiteral("Party.bak")), {sameText}},
        {"current through another spelling", path(QStringLiteral("sub/../Party.mdb")), {sameText}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_prompter.shown.clear();
        m_prompter.files = {c.answer};
        EXPECT_EQ(createNewDatabase(m_current, m_prompter, counter()), DbOutcome::Unchanged);
        QStringList messages = m_prompter.texts();
        // The dialog is recorded first even when it is cancelled, so there is an entry to remove,
        // and what remains are the messages proper.
        messages.removeFirst(); // the file dialog
        EXPECT_EQ(messages, c.messages);
    }
    // Unlike the open command, a refused creation does not ask for a rebuild, not even for an
    // empty name.
    EXPECT_EQ(m_rebuilds, 0);
    EXPECT_EQ(recipeCount(main), 4);
    EXPECT_EQ(recipeCount(current), 3);
    EXPECT_EQ(recipeCount(my), 2);
    EXPECT_EQ(pictures.scalar(QStringLiteral("SELECT count(*) FROM Photos")).toInt(), 1);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("sub/recipes.MDB"))));
    // These names had no file beforehand, so a refusal must not have created one.
    for (const char* name : {"NUTRITION.mdb", "conversion.mdb", "Shingred.mdb"})
        EXPECT_FALSE(QFile::exists(path(QString::fromLatin1(name)))) << name;
    expectCurrent(current, false, "Saporia Zestra Companion (Party.mdb)");
}

// A replaced database starts empty. Who asks about replacing depends on whether the dialog
// returned the very name that will be written.
TEST_F(DatabaseSwitchTest, CreateReplacesAnExistingFile)
{
    const QString old = recipeDatabase(QStringLiteral("Old.mdb"), 5);
    // The dialog has asked about the file it returns.
    m_prompter.files = {old};
    // No confirmation is queued, as no second question is expected for a name that comes back from
    // the dialog unchanged.
    EXPECT_EQ(createNewDatabase(m_current, m_prompter, counter()), DbOutcome::Done);
    EXPECT_EQ(recipeCount(old), 0);

    // A file that only the forced extension lands on is asked about here.
    recipeDatabase(QStringLiteral("Kept.mdb"), 2);
    // The dialog returns Kept.txt, which does not exist, so it had nothing to ask about; forcing
    // the extension turns it into Kept.mdb, which holds 2 recipes.
    m_prompter.files = {path(QStringLiteral("Kept.txt"))};
    m_prompter.confirms = {false};
    EXPECT_EQ(createNewDatabase(m_current, m_prompter, counter()), DbOutcome::Unchanged);
    EXPECT_EQ(recipeCount(path(QStringLiteral("Kept.mdb"))), 2);
    EXPECT_EQ(m_prompter.shown.back().kind, QStringLiteral("confirm"));
    EXPECT_EQ(m_prompter.shown.back().text,
              QStringLiteral("Kept.mdb already exists.\nDo you want to replace it?"));

    // Same choice, now confirmed: the 2 recipes are gone, and the file written is Kept.mdb, never
    // the typed Kept.txt.
    m_prompter.files = {path(QStringLiteral("Kept.txt"))};
    m_prompter.confirms = {true};
    EXPECT_EQ(createNewDatabase(m_current, m_prompter, counter()), DbOutcome::Done);
    EXPECT_EQ(recipeCount(path(QStringLiteral("Kept.mdb"))), 0);
    EXPECT_EQ(m_current.path(), path(QStringLiteral("Kept.mdb")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Kept.txt"))));
    EXPECT_TRUE(hiddenEntries().isEmpty());
}

// Two things depend on the kind: the first column of the recipe table, and whether the category
// and style tables are added. Palm shares REC_ID with standalone but has the lookup tables in
// common with Pocket PC.
TEST_F(DatabaseSwitchTest, CreateMyRecipesLayoutAndLookupTablesByHandheldKind)
{
    struct Case
    {
        HandheldKind kind;
        const char* firstColumn;
        bool lookupTables;
    };
    const Case cases[] = {
        {HandheldKind::Standalone, "REC_ID", false},
        {HandheldKind::Palm, "REC_ID", true},
        {HandheldKind::PocketPC, "RecipeID", true},
    };
    // The list files of the install folder fill the handheld's tables; a name
    // given twice is taken once.
    const auto writeList = [this](const QString& name, const QByteArray& text) {
        // ASSERT_TRUE returns only from this lambda and does not stop the test. The QFile is
        // closed, and its text written out, when the lambda ends.
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    writeList(QStringLiteral("category.txt"), "Appetizers,1\r\nSoups,2\r\nImported,79\r\n");
    // "italian,6" repeats "Italian,5" in other letter case, so the first entry wins, and Thai
    // after it is still taken: three rows from four lines.
    writeList(QStringLiteral("style.txt"), "Italian,5\r\nNONE,30\r\nitalian,6\r\nThai,7\r\n");
    // Ordering by rowid gives the rows in the order of insertion, and joining the two columns
    // makes each row look like its line in the list file.
    const auto rows = [](Connection& db, const QString& table) {
        QStringList out;
        Query query(
            db, QStringLiteral("SELECT item || ',' || itemid FROM %1 ORDER BY rowid").arg(table));
        while (query.next())
            out << query.value(0).toString();
        return out;
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // Has to be set before the creation, which picks the layout by it.
        m_app.handheldKind = c.kind;
        // Each kind gets a folder of its own. In the install folder the name would be refused as a
        // program file, and in a shared one the second case would meet the file of the first.
        const QString folder = path(QStringLiteral("kind%1").arg(n++));
        QDir().mkpath(folder);
        m_prompter.files = {folder + QStringLiteral("/myrecipes.mdb")};
        ASSERT_EQ(createNewDatabase(m_current, m_prompter, counter()), DbOutcome::Done);
        EXPECT_TRUE(m_current.InMyRecipes());
        EXPECT_FALSE(m_current.openedWithPassword());

        // Opens without a password, which fits the check above and differs from Family.mdb in the
        // earlier test, where the same call throws.
        Connection made = Connection::open(folder + QStringLiteral("/myrecipes.mdb"));
        EXPECT_EQ(store::Catalog(made).tableDef(kRecipeTable).columns.front().name,
                  QString::fromLatin1(c.firstColumn));
        for (const QString& name : {QStringLiteral("category"), QStringLiteral("style")}) {
            // Checked for both outcomes: standalone must not have the tables, and the loop then
            // skips their layout.
            EXPECT_EQ(store::Catalog(made).hasTable(name), c.lookupTables);
            if (!c.lookupTables)
                continue;
            const TableDef read = store::Catalog(made).tableDef(name);
            const TableDef expected = lookupTableDef(name);
            ASSERT_EQ(read.columns.size(), 2u);
            EXPECT_EQ(read.columns[0], expected.columns[0]);
            EXPECT_EQ(read.columns[1], expected.columns[1]);
            ASSERT_EQ(read.indexes.size(), 1u);
            EXPECT_EQ(read.indexes[0], expected.indexes[0]);
        }
        if (c.lookupTables) {
            EXPECT_EQ(rows(made, QStringLiteral("category")),
                      (QStringList{"Appetizers,1", "Soups,2", "Imported,79"}));
            EXPECT_EQ(rows(made, QStringLiteral("style")),
                      (QStringList{"Italian,5", "NONE,30", "Thai,7"}));
        }
    }
    // The lookup tables: `item` text 60, `itemid` 16-bit, primary key on `item`.
    const TableDef layout = lookupTableDef(QStringLiteral("style"));
    // The loop compares the tables made with lookupTableDef(), so it would accept a changed
    // definition; these lines pin the definition itself.
    EXPECT_EQ(layout.columns[0], (ColumnDef{"item", ColumnType::Text, 60, false}));
    EXPECT_EQ(layout.columns[1], (ColumnDef{"itemid", ColumnType::Int16, 0, false}));
    EXPECT_EQ(layout.indexes[0], (IndexDef{"idxitem", {"item"}, true, true, true}));
}

// A folder that does not exist is reported and not created, and the current database stays open
// without a rebuild.
TEST_F(DatabaseSwitchTest, CreateInAFolderThatCannotTakeItTellsAndGoesOn)
{
    const QString current = recipeDatabase(QStringLiteral("Current.mdb"));
    ASSERT_EQ(openRecipeDatabase(m_current, current, m_prompter), DbOutcome::Done);
    // An ordinary file whose name is then used as a folder in the path, so part of the path exists
    // but cannot hold a database.
    QFile plain(path(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    struct Case
    {
        QString answer;
        const char* says;
    };
    const Case cases[] = {
        {path(QStringLiteral("no/such/folder/New.mdb")), "does not exist"},
        {path(QStringLiteral("plain/New.mdb")), "does not exist"}, // a file, not a folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        m_prompter.shown.clear();
        m_prompter.files = {c.answer};
        EXPECT_EQ(createNewDatabase(m_current, m_prompter, counter()), DbOutcome::Unchanged);
        // Entry 0 is the dialog and entry 1 the message; the size is asserted first because the
        // next line reads entry 1.
        ASSERT_EQ(m_prompter.shown.size(), 2u);
        EXPECT_TRUE(m_prompter.shown[1].text.contains(QString::fromLatin1(c.says)))
            << m_prompter.shown[1].text.toStdString();
        EXPECT_FALSE(QFile::exists(c.answer));
    }
    EXPECT_EQ(m_rebuilds, 0);
    expectCurrent(current, false, "Saporia Zestra Companion (Current.mdb)");
}

// The refusal has to be told, and the folder must be as empty afterwards as before, hidden files
// included.
TEST_F(DatabaseSwitchTest, CreateInAReadOnlyFolderTellsAndLeavesNothing)
{
    // File permissions do not bind the superuser: it gets a read-only disk instead.
    SmallDisk disk("64k");
    QString folder = path(QStringLiteral("locked"));
    if (geteuid() == 0) {
        // Without a mounted disk that can be made read-only, the superuser could write anywhere
        // and the test would prove nothing, so it is skipped.
        if (!disk.mounted() || !disk.setReadOnly(true))
            GTEST_SKIP() << "no read-only file system could be mounted";
        folder = disk.dir();
    } else {
        QDir().mkpath(folder);
        // Read and execute let the owner list and enter the folder, while the missing write
        // permission keeps new files out.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    }
    m_prompter.files = {folder + QStringLiteral("/New.mdb")};
    EXPECT_EQ(createNewDatabase(m_current, m_prompter, counter()), DbOutcome::Unchanged);
    EXPECT_TRUE(m_prompter.shown.back().text.contains(QStringLiteral("cannot be written")))
        << m_prompter.shown.back().text.toStdString();
    // Hidden entries are listed too, so a helper file begun under a hidden name would also be
    // found.
    EXPECT_TRUE(
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    // Gives the write permission back, so that the folder can be altered again when the temporary
    // folder is cleared.
    if (geteuid() != 0)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Only the file name is judged here: the paths do not exist, nothing is opened and the current
// database does not change.
TEST_F(DatabaseSwitchTest, SetDefaultStoresThePathAsReturned)
{
    core::Settings settings;
    const QString current = recipeDatabase(QStringLiteral("Current.mdb"));
    ASSERT_EQ(openRecipeDatabase(m_current, current, m_prompter), DbOutcome::Done);
    struct Case
    {
        std::optional<QString> answer;
        bool stored;
    };
    // The names of program files are turned down in any letter case and without a message.
    // "Party.txt" is stored as it is, with no forced extension, and Recipes.mdb is accepted here
    // although creating it is refused.
    const Case cases[] = {
        {std::nullopt, false},
        {QString(), false},
        {QStringLiteral("/somewhere/Pictures.MDB"), false},
        {QStringLiteral("/somewhere/NUTRITION.MDB"), false},
        {QStringLiteral("/somewhere/myrecipes.mdb"), false},
        {QStringLiteral("/somewhere/Conversion.mdb"), false},
        {QStringLiteral("/somewhere/Party.txt"), true},
        {QStringLiteral("/somewhere/Recipes.mdb"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or(QStringLiteral("(cancel)")).toStdString());
        // A known value put back for every case: it shows that a refusal stored nothing, and it
        // removes what the case before may have stored.
        settings.setValue(core::keys::DefaultDatabase, QStringLiteral("before"));
        m_prompter.shown.clear();
        m_prompter.files = {c.answer};
        EXPECT_EQ(setDefaultDatabase(m_current, m_prompter, settings),
                  c.stored ? DbOutcome::Done : DbOutcome::Unchanged);
        // The answer is dereferenced only where something was stored, and those cases always have
        // one.
        EXPECT_EQ(settings.value(core::keys::DefaultDatabase),
                  c.stored ? *c.answer : QStringLiteral("before"));
        ASSERT_EQ(m_prompter.shown.size(), 1u); // the dialog, no message
        EXPECT_EQ(m_prompter.shown[0].title, QStringLiteral("Choose Default Recipe Database"));
        EXPECT_EQ(m_prompter.shown[0].text, path(QStringLiteral("Recipes.mdb")) + '|' + kFilter);
        EXPECT_EQ(m_current.path(), current);
    }
}

// The result is a path or, for no usable choice, an empty string. No database is open in this test
// and the paths do not exist, so choosing does not depend on either.
TEST_F(DatabaseSwitchTest, ChooseTargetDatabase)
{
    struct Case
    {
        std::optional<QString> answer;
        const char* target;
    };
    // The extension is forced before the name is checked: "MyRecipes.txt" becomes MyRecipes.mdb
    // and is refused, while "Party" without an extension becomes "/x/Party.mdb".
    const Case cases[] = {
        {std::nullopt, ""},
        {QString(), ""},
        {QStringLiteral("/x/Party.txt"), "/x/Party.mdb"},
        {QStringLiteral("/x/Party"), "/x/Party.mdb"},
        {QStringLiteral("/x/MYRECIPES.mdb"), ""},
        {QStringLiteral("/x/MyRecipes.txt"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or(QStringLiteral("(cancel)")).toStdString());
        m_prompter.files = {c.answer};
        // Both cancel and a refused name come back as the empty string, so a caller cannot tell
        // them apart by the result.
        EXPECT_EQ(chooseTargetDatabase(m_current, m_prompter), QString::fromLatin1(c.target));
        EXPECT_EQ(m_prompter.shown.back().title,
                  QStringLiteral("Please select Recipe Database to use"));
    }
}

// The target choice proposes what the last file dialog returned, together with that dialog's
// filter.
TEST_F(DatabaseSwitchTest, TheFileDialogKeepsNameAndFilterForTheTargetChoice)
{
    const QString party = recipeDatabase(QStringLiteral("Party.mdb"));
    // Never used: the install folder, no filter.
    EXPECT_EQ(chooseTargetDatabase(m_current, m_prompter), QString());
    // Nothing was queued, which acts like a cancelled dialog. The text is the install folder
    // followed by an empty name and an empty filter.
    EXPECT_EQ(m_prompter.shown.back().text, dir() + QStringLiteral("/|"));

    m_prompter.files = {party};
    // Goes through the dialog on purpose: it is the dialog's answer and filter that the next
    // choice is expected to show again.
    ASSERT_EQ(openChosenDatabase(m_current, m_prompter, counter()), DbOutcome::Done);
    EXPECT_EQ(chooseTargetDatabase(m_current, m_prompter), QString());
    EXPECT_EQ(m_prompter.shown.back().text, party + '|' + kFilter);
}

// The copy batch's refusals reach the user with the copy's own messages.
TEST_F(DatabaseSwitchTest, CopyRefusalsAreToldWithTheirMessages)
{
    struct Case
    {
        store::CopyRefusal refusal;
        QString text;
        QString title;
        core::Icon icon;
    };
    // A copy onto the same database is told plainly, without title or icon, whereas a file without
    // recipes gets the same message box as a failed open.
    const Case cases[] = {
        {store::CopyRefusal::SameDatabase, store::copytext::kSameDatabase, {}, core::Icon::None},
        {store::CopyRefusal::NotRecipeDatabase, kInvalid, QStringLiteral("Invalid Database"),
         core::Icon::Critical},
    };
    for (const Case& c : cases) {
        m_prompter.shown.clear();
        tellCopyRefusal(m_prompter, c.refusal);
        ASSERT_EQ(m_prompter.shown.size(), 1u);
        EXPECT_EQ(m_prompter.shown[0].text, c.text);
        EXPECT_EQ(m_prompter.shown[0].title, c.title);
        EXPECT_EQ(m_prompter.shown[0].icon, c.icon);
    }
    m_prompter.shown.clear();
    // None shows nothing, so the result of a copy that was not refused can be passed on without a
    // test.
    tellCopyRefusal(m_prompter, store::CopyRefusal::None);
    EXPECT_TRUE(m_prompter.shown.empty());
}

} // namespace
