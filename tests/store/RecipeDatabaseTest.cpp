/*
 * Checks how recipe and pictures databases are laid out, recognised and opened, using real files
 * in a temporary folder. The tests create a file, then its table, and compare what the catalog
 * reads back with the definition that the file name and handheld kind call for. Others cover what
 * must not happen: an existing table replaced, a table in the wrong letter case accepted, or a
 * missing pictures table taken as usable. The keys that tie pictures to recipes are checked as
 * plain strings.
 */
#include "store/RecipeDatabase.h"

#include "store/Catalog.h"
#include "store/Connection.h"
#include "store/DbError.h"
#include "support/RecipeRows.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>

using namespace store;

namespace {

class RecipeDatabaseTest : public TempDirTest
{
};

// Keeps the order of the table, so comparing two lists checks the column order too.
QStringList columnNames(const TableDef& table)
{
    QStringList names;
    for (const ColumnDef& column : table.columns)
        names << column.name;
    return names;
}

TEST_F(RecipeDatabaseTest, LayoutsReadBackThroughTheCatalog)
{
    // A file name and kind with the layout they must lead to. The field nutrition is the type
    // expected of the last column, and passworded tells whether the file refuses to open without a
    // password.
    struct Case
    {
        const char* file;
        HandheldKind kind;
        const char* firstColumns;
        ColumnType nutrition;
        int indexes;
        bool passworded;
    };
    // The name is matched without folder or letter case. MyRecipes gets the REC_ID columns for
    // Palm and Standalone but not for PocketPC, which has the standard columns with Double
    // nutrition values; any MyRecipes has 3 indexes and opens without a password.
    const Case cases[] = {
        {"Party.mdb", HandheldKind::Palm, "RecipeID,Category,Title", ColumnType::Int32, 5, true},
        {"MyRecipes.mdb", HandheldKind::Palm, "REC_ID,REC_STATUS,Category,RecipeID,Title",
         ColumnType::Double, 3, false},
        {"myrecipes.MDB", HandheldKind::Standalone, "REC_ID,REC_STATUS,Category,RecipeID,Title",
         ColumnType::Double, 3, false},
        {"sub/MYRECIPES.mdb", HandheldKind::PocketPC, "RecipeID,Category,Title",
         ColumnType::Double, 3, false},
    };
    QDir(dir()).mkdir(QStringLiteral("sub"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = path(QString::fromLatin1(c.file));
        // The password is handed over in all cases, yet the MyRecipes files are opened below
        // without one.
        CreateDatabaseFile(file, QStringLiteral("quince"));
        CreateRecipeTable(file, c.kind, QStringLiteral("quince"));
        if (c.passworded) {
            EXPECT_THROW(Connection::open(file), DbError);
        }
        Connection connection =
            Connection::open(file, c.passworded ? std::optional<QString>(QStringLiteral("quince"))
                                                : std::nullopt);
        EXPECT_TRUE(IsRecipeDatabase(connection));
        const TableDef read = store::Catalog(connection).tableDef(kRecipeTable);
        const TableDef expected = recipeTableDef(layoutFor(file, c.kind));
        EXPECT_EQ(columnNames(read), columnNames(expected));
        EXPECT_TRUE(columnNames(read).join(QLatin1Char(',')).startsWith(
            QString::fromLatin1(c.firstColumns)));
        // Twenty columns are common to the layouts; REC_ID and REC_STATUS bring the Palm MyRecipes
        // to 22.
        EXPECT_EQ(read.columns.size(), 20u + (columnNames(read).contains("REC_ID") ? 2u : 0u));
        for (size_t i = 0; i < read.columns.size(); ++i)
            EXPECT_EQ(read.columns[i], expected.columns[i]);
        EXPECT_EQ(read.columns.back().type, c.nutrition);
        // An assertion, because indexes[0] is read right after it and must exist.
        ASSERT_EQ(int(read.indexes.size()), c.indexes);
        EXPECT_EQ(read.indexes[0].name, QStringLiteral("idxRecipeID"));
        EXPECT_TRUE(read.indexes[0].primaryKey);
        EXPECT_TRUE(read.indexes[0].unique);
        for (const IndexDef& index : read.indexes)
            EXPECT_TRUE(index.ignoreNulls);
    }
}

TEST_F(RecipeDatabaseTest, StandardColumnsAndNullability)
{
    const TableDef table = recipeTableDef(RecipeLayout::Standard);
    EXPECT_EQ(columnNames(table).join(QLatin1Char(',')),
              QStringLiteral("RecipeID,Category,Title,Servings,Oven,PrepTime,Style,Ingredients,"
                             "Directions,DL,Fav,Ignore,ENERG_KCAL,PROTEIN,TOT_LIPID,FA_SAT,"
                             "carbohydrt,FIBER_TD,SODIUM,CHOLESTRL"));
    for (const ColumnDef& column : table.columns) {
        // Just the three marks may be null; the rest of the columns must have a value.
        const bool mark = column.name == "DL" || column.name == "Fav" || column.name == "Ignore";
        EXPECT_EQ(column.nullable, mark) << column.name.toStdString();
    }
    // Positions 2, 3 and 7 are Title, Servings and Ingredients, in the order checked above.
    EXPECT_EQ(table.columns[2].size, 60);
    EXPECT_EQ(table.columns[3].type, ColumnType::Int16);
    EXPECT_EQ(table.columns[7].type, ColumnType::LongText);
}

TEST_F(RecipeDatabaseTest, CreatingOverAnExistingTableChangesNothing)
{
    const QString file = path(QStringLiteral("Keep.mdb"));
    CreateDatabaseFile(file, QStringLiteral("quince"));
    CreateRecipeTable(file, HandheldKind::Palm, QStringLiteral("quince"));
    {
        Connection connection = Connection::open(file, QStringLiteral("quince"));
        insertRecipe(connection, {{QStringLiteral("RecipeID"), 1},
                                  {QStringLiteral("Title"), QStringLiteral("x")}});
    }
    // The second call meets a table that already holds a recipe and has to leave it alone;
    // creating it anew would bring the count below to 0.
    CreateRecipeTable(file, HandheldKind::Palm, QStringLiteral("quince"));
    Connection connection = Connection::open(file, QStringLiteral("quince"));
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT count(*) FROM CRecipe")).toInt(), 1);
}

TEST_F(RecipeDatabaseTest, OnlyExactCaseCRecipeMakesARecipeDatabase)
{
    const QString file = path(QStringLiteral("lower.mdb"));
    createDatabaseFile(file);
    Connection connection = Connection::open(file);
    // SQL treats crecipe and CRecipe as the same name, so running a query wouldn't tell them
    // apart; the stored name itself has to be compared.
    connection.execute(QStringLiteral("CREATE TABLE crecipe (x)"));
    EXPECT_FALSE(IsRecipeDatabase(connection));
}

// The pictures database as start-up, the batch delete and the command line
// open it: work goes on without pictures unless the file holds the picture
// table.
TEST_F(RecipeDatabaseTest, PicturesAreAvailableOnlyWithThePictureTable)
{
    // With no folder given, or no file in it, availablePictures returns nothing quietly, whereas
    // openPicturesDatabase throws for the same folder.
    EXPECT_FALSE(availablePictures(QString()));
    EXPECT_FALSE(availablePictures(dir()));
    EXPECT_THROW(openPicturesDatabase(dir()), DbError);

    const QString file = path(QStringLiteral("pictures.mdb"));
    createDatabaseFile(file);
    // The file now exists and can be opened, but has no Photos table yet, so it still doesn't
    // count.
    EXPECT_FALSE(availablePictures(dir()));
    {
        // The folder may end in a slash or not. The block closes this connection before the file
        // is looked at again.
        Connection pictures = openPicturesDatabase(dir() + QLatin1Char('/'));
        Catalog(pictures).createTable(photosTableDef());
    }
    const std::optional<Connection> pictures = availablePictures(dir());
    ASSERT_TRUE(pictures);
    // Canonical paths are compared because the same file can be spelled in more than one way, for
    // instance through a linked temporary folder.
    EXPECT_EQ(QFileInfo(pictures->path()).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
}

// Recipes.mdb, in whatever letter case, gives the number alone; another name is put in front of
// it. Just the last extension is cut, so My.Party.mdb with 7 gives "My.Party7", and a name without
// one is used whole.
TEST(PictureKey, NameWithoutFolderAndExtension)
{
    EXPECT_EQ(pictureKey(QStringLiteral("/a/b/RECIPES.MDB"), 7), QStringLiteral("7"));
    EXPECT_EQ(pictureKey(QStringLiteral("/a/Recipes.mdb"), 12), QStringLiteral("12"));
    EXPECT_EQ(pictureKey(QStringLiteral("/a/Party.mdb"), 12), QStringLiteral("Party12"));
    EXPECT_EQ(pictureKey(QStringLiteral("/x/My.Party.mdb"), 7), QStringLiteral("My.Party7"));
    EXPECT_EQ(pictureKey(QStringLiteral("/x/Plain"), 3), QStringLiteral("Plain3"));
}

} // namespace
