/*
 * Runs the browser's batch commands over recipes whose DL mark is "+": deleting, re-categorising,
 * re-styling and moving. Each test works on a database file in a temporary folder, queues the
 * user's answers in m_prompter before the command that asks, and then compares the rows, the
 * listing and the recorded questions. openDatabase() has to come before add() or db(), because it
 * creates the connection and the browser. Reclassifying takes two calls: a confirmed set command
 * leaves the choice pending, and a later pick from the matching list writes it.
 */
#include "BrowserFixture.h"
#include "browser/Messages.h"
#include "store/SearchIndex.h"
#include "support/SmallDisk.h"
#include "support/WordIndexCheck.h"

namespace {

// The tail shared by the delete, category and style questions. The tests compare whole texts, so
// its line breaks and the space after the first one count.
const QString kNote =
    QStringLiteral("\r\n Note this applies to all such recipes and not just the currently visible "
                   "ones.\n\nAre you sure?");

// Adds access to the picture database, which sits beside the recipe database in its own file and
// is reached through connections separate from db().
class BatchTest : public BrowserTest
{
protected:
    // pictures.mdb in the install folder with one row per key.
    void addPictures(const QStringList& keys)
    {
        // No password is passed here, unlike for the recipe database that openDatabase() creates.
        const QString file = path(QStringLiteral("pictures.mdb"));
        store::createDatabaseFile(file);
        store::Connection pictures = store::Connection::open(file);
        if (!store::Catalog(pictures).hasTable(store::kPhotosTable))
            store::Catalog(pictures).createTable(store::photosTableDef());
        // Keys are inserted as given, without a check for duplicates: passing "6" twice makes two
        // rows, which the delete test relies on.
        for (const QString& key : keys)
            pictures.execute(
                QStringLiteral("INSERT INTO Photos (recipeid, suffix) VALUES (?, 'jpg')"), {key});
    }

    // Opens the file anew at each call, so it sees what the browser's own connection has written.
    // A key held by two pictures appears twice in the result.
    QStringList pictureKeys()
    {
        store::Connection pictures = store::Connection::open(path(QStringLiteral("pictures.mdb")));
        QStringList keys;
        store::Query query(pictures,
                           QStringLiteral("SELECT recipeid FROM Photos ORDER BY recipeid"));
        while (query.next())
            keys << query.value(0).toString();
        return keys;
    }

    // Reads the table itself, so it also returns recipes that the listing leaves out, such as
    // ignored ones or those of another category.
    QList<qint64> allIds()
    {
        QList<qint64> ids;
        store::Query query(db(), QStringLiteral("SELECT RecipeID FROM CRecipe ORDER BY RecipeID"));
        while (query.next())
            ids << query.value(0).toLongLong();
        return ids;
    }

    // Returns a copy, which stays usable after m_prompter.shown is cleared. At least one prompt
    // must have been recorded, since back() needs an element.
    ScriptedPrompter::Shown lastQuestion() const { return m_prompter.shown.back(); }
};

// The mark alone decides what goes: recipes 1, 2, 3, 4 and 6 carry it and are deleted even where
// the category or the Ignore value differs, and 5 stays.
TEST_F(BatchTest, DeleteSelectedDeletesEveryMarkedRecipeAndItsPicture)
{
    openDatabase();
    add(1, QStringLiteral("Listed"), {{"DL", "+"}});
    add(2, QStringLiteral("Other category"), {{"DL", "+"}, {"Category", "25"}});
    add(3, QStringLiteral("Ignored"), {{"DL", "+"}, {"Ignore", "1"}});
    add(4, QStringLiteral("Imported"), {{"DL", "+"}, {"Ignore", "2"}});
    add(5, QStringLiteral("Unmarked"));
    add(6, QStringLiteral("Two pictures"), {{"DL", "+"}});
    // Recipes 1 and 3 have one picture each and lose it. Recipes 2 and 4 have none, so the
    // deletion also meets a missing picture. "5" belongs to the recipe that stays.
    addPictures({"1", "3", "5", "6", "6", "Party1"});
    // Narrows the listing to code 21, which leaves recipe 2 (code 25) out of view while it is
    // still marked.
    m_browser->pickCategory(QStringLiteral("Appetizers"), 0);

    // The declined run comes first, since it must leave all six recipes and their marks for the
    // confirmed run below.
    m_prompter.confirms = {false};
    m_browser->deleteSelected();
    EXPECT_EQ(lastQuestion().kind, QStringLiteral("confirm"));
    EXPECT_EQ(lastQuestion().text,
              QStringLiteral("This option will delete all recipes with a  +  next to them.") +
                  kNote);
    EXPECT_EQ(lastQuestion().title, QStringLiteral("Delete all Selected Recipes"));
    EXPECT_EQ(allIds(), (QList<qint64>{1, 2, 3, 4, 5, 6}));

    m_prompter.confirms = {true};
    m_browser->deleteSelected();
    EXPECT_EQ(allIds(), (QList<qint64>{5}));
    // A key held by two pictures is left alone, as are other databases' pictures.
    EXPECT_EQ(pictureKeys(), (QStringList{"5", "6", "6", "Party1"}));
    EXPECT_EQ(listed(), (QList<qint64>{5}));

    // Nothing marked: no message after the confirmation.
    m_prompter.confirms = {true};
    // Without this the earlier questions would be counted too; the single entry expected is the
    // new confirmation itself.
    m_prompter.shown.clear();
    m_browser->deleteSelected();
    EXPECT_EQ(m_prompter.shown.size(), 1u);
}

// In Party.mdb the picture of recipe 1 has the key "Party1", so the bare "1" survives. In
// Recipes.mdb, as the test above shows, the bare number is the key.
TEST_F(BatchTest, PicturesAreKeyedByTheDatabaseName)
{
    openDatabase(QStringLiteral("Party.mdb"));
    add(1, QStringLiteral("Dip"), {{"DL", "+"}});
    addPictures({"1", "Party1"});
    m_prompter.confirms = {true};
    m_browser->deleteSelected();
    EXPECT_EQ(pictureKeys(), QStringList{"1"});
}

// Whether a marked recipe goes at once depends on the handheld kind and on REC_STATUS. With the
// Palm layout, status 0 keeps the row waiting and status 8 lets it be removed directly.
TEST_F(BatchTest, MyRecipesDeletionByHandheld)
{
    struct Case
    {
        const char* name;
        core::HandheldKind kind;
        // Recipe numbers still in the table after the deletion, including one that only waits for
        // its removal.
        QList<qint64> remaining;
    };
    const Case cases[] = {
        {"Palm: a recipe in step with the handheld waits for the HotSync",
         core::HandheldKind::Palm,
         {1}},
        {"standalone: the same layout, the same rule", core::HandheldKind::Standalone, {1}},
        {"Pocket PC: deleted at once", core::HandheldKind::PocketPC, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one file name, so the folder is emptied to let openDatabase() build the
        // layout of c.kind from nothing.
        QDir(dir()).removeRecursively();
        QDir().mkpath(dir());
        openDatabase(QStringLiteral("MyRecipes.mdb"), c.kind);
        // REC_STATUS is written and read only for the layout that Palm and standalone share.
        const bool palmLayout = c.kind != core::HandheldKind::PocketPC;
        add(1, QStringLiteral("In step"), {{"DL", "+"}});
        add(2, QStringLiteral("New here"), {{"DL", "+"}});
        if (palmLayout) {
            // The statuses are set by hand after the inserts and before the deletion, because they
            // are what makes the two marked recipes differ.
            db().execute(QStringLiteral("UPDATE CRecipe SET REC_STATUS = 0 WHERE RecipeID = 1"));
            db().execute(QStringLiteral("UPDATE CRecipe SET REC_STATUS = 8 WHERE RecipeID = 2"));
        }
        // The indexes have to exist before the deletion. Built afterwards, they would match the
        // table anyway and say nothing about how the deletion maintains them.
        for (const auto f : {store::SearchField::Title, store::SearchField::Ingredients,
                             store::SearchField::Directions})
            ASSERT_TRUE(store::ensureSearchIndex(db(), f));
        m_prompter.confirms = {true};
        m_browser->deleteSelected();
        EXPECT_EQ(allIds(), c.remaining);
        if (palmLayout) {
            // The waiting recipe keeps its row but is changed in two places: the status goes from
            // 0 to 2 and the title gets "**" in front.
            EXPECT_EQ(field(1, "REC_STATUS").toInt(), 2);
            EXPECT_EQ(field(1, "Title").toString(), QStringLiteral("**In step"));
        }
        expectWordIndexesInStep(path(QStringLiteral("MyRecipes.mdb")), QLatin1String(kPassword));
    }
}

// A large batch writes the index entries of the recipes it deleted as it goes;
// the indexes end up holding exactly the recipes left.
TEST_F(BatchTest, DeletingManyRecipesKeepsTheWordIndexesInStep)
{
    openDatabase();
    {
        // One transaction around the inserts avoids a separate commit for each of the 5000
        // recipes. The block ends it before the indexes are built.
        store::Transaction transaction(db());
        // Numbers divisible by 5 get a blank mark, so 4000 recipes are marked and 1000 are not.
        // The number in title, ingredients and directions gives the recipes differing words beside
        // the shared ones.
        for (int id = 1; id <= 5000; ++id)
            add(id, QStringLiteral("Recipe %1").arg(id),
                {{"DL", id % 5 == 0 ? " " : "+"},
                 {"Ingredients", QStringLiteral("%1~c Flour~").arg(id)},
                 {"Directions", QStringLiteral("!!Bake %1 minutes.").arg(id)}});
        transaction.commit();
    }
    for (const auto f : {store::SearchField::Title, store::SearchField::Ingredients,
                         store::SearchField::Directions})
        ASSERT_TRUE(store::ensureSearchIndex(db(), f));
    m_prompter.confirms = {true};
    m_browser->deleteSelected();
    EXPECT_EQ(allIds().size(), 1000);
    expectWordIndexesInStep(path(QStringLiteral("Recipes.mdb")), QLatin1String(kPassword));
}

// deleteRecipe() handles one recipe by its row key, needs no mark, and returns false when the
// question is declined.
TEST_F(BatchTest, PopUpDeleteAsksFirst)
{
    openDatabase(QStringLiteral("MyRecipes.mdb"), core::HandheldKind::PocketPC);
    add(1, QStringLiteral("Keep"));
    add(2, QStringLiteral("Go"));
    m_browser->ShowRecipes();
    // The listing must have been filled by ShowRecipes() for row 0 to exist. "Go" sorts before
    // "Keep", so the first row is recipe 2, not recipe 1.
    const qint64 row = *m_browser->model()->rowKey(0); // "Go"

    m_prompter.confirms = {false};
    EXPECT_FALSE(m_browser->deleteRecipe(row));
    EXPECT_EQ(lastQuestion().text,
              QStringLiteral("Please confirm you wish to delete this recipe. "
                             "The recipe will be deleted at the next HotSync."));
    EXPECT_EQ(allIds(), (QList<qint64>{1, 2}));

    // The same key serves again, as the declined call changed nothing. After the confirmed one the
    // listing has dropped the recipe without another ShowRecipes().
    m_prompter.confirms = {true};
    EXPECT_TRUE(m_browser->deleteRecipe(row));
    EXPECT_EQ(allIds(), (QList<qint64>{1}));
    EXPECT_EQ(listed(), (QList<qint64>{1}));
}

// Each case plays a sequence of user actions and then reads the codes. A category and a style can
// be pending side by side, and a pick settles only its own kind.
TEST_F(BatchTest, PendingReclassificationIsCompletedByTheNextPick)
{
    enum Step
    {
        SetCategory,
        SetStyle,
        Decline,
        PickCategory,
        PickStyle,
        Reset
    };
    struct Case
    {
        const char* name;
        std::vector<std::pair<Step, int>> steps; // pick steps carry the list index
        const char* category1;                   // recipe 1 (marked) afterwards
        const char* style1;
        const char* category3; // recipe 3 (not marked) afterwards
    };
    // Indexes count from 0 in the fixture's lists: category 2 is Desserts with code 25, category 3
    // is Imported with 70, and style 1 is Italian with 25. Index 0 is the first entry, which uses
    // up the pending choice without writing, and -1 stands for typed text.
    const Case cases[] = {
        {"category written at the pick", {{SetCategory, 0}, {PickCategory, 2}}, "25", "50", "21"},
        {"first entry writes nothing", {{SetCategory, 0}, {PickCategory, 0}}, "21", "50", "21"},
        {"typed text writes nothing", {{SetCategory, 0}, {PickCategory, -1}}, "21", "50", "21"},
        {"the pick completes once only",
         {{SetCategory, 0}, {PickCategory, 0}, {PickCategory, 2}},
         "21",
         "50",
         "21"},
        {"reset drops it", {{SetCategory, 0}, {Reset, 0}, {PickCategory, 2}}, "21", "50", "21"},
        {"declined: nothing pending", {{Decline, 0}, {PickCategory, 2}}, "21", "50", "21"},
        {"a style pick leaves a category pending",
         {{SetCategory, 0}, {PickStyle, 1}, {PickCategory, 1}},
         "22",
         "50",
         "21"},
        {"style written at the style pick", {{SetStyle, 0}, {PickStyle, 1}}, "21", "25", "21"},
        {"both pending",
         {{SetCategory, 0}, {SetStyle, 0}, {PickStyle, 2}, {PickCategory, 3}},
         "70",
         "50",
         "21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder and a new browser from openDatabase() keep rows and pending choices of
        // one case out of the next.
        QDir(dir()).removeRecursively();
        QDir().mkpath(dir());
        openDatabase();
        add(1, QStringLiteral("Marked"), {{"DL", "+"}, {"Style", "50"}});
        // Marked but ignored: it has to end with the same category as recipe 1.
        add(2, QStringLiteral("Marked ignored"), {{"DL", "+"}, {"Ignore", "1"}});
        add(3, QStringLiteral("Unmarked"));
        const auto& categories = m_lists.mainWindowList(classify::ListKind::Category);
        const auto& styles = m_lists.mainWindowList(classify::ListKind::Style);
        for (const auto& [step, index] : c.steps) {
            switch (step) {
            case SetCategory:
                m_prompter.confirms = {true};
                m_browser->setCategoryForSelected();
                break;
            case SetStyle:
                m_prompter.confirms = {true};
                m_browser->setStyleForSelected();
                break;
            case Decline:
                m_prompter.confirms = {false};
                m_browser->setCategoryForSelected();
                break;
            case PickCategory:
                // Typed text has no list entry, so a negative index must not be used to look up a
                // name.
                m_browser->pickCategory(
                    index < 0 ? QStringLiteral("typed") : categories[index].name, index);
                break;
            case PickStyle:
                m_browser->pickStyle(index < 0 ? QStringLiteral("typed") : styles[index].name,
                                     index);
                break;
            case Reset:
                m_browser->reset();
                break;
            }
        }
        EXPECT_EQ(field(1, "Category").toString(), QString::fromLatin1(c.category1));
        EXPECT_EQ(field(2, "Category").toString(), QString::fromLatin1(c.category1));
        EXPECT_EQ(field(1, "Style").toString(), QString::fromLatin1(c.style1));
        EXPECT_EQ(field(3, "Category").toString(), QString::fromLatin1(c.category3));
        // Checked only for sequences that end in a category pick, after which nothing may be left
        // pending, whether or not the pick wrote a code.
        EXPECT_FALSE(m_browser->categoryPending() && c.steps.back().first == PickCategory);
    }
}

TEST_F(BatchTest, ReclassificationConfirmationsAndTheListingAfterwards)
{
    openDatabase();
    add(1, QStringLiteral("Marked"), {{"DL", "+"}});
    m_prompter.confirms = {true};
    m_browser->setCategoryForSelected();
    EXPECT_EQ(lastQuestion().text,
              QStringLiteral("This option will set the category of all recipes with a  +  next to "
                             "them to your chosen category,\nselected from category drop down box "
                             "on the left.") +
                  kNote);
    EXPECT_EQ(lastQuestion().title, QStringLiteral("Re-Categorize all Selected Recipes"));
    EXPECT_TRUE(m_browser->categoryPending());
    // Writes code 22 and also selects that category, so the recipe, which started in 21, appears
    // in the listing that follows.
    m_browser->pickCategory(QStringLiteral("Soups"), 1);
    EXPECT_FALSE(m_browser->categoryPending());
    EXPECT_EQ(listed(), QList<qint64>{1}); // the re-categorised recipe shows in its new category

    m_prompter.confirms = {true};
    m_browser->setStyleForSelected();
    EXPECT_EQ(lastQuestion().text,
              QStringLiteral("This option will set the style of all recipes with a  +  next to "
                             "them to your chosen style,\nselected from style drop down box on "
                             "the left.") +
                  kNote);
    EXPECT_EQ(lastQuestion().title, QStringLiteral("Re-Style-ize all Selected Recipes"));

    // Nothing marked: nothing pending.
    db().execute(QStringLiteral("UPDATE CRecipe SET DL = ' '"));
    // The pick above has already cleared the pending category, so a true value after this call
    // could only come from the call itself.
    m_prompter.confirms = {true};
    m_browser->setCategoryForSelected();
    EXPECT_FALSE(m_browser->categoryPending());
}

// A recipe that cannot be written is skipped; the others of the batch are set,
// for the category and for the style alike.
TEST_F(BatchTest, ReclassificationSkipsARecipeThatCannotBeWritten)
{
    for (const char* column : {"Category", "Style"}) {
        SCOPED_TRACE(column);
        QDir(dir()).removeRecursively();
        QDir().mkpath(dir());
        openDatabase();
        for (int id = 1; id <= 4; ++id)
            add(id, QStringLiteral("Recipe %1").arg(id), {{"DL", "+"}});
        // Refuses just the update of this column in recipe 2. ABORT undoes the whole statement it
        // hits, so one UPDATE over all four recipes would change none; the others can only be set
        // if they are written separately.
        db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF %1 ON CRecipe "
                                    "WHEN old.RecipeID = 2 BEGIN SELECT RAISE(ABORT, "
                                    "'locked'); END")
                         .arg(QString::fromLatin1(column)));
        const QString before = field(2, column).toString();
        m_prompter.confirms = {true};
        const bool category = QLatin1String(column) == QLatin1String("Category");
        if (category) {
            m_browser->setCategoryForSelected();
            m_browser->pickCategory(QStringLiteral("Soups"), 1);
        } else {
            m_browser->setStyleForSelected();
            m_browser->pickStyle(m_lists.mainWindowList(classify::ListKind::Style)[1].name, 1);
        }
        // In the fixture's lists the code is the item number plus 20: Soups 2 gives "22", Italian
        // 5 gives "25".
        const QString code =
            category ? QStringLiteral("22")
                     : classify::codeFor(
                           m_lists.mainWindowList(classify::ListKind::Style)[1].itemNumber);
        for (int id : {1, 3, 4})
            EXPECT_EQ(field(id, column).toString(), code) << id;
        EXPECT_EQ(field(2, column).toString(), before);
        // A refused recipe does not keep the choice open for a later pick.
        EXPECT_FALSE(m_browser->categoryPending());
    }
}

// The stored category may be longer than a code. The pick replaces all of "21AP12" with "22", not
// just its first two characters, and leaves REC_STATUS at 0.
TEST_F(BatchTest, PalmMyRecipesGetsTheBareCode)
{
    openDatabase(QStringLiteral("MyRecipes.mdb"), core::HandheldKind::Palm);
    add(12, QStringLiteral("Apple pie"), {{"DL", "+"}, {"Category", "21AP12"}});
    db().execute(QStringLiteral("UPDATE CRecipe SET REC_STATUS = 0"));
    m_prompter.confirms = {true};
    m_browser->setCategoryForSelected();
    m_browser->pickCategory(QStringLiteral("Soups"), 1);
    EXPECT_EQ(field(12, "Category").toString(), QStringLiteral("22"));
    EXPECT_EQ(field(12, "REC_STATUS").toInt(), 0);
}

// Running out of space must undo the move on both sides: the source keeps its three recipes and
// the target gains none.
TEST_F(BatchTest, AMoveOntoAFullDiskIsToldAndLosesNothing)
{
    SmallDisk disk("1m");
    if (!disk.mounted())
        GTEST_SKIP() << "needs root to mount a small file system";
    openDatabase();
    for (qint64 id = 1; id <= 3; ++id)
        add(id, QStringLiteral("Recipe %1").arg(id), {{QStringLiteral("DL"), QStringLiteral("+")}});
    const QString target = disk.path(QStringLiteral("Usb.mdb"));
    // The target and its table are made while there is still room, so the failure falls on writing
    // the recipes and not on creating the file.
    store::CreateDatabaseFile(target, QLatin1String(kPassword));
    store::CreateRecipeTable(target, core::HandheldKind::Standalone, QLatin1String(kPassword));
    // Taken before fill(), so that the comparison after unfill() shows any file the stopped move
    // left behind.
    const QStringList names = disk.names();
    disk.fill();

    m_prompter.confirms = {true};
    m_prompter.files = {target};
    QStringList lines;
    // Connected after openDatabase(), which creates m_browser, and before the move, whose status
    // line would otherwise be missed.
    QObject::connect(m_browser.get(), &browser::RecipeBrowser::statusLine,
                     [&](const QString& line) { lines << line; });
    m_browser->copySelected(true);

    EXPECT_TRUE(m_prompter.texts().last().contains(QStringLiteral("is full, so the change was not "
                                                                  "saved")))
        << m_prompter.texts().last().toStdString();
    EXPECT_EQ(m_prompter.shown.back().icon, core::Icon::Warning);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("stopped"))) << lines[0].toStdString();
    EXPECT_EQ(allIds(), (QList<qint64>{1, 2, 3}));
    disk.unfill();
    EXPECT_EQ(disk.names(), names);
    // Opened once there is room again; a count of 0 shows that not even a part of the batch stayed
    // in the target.
    store::Connection usb = store::Connection::open(target, QLatin1String(kPassword));
    EXPECT_EQ(usb.scalar(QStringLiteral("SELECT count(*) FROM CRecipe")).toInt(), 0);
}

} // namespace
