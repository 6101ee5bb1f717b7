/*
 * Checks how a single recipe row is deleted or flagged and how its picture is removed, working
 * directly on database files in a temporary folder without a form. The database tests create their
 * own file, insert rows through the fixture's helpers, call the function under test and read the
 * table again, so both the returned value and the stored result count. The last test needs no
 * database and only compares the wording of the delete question.
 */
#include "editor/RecipeRecord.h"

#include "EditorFixture.h"
#include "editor/EditorMessages.h"
#include "store/Catalog.h"
#include "store/Connection.h"
#include "support/TempDir.h"

using namespace editor;
using namespace editortest;
using core::HandheldKind;

namespace {

class RecipeRecordTest : public TempDirTest
{
};

TEST_F(RecipeRecordTest, DeleteRemovesOrMarksForTheHandheld)
{
    struct Case
    {
        const char* name;
        const char* file;
        HandheldKind kind;
        QVariant status;
        DeleteOutcome outcome;
    };
    // File name, handheld kind and REC_STATUS decide the outcome together. In MyRecipes.mdb a
    // status of 0 leads to a mark, while 8 and 4 let the row go at once.
    const Case cases[] = {
        {"standard database", "Recipes.mdb", HandheldKind::Palm, QVariant(),
         DeleteOutcome::Removed},
        {"from the handheld", "MyRecipes.mdb", HandheldKind::Palm, 0,
         DeleteOutcome::MarkedForHandheld},
        {"standalone, in step", "MyRecipes.mdb", HandheldKind::Standalone, 0,
         DeleteOutcome::MarkedForHandheld},
        {"added on the desktop", "MyRecipes.mdb", HandheldKind::Palm, 8, DeleteOutcome::Removed},
        {"changed on the desktop", "MyRecipes.mdb", HandheldKind::Palm, 4, DeleteOutcome::Removed},
        {"Pocket PC", "MyRecipes.mdb", HandheldKind::PocketPC, QVariant(), DeleteOutcome::Removed},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file name is part of the case and several cases use MyRecipes.mdb, so each case gets
        // its own numbered folder.
        const QString folder = path(QString::number(n++));
        QDir().mkpath(folder);
        store::Connection db =
            makeDatabase(folder + QLatin1Char('/') + QLatin1String(c.file), c.kind);
        QVariantMap fields = {{QStringLiteral("RecipeID"), 7},
                              {QStringLiteral("Title"), QStringLiteral("Apple pie")}};
        // An invalid QVariant stands for a case without a status, and the column is then left out
        // of the inserted fields.
        if (c.status.isValid())
            fields.insert(QStringLiteral("REC_STATUS"), c.status);
        insertRow(db, fields);
        // A neighbour that must survive, which shows that the delete touches only the requested
        // number.
        insertRow(db, {{QStringLiteral("RecipeID"), 8}});

        EXPECT_EQ(deleteRecipe(db, 7, c.kind), c.outcome);
        const auto stored = storedRow(db, 7);
        if (c.outcome == DeleteOutcome::MarkedForHandheld) {
            ASSERT_TRUE(stored);
            // A marked row stays in the table with status 2, and its title gains a leading "**".
            EXPECT_EQ(stored->value(QStringLiteral("REC_STATUS")).toInt(), 2);
            EXPECT_EQ(stored->value(QStringLiteral("Title")).toString(),
                      QStringLiteral("**Apple pie"));
        } else {
            EXPECT_FALSE(stored);
        }
        EXPECT_TRUE(storedRow(db, 8));
        EXPECT_EQ(deleteRecipe(db, 99, c.kind), DeleteOutcome::Missing);
    }
}

TEST_F(RecipeRecordTest, PictureIsDeletedOnlyWhenExactlyOneHasTheKey)
{
    const QString file = path(QStringLiteral("pictures.mdb"));
    store::createDatabaseFile(file);
    store::Connection pictures = store::Connection::open(file);
    store::Catalog(pictures).createTable(store::photosTableDef());
    for (const char* key : {"12", "Party12", "Twice3", "Twice3"})
        pictures.execute(QStringLiteral("INSERT INTO Photos (recipeid, suffix) VALUES (?, 'jpg')"),
                         {QString::fromLatin1(key)});
    EXPECT_TRUE(deletePicture(pictures, store::pictureKey(QStringLiteral("/x/Recipes.mdb"), 12)));
    // Two rows share this key, so neither is deleted and the result is false.
    EXPECT_FALSE(deletePicture(pictures, QStringLiteral("Twice3")));
    EXPECT_FALSE(deletePicture(pictures, QStringLiteral("13")));
    EXPECT_EQ(pictures.scalar(QStringLiteral("SELECT group_concat(recipeid, ' ') FROM Photos")),
              QStringLiteral("Party12 Twice3 Twice3"));
}

TEST_F(RecipeRecordTest, FlagsAreWrittenAtOnce)
{
    store::Connection db = makeDatabase(path(QStringLiteral("Recipes.mdb")));
    insertRow(db, {{QStringLiteral("RecipeID"), 1}});
    EXPECT_TRUE(writeRecipeFlag(db, 1, RecipeFlag::Favourite, true));
    // Clearing a flag also returns true: the result tells whether a row was written, not the
    // flag's new state. Recipe 2 below does not exist and gives false.
    EXPECT_TRUE(writeRecipeFlag(db, 1, RecipeFlag::Ignore, false));
    auto stored = storedRow(db, 1);
    EXPECT_EQ(stored->value(QStringLiteral("Fav")).toString(), QStringLiteral("1"));
    EXPECT_EQ(stored->value(QStringLiteral("Ignore")).toString(), QStringLiteral("0"));
    EXPECT_TRUE(writeRecipeFlag(db, 1, RecipeFlag::Ignore, true));
    EXPECT_EQ(storedRow(db, 1)->value(QStringLiteral("Ignore")).toString(), QStringLiteral("1"));
    EXPECT_FALSE(writeRecipeFlag(db, 2, RecipeFlag::Favourite, true));
}

TEST(RecipeRecordTexts, DeleteQuestion)
{
    EXPECT_EQ(deleteQuestion(false),
              QStringLiteral("Please confirm you wish to delete this recipe."));
    EXPECT_EQ(deleteQuestion(true),
              QStringLiteral("Please confirm you wish to delete this recipe. The recipe will be "
                             "deleted at the next HotSync."));
}

} // namespace
