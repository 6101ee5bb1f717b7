/*
 * Follows recipe files whose schema still names the UNICASE collation, or whose title keys are
 * missing, through the two ways of opening them. Opening for use converts the file or throws,
 * while opening for reading must leave it untouched. When ensureListingIndex then returns true,
 * the list is ordered through the stored title keys; when it returns false, the fallback order
 * must give the same sequence. The sqlite3 shell and file checksums serve as witnesses that do not
 * depend on the program's own connection.
 */
#include "store/Catalog.h"
#include "store/Connection.h"
#include "store/DbError.h"
#include "store/OpenForReading.h"
#include "store/RecipeDatabase.h"
#include "store/SearchIndex.h"
#include "store/TitleKeys.h"
#include "support/RecipeRows.h"
#include "support/SqliteShell.h"
#include "support/TempDir.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

using namespace store;

namespace {

// Files of the earlier build named the program's own UNICASE collation in
// their schema, which no other SQLite tool has.
class EarlierFilesTest : public TempDirTest
{
protected:
    // Builds the old form by hand. The connection is opened while the file has no tables yet, so
    // the conversion that comes with opening finds nothing to do, and the old schema stays until
    // the file is opened the next time.
    QString earlierFile(const QString& name)
    {
        const QString file = path(name);
        createDatabaseFile(file, QStringLiteral("quince"));
        Connection connection = Connection::open(file, QStringLiteral("quince"));
        const QString text = QStringLiteral(" VARCHAR COLLATE UNICASE");
        // arg() replaces all four places marked %1. Title is written out because it alone has a
        // length.
        connection.execute(QStringLiteral("CREATE TABLE \"CRecipe\" (\"RecipeID\" INTEGER, "
                                          "\"Category\"%1, \"Title\" VARCHAR(60) COLLATE UNICASE, "
                                          "\"Fav\"%1, \"Style\"%1, \"Ignore\"%1)")
                               .arg(text));
        connection.execute(QStringLiteral(
            "CREATE UNIQUE INDEX \"CRecipe__idxRecipeID\" ON \"CRecipe\" (\"RecipeID\" ASC)"));
        connection.execute(
            QStringLiteral("CREATE INDEX \"CRecipe__idxTitle\" ON \"CRecipe\" (\"Title\" ASC)"));
        connection.execute(QStringLiteral("CREATE INDEX zx_listing ON \"CRecipe\" (\"Ignore\", "
                                          "\"Title\", \"Category\", \"Fav\", \"Style\")"));
        // The ids run from 1 to 5 in this order. By lower-case code points "zucchini bread" comes
        // before "ägg" and that before "éclair", because the accented letters lie behind z; this
        // gives the ids 3, 5, 1, 4 once number 2 is gone.
        const char* titles[] = {"Éclair", "apple pie", "Zucchini bread", "éclair two", "Ägg"};
        int id = 0;
        for (const char* title : titles)
            insertRecipe(connection, {{QStringLiteral("RecipeID"), ++id},
                                      {QStringLiteral("Title"), QString::fromUtf8(title)},
                                      {QStringLiteral("Category"), QStringLiteral("21")},
                                      {QStringLiteral("Ignore"), QStringLiteral("0")}});
        // The gap is deliberate material for the conversion test: rows copied without their rowids
        // would be numbered 1 to 4 instead of 1, 3, 4, 5.
        connection.execute(QStringLiteral("DELETE FROM CRecipe WHERE RecipeID = 2"));
        return file;
    }

    // `order` is put into the SQL as it is, so the same query can run with the index order or with
    // the fallback. The rowid at the end settles equal titles and keeps the result repeatable.
    static QList<qint64> inTitleOrder(Connection& connection, const QString& order)
    {
        QList<qint64> ids;
        Query query(
            connection,
            QStringLiteral("SELECT RecipeID FROM CRecipe WHERE \"Ignore\" = '0' ORDER BY ") +
                order + QStringLiteral(", rowid"));
        while (query.next())
            ids << query.value(0).toLongLong();
        return ids;
    }

    // Covers the whole content of the file, so a change in the schema or a header counter shows
    // just like a changed row.
    static QByteArray checksum(const QString& file)
    {
        QFile data(file);
        if (!data.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(data.readAll(), QCryptographicHash::Sha256);
    }

    // zucchini, ägg, éclair, éclair two
    const QList<qint64> m_titleOrder{3, 5, 1, 4};
};

TEST_F(EarlierFilesTest, AWritableFileIsConvertedAndKeepsItsRows)
{
    const QString file = earlierFile(QStringLiteral("Old.mdb"));
    QList<qint64> rowids;
    {
        // The block closes this connection before the shell opens the file.
        Connection connection = Connection::open(file, QStringLiteral("quince"));
        ASSERT_TRUE(ensureListingIndex(connection));
        EXPECT_EQ(inTitleOrder(connection, listingIndexOrder()), m_titleOrder);
        Query query(connection, QStringLiteral("SELECT rowid FROM CRecipe ORDER BY RecipeID"));
        while (query.next())
            rowids << query.value(0).toLongLong();
        // The two CRecipe__ indexes are expected here. The listing index is not reported as part
        // of the table's definition, although ensureListingIndex has just succeeded.
        EXPECT_EQ(Catalog(connection).tableDef(kRecipeTable).indexes.size(), 2u);
    }
    expectOpensInTheShell(file);
    // The shell does not know UNICASE, so its queries also show that the program's collation is no
    // longer needed to read the table.
    EXPECT_EQ(shellSql(file, QStringLiteral("SELECT group_concat(rowid) FROM CRecipe;")),
              QStringLiteral("1,3,4,5"));
    EXPECT_EQ(rowids, (QList<qint64>{1, 3, 4, 5}));
    // The shell orders by the key the program wrote.
    EXPECT_EQ(shellSql(file, QStringLiteral("SELECT group_concat(RecipeID) FROM (SELECT RecipeID "
                                            "FROM CRecipe ORDER BY zx_titlekey);")),
              QStringLiteral("3,5,1,4"));
}

// A file that cannot be converted (read-only, or another program holds a
// write lock on it) is not opened for use: the caller hears why. Opened only to
// read it, it lists all the same and stays byte for byte as it was.
TEST_F(EarlierFilesTest, AFileThatCannotBeConvertedIsRefusedButReadsAsItIs)
{
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "locked");
        const QString file =
            earlierFile(readOnly ? QStringLiteral("ReadOnly.mdb") : QStringLiteral("Locked.mdb"));
        sqlite3* locker = nullptr;
        if (readOnly) {
            ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup));
            // The superuser can write the file in spite of its permissions, so it would be
            // converted and the expected refusal would not come.
            if (QFileInfo(file).isWritable())
                continue; // run as root: the permissions do not keep it from being written
        } else {
            ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &locker), SQLITE_OK);
            // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until the
            // first write. Other connections can still read, which the second half of this round
            // depends on.
            ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
                      SQLITE_OK);
        }
        const QByteArray before = checksum(file);
        try {
            Connection::open(file, QStringLiteral("quince"));
            ADD_FAILURE() << "opened a file it could not convert";
        } catch (const DbError& error) {
            // The message has to name the file, and for a read-only one the cause as well, since
            // it is what the caller can show to the user.
            EXPECT_TRUE(error.description().contains(file)) << error.description().toStdString();
            if (readOnly) {
                EXPECT_TRUE(error.description().contains(QStringLiteral("read-only")))
                    << error.description().toStdString();
            }
        }
        {
            Connection connection = openForReading(file, QStringLiteral("quince"));
            EXPECT_TRUE(connection.isReadOnly());
            // The index cannot be added to a file that must not change, so the result is false and
            // the listing has to use the fallback order. The sequence is the same as after a
            // conversion.
            EXPECT_FALSE(ensureListingIndex(connection));
            EXPECT_EQ(inTitleOrder(connection, listingFallbackOrder()), m_titleOrder);
            // "ÉCLAIR" finds "Éclair", so the old collation still works when reading. SQLite's own
            // NOCASE folds ASCII letters only and would find nothing. "éclair two" is a different
            // title, hence 1.
            EXPECT_EQ(connection
                          .scalar(QStringLiteral("SELECT count(*) FROM CRecipe WHERE Title = ?"),
                                  {QStringLiteral("ÉCLAIR")})
                          .toInt(),
                      1);
        }
        EXPECT_EQ(checksum(file), before);
        // Closing ends the open transaction and gives up the lock. In the read-only round there is
        // no locker.
        if (locker)
            sqlite3_close(locker);
        ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
        // With the obstacle gone, the same file is converted by an ordinary opening, so the
        // refusal before did not leave it half changed.
        Connection connection = Connection::open(file, QStringLiteral("quince"));
        EXPECT_TRUE(hasTitleKeys(connection));
        EXPECT_TRUE(ensureListingIndex(connection));
        EXPECT_EQ(inTitleOrder(connection, listingIndexOrder()), m_titleOrder);
    }
}

// A file opened only to be read is left byte for byte as it was, whether it
// is of the earlier build or a recipe table without title keys.
TEST_F(EarlierFilesTest, AFileOpenedForReadingIsNotChanged)
{
    const QString earlier = earlierFile(QStringLiteral("Old.mdb"));
    const QString unkeyed = path(QStringLiteral("Unkeyed.mdb"));
    // Made without a password, and its table comes straight from the catalog, which adds no title
    // keys; the check at the end of the block confirms that. The block also closes the file before
    // its checksum is taken.
    createDatabaseFile(unkeyed);
    {
        Connection connection = Connection::open(unkeyed);
        Catalog(connection).createTable(recipeTableDef(RecipeLayout::Standard));
        insertRecipe(connection, {{QStringLiteral("RecipeID"), 1},
                                  {QStringLiteral("Title"), QStringLiteral("Ägg")},
                                  {QStringLiteral("Ignore"), QStringLiteral("0")}});
        ASSERT_FALSE(hasTitleKeys(connection));
    }
    for (const QString& file : {earlier, unkeyed}) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray before = checksum(file);
        {
            // The earlier file needs its password and the other has none, so the second arm passes
            // an absent value and not an empty password.
            Connection connection = openForReading(file, file == earlier
                                                             ? std::optional(QStringLiteral("quince"))
                                                             : std::nullopt);
            EXPECT_GT(connection.scalar(QStringLiteral("SELECT count(*) FROM CRecipe")).toInt(), 0);
            EXPECT_FALSE(ensureListingIndex(connection));
            // The connection itself must refuse to write, so that a caller cannot change the file
            // by mistake. The checksum is taken after the connection is closed and would also show
            // a change made on closing.
            EXPECT_THROW(connection.execute(QStringLiteral("DELETE FROM CRecipe")), DbError);
        }
        EXPECT_EQ(checksum(file), before);
    }
}

TEST_F(EarlierFilesTest, KeysEmptiedByAnotherProgramAreFilledAgainWhenListing)
{
    const QString file = path(QStringLiteral("Recipes.mdb"));
    CreateDatabaseFile(file, QStringLiteral("quince"));
    CreateRecipeTable(file, HandheldKind::Standalone, QStringLiteral("quince"));
    Connection connection = Connection::open(file, QStringLiteral("quince"));
    insertRecipe(connection, {{QStringLiteral("RecipeID"), 1},
                              {QStringLiteral("Title"), QStringLiteral("Ägg")},
                              {QStringLiteral("Ignore"), QStringLiteral("0")}});
    ASSERT_TRUE(ensureListingIndex(connection));
    // Reads the stored key anew at each call. The table has one row, so no condition is needed.
    const auto key = [&] {
        return connection.scalar(QStringLiteral("SELECT zx_titlekey FROM CRecipe")).toString();
    };
    EXPECT_EQ(key(), QStringLiteral("ägg"));

    // As another program would: a title changed without the key empties it;
    // one that only changes ASCII letter case keeps the key it has.
    struct Case
    {
        const char* title;
        bool keyKept;
        const char* key;
    };
    // The rows build on each other, starting from "Ägg". "ÄGG" changes just the ASCII letters and
    // keeps the key. "äGG" changes the accented letter, so the key is emptied, though filling it
    // gives "ägg" again. "Ägg Nog" is a new title with the key "ägg nog", and "ÄGG NOG" differs
    // from it in ASCII case alone.
    const Case cases[] = {{"ÄGG", true, "ägg"},
                          {"äGG", false, "ägg"},
                          {"Ägg Nog", false, "ägg nog"},
                          {"ÄGG NOG", true, "ägg nog"}};
    for (const Case& c : cases) {
        // The shell runs none of the program's code, so the emptying has to come from what is
        // stored in the file itself. The connection stays open meanwhile and has to notice the
        // change.
        shellSql(
            file,
            QStringLiteral("UPDATE CRecipe SET Title = '%1';").arg(QString::fromUtf8(c.title)));
        // Looked at before ensureListingIndex runs, because that call fills an empty key and would
        // hide whether it had been emptied.
        EXPECT_EQ(!connection.scalar(QStringLiteral("SELECT zx_titlekey FROM CRecipe")).isNull(),
                  c.keyKept)
            << c.title;
        ASSERT_TRUE(ensureListingIndex(connection));
        EXPECT_EQ(key(), QString::fromUtf8(c.key)) << c.title;
    }
}

} // namespace
