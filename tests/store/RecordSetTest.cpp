/*
 * Tests a record set as a cursor over the rows of one table: moving, reading, editing in place,
 * filtering and fetching in blocks. Every test starts from the same six dishes, sorted by title,
 * so expected positions can be read off the alphabet. Changes are checked both through the cursor
 * that made them and through a second record set or a direct query, which shows that they reached
 * the table.
 */
#include "store/Connection.h"
#include "store/DbError.h"
#include "store/RecordSet.h"
#include "support/TempDir.h"

using namespace store;

namespace {

class RecordSetTest : public TempDirTest
{
protected:
    // Ids follow the order of insertion, not the alphabet: pear 1, Apple 2, fig 3, Banana 4, date
    // 5, Cherry 6. The tests on filters and stored values rely on these pairs.
    void SetUp() override
    {
        const QString file = path(QStringLiteral("r.mdb"));
        createDatabaseFile(file);
        m_connection.emplace(Connection::open(file));
        // The collation of Title makes the sort ignore case. Plain byte order would put Plantain
        // before date, which the edit test below would notice.
        m_connection->execute(QStringLiteral(
            "CREATE TABLE Dish (Id INTEGER, Title VARCHAR(60) COLLATE UNICASE, DL VARCHAR(1))"));
        const char* titles[] = {"pear", "Apple", "fig", "Banana", "date", "Cherry"};
        int id = 0;
        for (const char* title : titles)
            m_connection->execute(QStringLiteral("INSERT INTO Dish VALUES (?, ?, NULL)"),
                                  {++id, QString::fromLatin1(title)});
    }

    // The empty column list selects all three columns, and the sort on Title fixes the position of
    // each dish.
    RecordSet open(const QString& where = {}, const QVariantList& params = {})
    {
        return RecordSet(*m_connection, Select{QStringLiteral("Dish"), {}, where, params,
                                               QStringLiteral("Title")});
    }

    // Walks the caller's own cursor and leaves it at the end, so a test must move again before it
    // reads a field.
    static QStringList titles(RecordSet& rs)
    {
        QStringList out;
        for (rs.moveFirst(); !rs.isEof(); rs.moveNext())
            out << rs.field(QStringLiteral("Title")).toString();
        return out;
    }

    std::optional<Connection> m_connection;
};

TEST_F(RecordSetTest, CountAndMoves)
{
    RecordSet rs = open();
    EXPECT_EQ(rs.recordCount(), 6);
    EXPECT_EQ(titles(rs), (QStringList{"Apple", "Banana", "Cherry", "date", "fig", "pear"}));

    // Positions count from 1 but field indexes from 0, so field(1) is Title. From position 3,
    // move(2) reaches 5, fig, and move(-4) goes back to 1, Apple.
    rs.moveTo(3);
    EXPECT_EQ(rs.field(1).toString(), QStringLiteral("Cherry"));
    EXPECT_EQ(rs.position(), 3);
    rs.move(2);
    EXPECT_EQ(rs.field(QStringLiteral("title")).toString(), QStringLiteral("fig"));
    rs.move(-4);
    EXPECT_EQ(rs.field(QStringLiteral("Title")).toString(), QStringLiteral("Apple"));
    rs.moveLast();
    EXPECT_EQ(rs.field(QStringLiteral("Title")).toString(), QStringLiteral("pear"));
    // One step past the last row is allowed and gives position 0; reading there, or stepping on
    // again, throws.
    rs.moveNext();
    EXPECT_TRUE(rs.isEof());
    EXPECT_EQ(rs.position(), 0);
    EXPECT_THROW(rs.field(0), DbError);
    EXPECT_THROW(rs.moveNext(), DbError);
    // A move far beyond the start stops before the first row instead of throwing.
    rs.move(-100);
    EXPECT_TRUE(rs.isBof());

    EXPECT_EQ(rs.fieldCount(), 3);
    EXPECT_EQ(rs.fieldName(2), QStringLiteral("DL"));
    // The cursor must be on a row again, so that the error below can only come from the unknown
    // name.
    rs.moveFirst();
    EXPECT_THROW(rs.field(QStringLiteral("Nope")), DbError);
    EXPECT_TRUE(rs.field(QStringLiteral("DL")).isNull());
}

TEST_F(RecordSetTest, EmptyResult)
{
    RecordSet rs = open(QStringLiteral("Title = ?"), {QStringLiteral("kiwi")});
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_TRUE(rs.isEof());
    EXPECT_TRUE(rs.isBof());
}

TEST_F(RecordSetTest, AddUpdateDeleteInPlace)
{
    RecordSet rs = open();
    rs.moveTo(2); // Banana
    rs.setField(QStringLiteral("DL"), QStringLiteral("+"));
    // A pending value is already visible through the cursor before update() stores it.
    EXPECT_EQ(rs.field(QStringLiteral("DL")).toString(), QStringLiteral("+"));
    rs.update();

    // After update() the cursor stands on the new row, though Kiwi would sort between fig and
    // pear.
    rs.addNew();
    rs.setField(QStringLiteral("Id"), 7);
    rs.setField(QStringLiteral("Title"), QStringLiteral("Kiwi"));
    rs.update();
    EXPECT_EQ(rs.recordCount(), 7);
    EXPECT_EQ(rs.field(QStringLiteral("Title")).toString(), QStringLiteral("Kiwi"));

    rs.moveTo(1); // Apple
    // The deleted row leaves a gap under the cursor: reading throws, and moveNext() goes to the
    // row that followed, so Banana is not skipped.
    rs.deleteCurrent();
    EXPECT_THROW(rs.field(0), DbError);
    rs.moveNext();
    EXPECT_EQ(rs.field(QStringLiteral("Title")).toString(), QStringLiteral("Banana"));
    EXPECT_EQ(rs.recordCount(), 6);

    // Edits left pending are stored when the cursor moves on.
    rs.setField(QStringLiteral("Title"), QStringLiteral("Plantain"));
    rs.moveNext();

    RecordSet again = open();
    EXPECT_EQ(titles(again), (QStringList{"Cherry", "date", "fig", "Kiwi", "pear", "Plantain"}));
    // Id 4 is the former Banana, so its DL was kept when only the title changed later.
    EXPECT_EQ(m_connection->scalar(QStringLiteral("SELECT DL FROM Dish WHERE Id = 4")).toString(),
              QStringLiteral("+"));

    // Deleting the last row leaves the cursor at the end.
    again.moveLast();
    again.deleteCurrent();
    again.moveNext();
    EXPECT_TRUE(again.isEof());
}

TEST_F(RecordSetTest, FilterNarrowsAndEmptyFilterRestores)
{
    RecordSet rs = open();
    // Ids 4, 5 and 6 pass, still listed by title and not by id.
    rs.setFilter(QStringLiteral("Id > ?"), {3});
    EXPECT_EQ(titles(rs), (QStringList{"Banana", "Cherry", "date"}));
    // A new filter replaces the one before: Apple and pear, with ids 2 and 1, are back. LIKE
    // ignores the case of ASCII letters, so %A% also finds the small a in pear.
    rs.setFilter(QStringLiteral("Title LIKE ?"), {QStringLiteral("%A%")});
    EXPECT_EQ(titles(rs), (QStringList{"Apple", "Banana", "date", "pear"}));
    rs.setFilter(QString());
    EXPECT_EQ(rs.recordCount(), 6);
}

TEST_F(RecordSetTest, RowsAreFetchedInBlocks)
{
    // Z000 to Z099 sort after the six dishes, so position 50 holds Z043.
    for (int i = 0; i < 100; ++i)
        m_connection->execute(QStringLiteral("INSERT INTO Dish VALUES (?, ?, NULL)"),
                              {100 + i, QStringLiteral("Z%1").arg(i, 3, 10, QLatin1Char('0'))});
    RecordSet rs = open();
    // Positions 50 and 90 are 40 rows apart and cannot share a block of 20, so the move to 90 has
    // to fetch another one.
    rs.setCacheSize(20);
    rs.moveTo(50);
    const QString before = rs.field(QStringLiteral("Title")).toString();
    // A change made behind the cursor's back shows once its block is fetched again.
    m_connection->execute(QStringLiteral("UPDATE Dish SET Title = 'Zchanged' WHERE Title = ?"),
                          {before});
    EXPECT_EQ(rs.field(QStringLiteral("Title")).toString(), before);
    rs.moveTo(90);
    EXPECT_FALSE(rs.field(QStringLiteral("Title")).toString().isEmpty());
    rs.moveTo(50);
    // Zchanged would sort last in a new query, yet it is found at position 50: a refetch renews
    // the values of the rows and keeps their order.
    EXPECT_EQ(rs.field(QStringLiteral("Title")).toString(), QStringLiteral("Zchanged"));
}

} // namespace
