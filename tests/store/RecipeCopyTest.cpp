/*
 * Runs CopyBatch on database files built in a temporary directory and checks what the source, the
 * target and the pictures database hold afterwards. A test creates its files with makeDatabase,
 * sends recipes through run, which takes one batch from open to finish, and reads the files back
 * as strings with column. Notices raised on the way collect in m_told, which the runs of one test
 * share. File names matter as much as the handheld kind: a database called MyRecipes.mdb follows
 * numbering, category, status and picture rules that the other names do not.
 */
#include "store/RecipeCopy.h"

#include "core/ErrorReport.h"
#include "store/Catalog.h"
#include "store/Connection.h"
#include "store/RecipeDatabase.h"
#include "store/SearchIndex.h"
#include "support/RecipeRows.h"
#include "support/TempDir.h"
#include "support/WordIndexCheck.h"

using namespace store;

namespace {

const QString kPassword = QStringLiteral("quince");

// One row for makeDatabase to insert. The category stands before the mark, so a test that wants an
// unmarked recipe has to spell out the category as well.
struct Recipe
{
    qint64 id;
    QString title;
    // A bare two-digit code. In a Palm MyRecipes the stored value is longer: code, first two
    // letters of the title in capitals, then the recipe number, as in "23LI1000000" for Listed.
    QString category = QStringLiteral("27");
    // "+" puts the recipe among the rows that run copies by default; " " leaves it out.
    QString mark = QStringLiteral("+");
};

class RecipeCopyTest : public TempDirTest
{
protected:
    // A recipe database of the layout the name and handheld kind give, with recipes.
    QString makeDatabase(const QString& name, core::HandheldKind kind,
                         const QList<Recipe>& recipes = {})
    {
        const QString file = path(name);
        CreateDatabaseFile(file, kPassword);
        CreateRecipeTable(file, kind, kPassword);
        Connection db = Connection::open(file, kPassword);
        // The layout is read back from the table because the kind alone does not settle it:
        // Recipes.mdb made for a Palm still gets the general columns, and REC_ID comes first in a
        // Palm MyRecipes.
        const bool palm = store::Catalog(db).tableDef(kRecipeTable).columns.front().name ==
                          QLatin1String("REC_ID");
        for (const Recipe& r : recipes) {
            store::Row row{{QStringLiteral("RecipeID"), r.id},
                           {QStringLiteral("Category"), r.category},
                           {QStringLiteral("Title"), r.title},
                           {QStringLiteral("Servings"), 4},
                           {QStringLiteral("Oven"), 350},
                           {QStringLiteral("PrepTime"), QStringLiteral("1 hour")},
                           {QStringLiteral("Style"), QStringLiteral("31")},
                           {QStringLiteral("Ingredients"), QStringLiteral("20~c Flour~")},
                           {QStringLiteral("Directions"), QStringLiteral("!!Mix.")},
                           {QStringLiteral("DL"), r.mark},
                           {QStringLiteral("Fav"), QStringLiteral("1")},
                           {QStringLiteral("Ignore"), QStringLiteral("2")}};
            if (palm) {
                // Zero in both columns is the neutral start. Tests that need a recipe known to the
                // handheld, or one that is new on the desktop, update REC_ID or REC_STATUS
                // afterwards.
                row.set(QStringLiteral("REC_ID"), 0).set(QStringLiteral("REC_STATUS"), 0);
                // The fraction is deliberate input for copies out of MyRecipes, where 120.5
                // arrives in the general layout as 120.
                row.set(QStringLiteral("ENERG_KCAL"), 120.5);
            } else {
                // Names and values are paired by position, so both arrays and the loop bound of 8
                // have to change together.
                const char* nutrition[] = {"ENERG_KCAL", "PROTEIN",  "TOT_LIPID", "FA_SAT",
                                           "carbohydrt", "FIBER_TD", "SODIUM",    "CHOLESTRL"};
                const int values[] = {120, 5, 6, 1, 20, 2, 300, 10};
                for (int i = 0; i < 8; ++i)
                    row.set(QString::fromLatin1(nutrition[i]), values[i]);
            }
            insertRecipe(db, row);
        }
        return file;
    }

    // Builds a pictures database with an empty photo table. It has no password, unlike the recipe
    // databases, and its fixed name allows one per test directory. A test passes the path on in
    // CopyOptions::picturesPath.
    QString makePictures()
    {
        const QString file = path(QStringLiteral("pictures.mdb"));
        createDatabaseFile(file);
        Connection made = Connection::open(file);
        Catalog(made).createTable(photosTableDef());
        return file;
    }

    // What one run came to. After a refusal opened stays false and results is empty; otherwise
    // results holds one entry per row, in the order the rows were copied.
    struct Outcome
    {
        bool opened = false;
        CopyRefusal refusal = CopyRefusal::None;
        QList<CopyResult> results;
    };

    // Copies or moves the given rows, or the marked ones if none are given. Rows are table row ids
    // and not recipe numbers. A target that cannot be opened does not end in a refusal but in a
    // core::FatalError, which passes through to the test.
    Outcome run(const QString& source, const QString& target, bool move, CopyOptions options,
                QList<qint64> rows = {})
    {
        Connection db = Connection::open(source, kPassword);
        // An empty list stands for "the marked recipes", so a batch over no rows can be had only
        // from a source without marks. The list is complete before the batch starts, so a move
        // that deletes recipes does not disturb the loop below.
        if (rows.isEmpty())
            rows = markedRecipeRows(db);
        // The options were passed by value, so the caller's object keeps its own password and can
        // serve several runs.
        options.recipePassword = kPassword;
        Outcome outcome;
        CopyBatch batch(db, source, target, move, options,
                        [this](const CopyNotice& notice) { m_told << noticeText(notice); });
        // The target has to be accepted before a row is copied. A refused batch returns early,
        // without copy or finish.
        outcome.refusal = batch.open();
        outcome.opened = outcome.refusal == CopyRefusal::None;
        if (!outcome.opened)
            return outcome;
        for (const qint64 row : rows)
            outcome.results << batch.copy(row);
        batch.finish();
        return outcome;
    }

    // Returns the first column of the query as strings, in query order. The connection is its own,
    // opened after run has closed its connection, so it shows what reached the file. The queries
    // join columns with ||, and one NULL operand makes the whole value NULL, so a matching string
    // also proves that no joined column is NULL.
    static QStringList column(const QString& file, const QString& sql)
    {
        Connection db = Connection::open(file, kPassword);
        Query query(db, sql);
        QStringList values;
        while (query.next())
            values << query.value(0).toString();
        return values;
    }

    // Nothing empties this between runs; a test that checks it after a second run has to clear it
    // first.
    QStringList m_told; // the batches' notices, as the user reads them
};

// On a file system that tells letter case apart, PARTY.MDB does not exist, and a missing target
// would end in a FatalError. Getting SameDatabase there means the paths are compared, ignoring
// case, before the target is opened.
TEST_F(RecipeCopyTest, SameDatabaseInAnotherLetterCaseCopiesNothing)
{
    const QString source = makeDatabase(QStringLiteral("Party.mdb"), core::HandheldKind::Palm,
                                        {{1, QStringLiteral("Soup")}});
    const Outcome outcome = run(source, path(QStringLiteral("PARTY.MDB")), false, {});
    EXPECT_FALSE(outcome.opened);
    EXPECT_EQ(outcome.refusal, CopyRefusal::SameDatabase);
    EXPECT_TRUE(m_told.isEmpty());
    EXPECT_EQ(column(source, QStringLiteral("SELECT count(*) FROM CRecipe")), QStringList{"1"});
}

// Numbers in a general target go up from its highest, here from 1, in the row order of the source:
// 500, 20 and 7 become 1, 2 and 3. Sorting by title or by old number would give another sequence.
// Recipe 8 carries no mark and is not in the results.
TEST_F(RecipeCopyTest, NumbersMarksAndColumnsOnTheGeneralPath)
{
    const QString source =
        makeDatabase(QStringLiteral("Recipes.mdb"), core::HandheldKind::Palm,
                     {{500, QStringLiteral("Zebra cake")},
                      {20, QStringLiteral("Apple pie")},
                      {7, QStringLiteral("Borscht")},
                      {8, QStringLiteral("Unmarked"), QStringLiteral("27"), QStringLiteral(" ")}});
    const QString target = makeDatabase(QStringLiteral("Empty.mdb"), core::HandheldKind::Palm);
    const Outcome outcome = run(source, target, false, {});
    ASSERT_TRUE(outcome.opened);
    ASSERT_EQ(outcome.results.size(), 3);
    EXPECT_EQ(column(target, QStringLiteral(
                                 "SELECT RecipeID || ':' || Title FROM CRecipe ORDER BY RecipeID")),
              (QStringList{"1:Zebra cake", "2:Apple pie", "3:Borscht"}));
    // Content kept, marks reset.
    EXPECT_EQ(column(target, QStringLiteral(
                                 "SELECT Category || Style || Servings || Oven || PrepTime || "
                                 "Ingredients || Directions || '|' || DL || '|' || Fav || Ignore "
                                 "|| SODIUM FROM CRecipe WHERE RecipeID = 1")),
              QStringList{"273143501 hour20~c Flour~!!Mix.| | 0300"});
    // The source keeps its marks.
    EXPECT_EQ(column(source, QStringLiteral("SELECT count(*) FROM CRecipe WHERE DL = '+'")),
              QStringList{"3"});
}

// The apostrophe is dropped from the title looked for but not from the titles stored in the
// target. The accented pair shows that case folding goes beyond ASCII, which SQLite's NOCASE does
// not do.
TEST_F(RecipeCopyTest, DuplicatesByTitleWithoutApostrophes)
{
    const QString source = makeDatabase(QStringLiteral("A.mdb"), core::HandheldKind::Palm,
                                        {{1, QStringLiteral("Mom's Pie")},
                                         {2, QStringLiteral("CRÈME brûlée")},
                                         {3, QStringLiteral("Moms pie")}});
    const QString target =
        makeDatabase(QStringLiteral("B.mdb"), core::HandheldKind::Palm,
                     {{1, QStringLiteral("Mom's Pie")}, {2, QStringLiteral("Crème Brûlée")}});
    const Outcome off = run(source, target, false, {});
    ASSERT_EQ(off.results.size(), 3);
    // Mom's Pie looks for "Moms Pie", which the target lacks, and so does Moms pie;
    // the crème brûlée is there in another letter case.
    EXPECT_EQ(off.results[0].kind, CopyResult::Kind::Copied);
    EXPECT_EQ(off.results[1].kind, CopyResult::Kind::Skipped);
    EXPECT_EQ(off.results[2].kind, CopyResult::Kind::Copied);

    CopyOptions on;
    on.ignoreDuplicates = true;
    // The first run was a copy, so the source still has its three marks and the same rows are
    // taken again.
    const Outcome again = run(source, target, false, on);
    for (const CopyResult& r : again.results)
        EXPECT_EQ(r.kind, CopyResult::Kind::Copied);
    // Two recipes at the start, two from the first run and three from the second make 7. The count
    // also proves that the loop above had results to look at.
    EXPECT_EQ(column(target, QStringLiteral("SELECT count(*) FROM CRecipe")), QStringList{"7"});
}

// The duplicates sit between recipes that go, so deleting One, Three and Five must not shift the
// batch onto wrong rows. Two and Four keep their "+", which lets the user find them and try again.
// The target grows from 2 to 5.
TEST_F(RecipeCopyTest, MovingLeavesSkippedDuplicatesMarkedInTheSource)
{
    const QString source = makeDatabase(QStringLiteral("A.mdb"), core::HandheldKind::Palm,
                                        {{1, QStringLiteral("One")},
                                         {2, QStringLiteral("Two")},
                                         {3, QStringLiteral("Three")},
                                         {4, QStringLiteral("Four")},
                                         {5, QStringLiteral("Five")}});
    const QString target = makeDatabase(QStringLiteral("B.mdb"), core::HandheldKind::Palm,
                                        {{1, QStringLiteral("two")}, {2, QStringLiteral("FOUR")}});
    run(source, target, true, {});
    EXPECT_EQ(column(source, QStringLiteral("SELECT Title || DL FROM CRecipe ORDER BY RecipeID")),
              (QStringList{"Two+", "Four+"}));
    EXPECT_EQ(column(target, QStringLiteral("SELECT count(*) FROM CRecipe")), QStringList{"5"});
}

TEST_F(RecipeCopyTest, UserCategoriesOnlyIntoPocketPcMyRecipes)
{
    const QString source = makeDatabase(QStringLiteral("A.mdb"), core::HandheldKind::Palm,
                                        {{1, QStringLiteral("Own"), QStringLiteral("85")},
                                         {2, QStringLiteral("Listed"), QStringLiteral("23")}});
    // Both targets have to be called MyRecipes.mdb to get the MyRecipes rules, so they need
    // separate directories, made before the databases.
    QDir(dir()).mkdir(QStringLiteral("palm"));
    QDir(dir()).mkdir(QStringLiteral("ppc"));
    const QString palm =
        makeDatabase(QStringLiteral("palm/MyRecipes.mdb"), core::HandheldKind::Palm);
    const QString ppc =
        makeDatabase(QStringLiteral("ppc/MyRecipes.mdb"), core::HandheldKind::PocketPC);

    CopyOptions palmOptions;
    palmOptions.kind = core::HandheldKind::Palm;
    // PC number 2 has its own number range starting at 1000000, so the first recipe in an empty
    // target gets that number and not 1.
    palmOptions.pcNumber = 2;
    const Outcome intoPalm = run(source, palm, false, palmOptions);
    // Category 85 is refused by the Palm target, with a notice that begins with the recipe's
    // title. The batch goes on to the next recipe.
    EXPECT_EQ(intoPalm.results[0].kind, CopyResult::Kind::Skipped);
    EXPECT_EQ(m_told, QStringList{QStringLiteral("Own") + copytext::kUnsupportedCategory});
    // Listed takes number 1000000, and its category 23 becomes "23" + "LI" + "1000000". A recipe
    // added here has REC_ID 0 and REC_STATUS 8, and its calories are stored as a real number,
    // hence 120.0.
    EXPECT_EQ(
        column(palm, QStringLiteral("SELECT RecipeID || ' ' || Category || ' ' || REC_ID || ' ' || "
                                    "REC_STATUS || ' ' || ENERG_KCAL FROM CRecipe")),
        QStringList{"1000000 23LI1000000 0 8 120.0"});

    // The same source into a Pocket PC MyRecipes: category 85 is accepted, codes stay bare and
    // numbering starts at 1.
    CopyOptions ppcOptions;
    ppcOptions.kind = core::HandheldKind::PocketPC;
    const Outcome intoPpc = run(source, ppc, false, ppcOptions);
    EXPECT_EQ(intoPpc.results[0].kind, CopyResult::Kind::Copied);
    EXPECT_EQ(column(ppc, QStringLiteral(
                              "SELECT RecipeID || ' ' || Category FROM CRecipe ORDER BY RecipeID")),
              (QStringList{"1 85", "2 23"}));
}

// Both source titles already exist in the target, and REC_ID decides between them. A non-zero
// REC_ID means the row is overwritten in place; with REC_ID 0 the old row is left alone and a
// second one is added.
TEST_F(RecipeCopyTest, DuplicateInPalmMyRecipesIsOverwrittenOnlyWhenOnTheHandheld)
{
    const QString source =
        makeDatabase(QStringLiteral("A.mdb"), core::HandheldKind::Palm,
                     {{1, QStringLiteral("On handheld"), QStringLiteral("24")},
                      {2, QStringLiteral("Desktop only"), QStringLiteral("24")}});
    const QString my =
        makeDatabase(QStringLiteral("MyRecipes.mdb"), core::HandheldKind::Palm,
                     {{10, QStringLiteral("On handheld")}, {11, QStringLiteral("Desktop only")}});
    {
        // The inner scope closes this connection before the batch opens the same file.
        Connection db = Connection::open(my);
        db.execute(QStringLiteral("UPDATE CRecipe SET REC_ID = 77 WHERE RecipeID = 10"));
    }
    CopyOptions options;
    options.kind = core::HandheldKind::Palm;
    // Needed to get past the duplicate check: without it a recipe whose title MyRecipes already
    // holds is skipped.
    options.ignoreDuplicates = true;
    run(source, my, false, options);
    // Row 10 keeps its number and its REC_ID 77, and turns to REC_STATUS 4 with the new category
    // 24ON10. Row 11 is unchanged. The added copy gets 11 + 1 = 12 and REC_STATUS 8.
    EXPECT_EQ(
        column(my, QStringLiteral("SELECT RecipeID || ' ' || REC_ID || ' ' || REC_STATUS || ' ' || "
                                  "Category || ' ' || Title FROM CRecipe ORDER BY rowid")),
        (QStringList{"10 77 4 24ON10 On handheld", "11 0 0 27 Desktop only",
                     "12 0 8 24DE12 Desktop only"}));
}

// Leaving a Palm MyRecipes undoes its special forms: "23SY90001" is cut back to "23", numbers
// start again at 1 and 120.5 calories become 120.
TEST_F(RecipeCopyTest, FromPalmMyRecipesAndMovingOutOfIt)
{
    const QString my =
        makeDatabase(QStringLiteral("MyRecipes.mdb"), core::HandheldKind::Palm,
                     {{90001, QStringLiteral("Synced"), QStringLiteral("23SY90001")},
                      {90002, QStringLiteral("New here"), QStringLiteral("24NE90002")}});
    {
        Connection db = Connection::open(my);
        // REC_STATUS 8 marks a recipe the handheld has not received. Both recipes have REC_ID 0
        // here, so on a move out it is the status that decides between deleting the row and
        // renaming it.
        db.execute(QStringLiteral("UPDATE CRecipe SET REC_STATUS = 8 WHERE RecipeID = 90002"));
    }
    const QString target = makeDatabase(QStringLiteral("B.mdb"), core::HandheldKind::Palm);
    CopyOptions options;
    options.kind = core::HandheldKind::Palm;
    const Outcome outcome = run(my, target, true, options);
    ASSERT_TRUE(outcome.opened);
    EXPECT_EQ(
        column(target,
               QStringLiteral(
                   "SELECT RecipeID || ' ' || Category || ' ' || Ingredients || ' ' || "
                   "DL || Fav || Ignore || ' ' || ENERG_KCAL FROM CRecipe ORDER BY RecipeID")),
        (QStringList{"1 23 20~c Flour~   0 120", "2 24 20~c Flour~   0 120"}));
    // A recipe the handheld has is only marked for deletion; a desktop-only one goes.
    EXPECT_EQ(column(my, QStringLiteral("SELECT Title || ' ' || REC_STATUS FROM CRecipe")),
              QStringList{"**Synced 2"});
}

// Copies and moves keep the word indexes of both databases in step: what comes
// in is found, what goes out is gone from the index, a recipe overwritten or
// renamed in place is found by its new text only.
TEST_F(RecipeCopyTest, TheWordIndexesOfBothDatabasesFollow)
{
    // Builds the three word indexes before a batch runs, so that the batch has existing indexes to
    // keep up to date. It hands the path back so that it can wrap makeDatabase.
    auto indexed = [](const QString& file) {
        Connection db = Connection::open(file, kPassword);
        for (const auto field :
             {SearchField::Title, SearchField::Ingredients, SearchField::Directions})
            EXPECT_TRUE(ensureSearchIndex(db, field));
        return file;
    };
    CopyOptions options;
    options.kind = core::HandheldKind::Palm;
    // A move between standard databases, one recipe skipped as a duplicate.
    const QString a = indexed(makeDatabase(QStringLiteral("A.mdb"), core::HandheldKind::Palm,
                                           {{1, QStringLiteral("Apple Pie")},
                                            {2, QStringLiteral("Plum Tart")},
                                            {3, QStringLiteral("Pear Cake")}}));
    const QString b = indexed(makeDatabase(
        QStringLiteral("B.mdb"), core::HandheldKind::Palm,
        {{7, QStringLiteral("Plum Tart"), QStringLiteral("27"), QStringLiteral(" ")}}));
    // Apple Pie and Pear Cake leave A and enter B, so one index loses words while the other gains
    // them. Plum Tart is already in B and has to stay findable in A.
    run(a, b, true, options);
    EXPECT_EQ(column(a, QStringLiteral("SELECT Title FROM CRecipe")), QStringList{"Plum Tart"});
    expectWordIndexesInStep(a, kPassword);
    expectWordIndexesInStep(b, kPassword);

    // A move out of a Palm MyRecipes: the recipe the handheld has stays, renamed.
    const QString my =
        indexed(makeDatabase(QStringLiteral("MyRecipes.mdb"), core::HandheldKind::Palm,
                             {{90001, QStringLiteral("Synced"), QStringLiteral("23SY90001")},
                              {90002, QStringLiteral("New here"), QStringLiteral("24NE90002")}}));
    Connection::open(my, kPassword)
        .execute(QStringLiteral("UPDATE CRecipe SET REC_STATUS = 8 WHERE RecipeID = 90002"));
    // New here is deleted, while Synced stays under the title "**Synced", so the index of
    // MyRecipes has to cope with a deletion and a changed title in one batch.
    run(my, b, true, options);
    EXPECT_EQ(column(my, QStringLiteral("SELECT Title FROM CRecipe")), QStringList{"**Synced"});
    expectWordIndexesInStep(my, kPassword);
    expectWordIndexesInStep(b, kPassword);

    // A copy into the Palm MyRecipes that overwrites a recipe the handheld has.
    Connection::open(my, kPassword)
        .execute(QStringLiteral("UPDATE CRecipe SET REC_ID = 77, Title = 'Plum Tart', "
                                "Ingredients = '40~c Plums~'"));
    options.ignoreDuplicates = true;
    // Row 1 of B is Plum Tart, whose recipe number is 7. It has no mark, so it has to be named
    // here. It overwrites the row that was just given other ingredients, which makes a leftover
    // index entry for the old text show up.
    run(b, my, false, options, {1});
    EXPECT_EQ(column(my, QStringLiteral("SELECT REC_STATUS || ' ' || Ingredients FROM CRecipe")),
              QStringList{"4 20~c Flour~"});
    expectWordIndexesInStep(my, kPassword);
    expectWordIndexesInStep(b, kPassword);
}

// A picture is found by a key made from the recipe's database and number: the bare number for
// Recipes.mdb, the file's base name plus the number for others, as in "Party40". A copy therefore
// needs a second photo row, and a move needs a new key.
TEST_F(RecipeCopyTest, PicturesFollowByTheirKeys)
{
    const QString recipes = makeDatabase(QStringLiteral("Recipes.mdb"), core::HandheldKind::Palm,
                                         {{12, QStringLiteral("With picture")}});
    // The filler's number 39 makes the copied recipe number 40. Being unmarked, it stays behind
    // when Party is the source later on.
    const QString party =
        makeDatabase(QStringLiteral("Party.mdb"), core::HandheldKind::Palm,
                     {{39, QStringLiteral("Filler"), QStringLiteral("27"), QStringLiteral(" ")}});
    const QString pictures = makePictures();
    {
        Connection db = Connection::open(pictures);
        // The explicit length of 16 counts the two leading bytes and the 14 characters after them;
        // the last check of this test compares it with the moved photo.
        db.execute(
            QStringLiteral("INSERT INTO Photos (recipeid, suffix, photo) VALUES ('12', 'jpg', ?)"),
            {QByteArray("\xff\xd8 picture bytes", 16)});
    }
    CopyOptions options;
    options.picturesPath = pictures;
    run(recipes, party, false, options);
    EXPECT_EQ(column(pictures,
                     QStringLiteral("SELECT recipeid || '.' || suffix FROM Photos ORDER BY rowid")),
              (QStringList{"12.jpg", "Party40.jpg"}));

    // Moving Party40 back into Recipes.mdb as its recipe 13 re-keys the picture.
    {
        Connection db = Connection::open(party, kPassword);
        // The copy arrived with its mark reset, so it has to be marked again before the next run
        // can pick it up.
        db.execute(QStringLiteral("UPDATE CRecipe SET DL = '+' WHERE RecipeID = 40"));
    }
    options.ignoreDuplicates = true; // Recipes.mdb holds the original
    // The highest number in Recipes.mdb is 12, so the recipe returns as 13 and "Party40" becomes
    // "13". The original's photo under "12" must remain.
    run(party, recipes, true, options);
    EXPECT_EQ(column(pictures, QStringLiteral("SELECT recipeid FROM Photos ORDER BY rowid")),
              (QStringList{"12", "13"}));
    EXPECT_EQ(
        column(pictures, QStringLiteral("SELECT length(photo) FROM Photos WHERE recipeid = '13'")),
        QStringList{"16"});
}

// MyRecipes keeps no pictures: a move into it removes the source's picture row
// with the recipe, a copy leaves it; a recipe skipped keeps its picture.
TEST_F(RecipeCopyTest, PicturesOfRecipesMovedIntoMyRecipes)
{
    struct Case
    {
        const char* name;
        core::HandheldKind kind;
        bool move;
        QStringList picturesAfter;
    };
    // The expected keys depend on move or copy and not on the handheld kind. Party3 is in all four
    // lists because its recipe is skipped.
    const Case cases[] = {
        {"move into a Palm MyRecipes", core::HandheldKind::Palm, true, {"Party3"}},
        {"move into a Pocket PC MyRecipes", core::HandheldKind::PocketPC, true, {"Party3"}},
        {"copy into a Palm MyRecipes", core::HandheldKind::Palm, false, {"Party1", "Party3"}},
        {"copy into a Pocket PC MyRecipes",
         core::HandheldKind::PocketPC,
         false,
         {"Party1", "Party3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse the same file names, so each starts from an emptied directory.
        QDir(dir()).removeRecursively();
        QDir().mkpath(dir());
        // Recipe 3 is a duplicate of what MyRecipes holds and is skipped.
        const QString party =
            makeDatabase(QStringLiteral("Party.mdb"), core::HandheldKind::PocketPC,
                         {{1, QStringLiteral("Soup"), QStringLiteral("24")},
                          {3, QStringLiteral("Stew"), QStringLiteral("24")}});
        const QString my = makeDatabase(QStringLiteral("MyRecipes.mdb"), c.kind,
                                        {{50, QStringLiteral("Stew"), QStringLiteral("24")}});
        const QString pictures = makePictures();
        {
            Connection db = Connection::open(pictures);
            for (const char* key : {"Party1", "Party3"})
                db.execute(QStringLiteral("INSERT INTO Photos (recipeid, suffix, photo) VALUES "
                                          "(?, 'jpg', x'ffd8')"),
                           {QString::fromLatin1(key)});
        }
        CopyOptions options;
        options.kind = c.kind;
        options.picturesPath = pictures;
        const Outcome outcome = run(party, my, c.move, options);
        ASSERT_EQ(outcome.results.size(), 2);
        EXPECT_EQ(outcome.results[0].kind, CopyResult::Kind::Copied);
        EXPECT_EQ(outcome.results[1].kind, CopyResult::Kind::Skipped);
        EXPECT_EQ(column(pictures, QStringLiteral("SELECT recipeid FROM Photos ORDER BY rowid")),
                  c.picturesAfter);
        // A move takes Soup out of the source and leaves the skipped Stew; a copy leaves both.
        EXPECT_EQ(column(party, QStringLiteral("SELECT RecipeID FROM CRecipe ORDER BY RecipeID")),
                  c.move ? QStringList{"3"} : (QStringList{"1", "3"}));
        EXPECT_EQ(column(my, QStringLiteral("SELECT count(*) FROM CRecipe")), QStringList{"2"});
    }
}

// The target's column names come from the user's file: a name with a double
// quote in it is still one column, on the adding and on the overwriting path.
TEST_F(RecipeCopyTest, TargetColumnNamesWithQuotesInThem)
{
    const QString source = makeDatabase(QStringLiteral("A.mdb"), core::HandheldKind::Palm,
                                        {{1, QStringLiteral("Soup"), QStringLiteral("24")}});
    // The first target takes the path that adds a row, the second the path that overwrites one.
    const struct
    {
        const char* name;
        core::HandheldKind kind;
    } targets[] = {{"Party.mdb", core::HandheldKind::PocketPC},
                   {"MyRecipes.mdb", core::HandheldKind::Palm}};
    for (const auto& t : targets) {
        SCOPED_TRACE(t.name);
        const QString target =
            makeDatabase(QString::fromLatin1(t.name), t.kind, {{10, QStringLiteral("Soup")}});
        {
            Connection db = Connection::open(target, kPassword);
            // In SQL a doubled quote stands for one, so the column is named Cook's "note". It
            // holds an apostrophe as well, so quoting with either character is put to the test.
            db.execute(
                QStringLiteral("ALTER TABLE CRecipe ADD COLUMN \"Cook's \"\"note\"\"\" TEXT"));
            if (t.kind == core::HandheldKind::Palm)
                db.execute(QStringLiteral("UPDATE CRecipe SET REC_ID = 5 WHERE RecipeID = 10"));
        }
        CopyOptions options;
        options.kind = t.kind;
        options.ignoreDuplicates = true; // Palm MyRecipes: the row on the handheld is overwritten
        // Notices left from the previous target would otherwise make the check below fail for the
        // wrong target.
        m_told.clear();
        const Outcome outcome = run(source, target, false, options);
        ASSERT_EQ(outcome.results.size(), 1);
        EXPECT_EQ(outcome.results.front().kind, CopyResult::Kind::Copied)
            << outcome.results.front().reason.toStdString();
        EXPECT_TRUE(m_told.isEmpty());
    }
    // Two rows titled Soup show that the copy was added beside the old recipe. In MyRecipes,
    // REC_STATUS 4 on number 10 shows that the old row itself was rewritten.
    EXPECT_EQ(column(path(QStringLiteral("Party.mdb")),
                     QStringLiteral("SELECT count(*) FROM CRecipe WHERE Title = 'Soup'")),
              QStringList{"2"});
    EXPECT_EQ(column(path(QStringLiteral("MyRecipes.mdb")),
                     QStringLiteral("SELECT REC_STATUS FROM CRecipe WHERE RecipeID = 10")),
              QStringList{"4"});
}

// Both attempts are moves, so a source recipe removed too early would show in the final count.
TEST_F(RecipeCopyTest, TargetsThatAreNoRecipeDatabase)
{
    const QString source = makeDatabase(QStringLiteral("A.mdb"), core::HandheldKind::Palm,
                                        {{1, QStringLiteral("Soup")}});
    const QString other = path(QStringLiteral("Other.mdb"));
    createDatabaseFile(other, kPassword);
    // SQLite ignores case in table names, so this table answers to CRecipe but has none of its
    // columns. Having a table of that name is not enough to be accepted.
    Connection::open(other, kPassword).execute(QStringLiteral("CREATE TABLE crecipe (x)"));
    EXPECT_EQ(run(source, other, true, {}).refusal, CopyRefusal::NotRecipeDatabase);

    // Typed.mdb is never created. Opening it has to fail with the labelled error; a refusal, or a
    // new file made on the spot, would reach FAIL.
    try {
        run(source, path(QStringLiteral("Typed.mdb")), true, {});
        FAIL() << "a missing target must end in the error report";
    } catch (const core::FatalError& error) {
        EXPECT_EQ(error.label(), QStringLiteral("CopyRecipe - Unable to Open database"));
    }
    EXPECT_EQ(column(source, QStringLiteral("SELECT count(*) FROM CRecipe")), QStringList{"1"});
}

} // namespace
