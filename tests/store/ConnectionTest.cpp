/*
 * Checks the store's lowest layer against real files in a temporary folder: opening and creating
 * databases, passwords, table definitions, text comparison, transactions, statement reuse and
 * blobs. Most tests create a file with createDatabaseFile(), open it with Connection::open() and
 * hand that connection to a Catalog, Query, Transaction or blob object. Failures are expected as
 * DbError, whose number tells the kinds apart. Scopes matter here: a block's end closes a
 * connection or undoes a transaction before the next check looks at the result.
 */
#include "store/Connection.h"

#include "store/Blob.h"
#include "store/Catalog.h"
#include "store/DbError.h"
#include "support/TempDir.h"

#include <QFile>

using namespace store;

namespace {

class ConnectionTest : public TempDirTest
{
protected:
    // Takes a name inside the temporary folder and returns the full path, which is what readFile()
    // and Connection::open() are given. The QFile closes on return, so the bytes are written out
    // before the caller opens the file.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QByteArray readFile(const QString& name)
    {
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
};

// The definition has to survive a round trip through the catalog, so it mixes column types, a
// sized text column and a two-column index whose column order counts. TextComparisonIgnoresCase
// inserts rows without Code, Amount and Picture, the three columns whose last flag is true;
// changing these flags can break that insert.
TableDef sampleTable()
{
    return TableDef{QStringLiteral("Things"),
                    {{QStringLiteral("Id"), ColumnType::Int32, 0, false},
                     {QStringLiteral("Small"), ColumnType::Int16, 0, false},
                     {QStringLiteral("Name"), ColumnType::Text, 60, false},
                     {QStringLiteral("Code"), ColumnType::Text, 0, true},
                     {QStringLiteral("Notes"), ColumnType::LongText, 0, false},
                     {QStringLiteral("Amount"), ColumnType::Double, 0, true},
                     {QStringLiteral("Picture"), ColumnType::Binary, 0, true}},
                    {{QStringLiteral("idxId"), {QStringLiteral("Id")}, true, true, true},
                     {QStringLiteral("idxName"), {QStringLiteral("Name")}, false, false, true},
                     {QStringLiteral("idxBoth"),
                      {QStringLiteral("Code"), QStringLiteral("Small")},
                      true, false, false}}};
}

TEST_F(ConnectionTest, MissingFileIsToldApartFromOtherFailures)
{
    // A try block in place of EXPECT_THROW, because the error's contents are checked as well as
    // its type. FAIL() returns from the test and throws nothing, so the catch below cannot swallow
    // it.
    try {
        Connection::open(path(QStringLiteral("nothere.mdb")));
        FAIL() << "opened a missing file";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.isMissingFile());
        EXPECT_EQ(error.number(), dberr::MissingFile);
    }
}

TEST_F(ConnectionTest, BadFilesFailCleanlyAndStayUnchanged)
{
    const QByteArray text = "This is not a database at all, just some words.\r\n";
    const QString textFile = writeFile(QStringLiteral("x.mdb"), text);
    try {
        Connection::open(textFile);
        FAIL() << "opened a text file";
    } catch (const DbError& error) {
        EXPECT_FALSE(error.isMissingFile());
        EXPECT_EQ(error.number(), dberr::NotADatabase);
    }
    // Opening must not write: a refused file has to come back byte for byte, since it may be a
    // user's document with the wrong extension.
    EXPECT_EQ(readFile(textFile), text);

    try {
        Connection::open(dir());
        FAIL() << "opened a folder";
    } catch (const DbError& error) {
        // Only the difference from a missing file is fixed for a folder; the exact error number is
        // left open.
        EXPECT_FALSE(error.isMissingFile());
    }

    // An empty file opens as an empty database and is not written to.
    const QString empty = writeFile(QStringLiteral("empty.mdb"), {});
    {
        // The inner block closes the connection before the size is read, so anything written on
        // closing would show as well. The password given here must not cause a write either.
        Connection connection = Connection::open(empty, QStringLiteral("pw"));
        EXPECT_TRUE(store::Catalog(connection).tables().isEmpty());
    }
    EXPECT_EQ(QFileInfo(empty).size(), 0);
}

TEST_F(ConnectionTest, PasswordGate)
{
    const QString locked = path(QStringLiteral("locked.mdb"));
    const QString open = path(QStringLiteral("open.mdb"));
    createDatabaseFile(locked, QStringLiteral("quince"));
    createDatabaseFile(open);

    EXPECT_NO_THROW(Connection::open(locked, QStringLiteral("quince")));
    // Passwords are case-sensitive: "Quince" does not open a file made with "quince". Leaving the
    // password out gives the same WrongPassword error as a wrong one, so a caller can ask again in
    // both cases.
    for (const std::optional<QString>& wrong :
         {std::optional<QString>(), std::optional<QString>(QStringLiteral("Quince")),
          std::optional<QString>(QString())}) {
        try {
            Connection::open(locked, wrong);
            FAIL() << "opened with a wrong password";
        } catch (const DbError& error) {
            EXPECT_EQ(error.number(), dberr::WrongPassword);
        }
    }
    EXPECT_NO_THROW(Connection::open(open));
    // A file created without a password ignores one that is supplied, so a caller may pass its
    // password without knowing whether the file needs it.
    EXPECT_NO_THROW(Connection::open(open, QStringLiteral("anything")));

    // The password is not stored in the clear.
    EXPECT_FALSE(readFile(locked).contains("quince"));
}

TEST_F(ConnectionTest, CreateDatabaseFileLeavesExistingFilesAndRefusesMissingFolders)
{
    const QString file = path(QStringLiteral("a.mdb"));
    createDatabaseFile(file);
    // Table t is the marker: had the second createDatabaseFile() started the file afresh, the
    // table would be gone. The temporary connection closes at the end of this statement.
    Connection::open(file).execute(QStringLiteral("CREATE TABLE t (x)"));
    createDatabaseFile(file, QStringLiteral("pw"));
    // Opening without a password also shows that "pw" was not applied to the file that already
    // existed.
    Connection again = Connection::open(file);
    EXPECT_EQ(store::Catalog(again).tables(), QStringList{QStringLiteral("t")});

    const QString nowhere = path(QStringLiteral("no/such/folder/b.mdb"));
    // The missing folders are not created on the way; the call throws and leaves nothing at the
    // path.
    EXPECT_THROW(createDatabaseFile(nowhere), DbError);
    EXPECT_FALSE(QFileInfo::exists(nowhere));
}

TEST_F(ConnectionTest, CatalogReadsBackWhatItCreated)
{
    const QString file = path(QStringLiteral("c.mdb"));
    createDatabaseFile(file, QStringLiteral("pw"));
    Connection connection = Connection::open(file, QStringLiteral("pw"));
    const TableDef created = sampleTable();
    store::Catalog(connection).createTable(created);
    // Index names belong to their table: another table may use the same name.
    store::Catalog(connection)
        .createTable(
            TableDef{QStringLiteral("Other"),
                     {{QStringLiteral("x"), ColumnType::Int32, 0, false}},
                     {{QStringLiteral("idxName"), {QStringLiteral("x")}, false, false, false}}});
    EXPECT_EQ(store::Catalog(connection).tableDef(QStringLiteral("Other")).indexes.front().name,
              QStringLiteral("idxName"));

    // The list comes back in order of creation, not of the alphabet: Things before Other.
    EXPECT_EQ(store::Catalog(connection).tables(),
              (QStringList{QStringLiteral("Things"), QStringLiteral("Other")}));
    EXPECT_TRUE(store::Catalog(connection).hasTable(QStringLiteral("Things")));
    // Table names are matched exactly here, case included, although SQLite itself treats table
    // names without regard to ASCII case.
    EXPECT_FALSE(store::Catalog(connection).hasTable(QStringLiteral("things")));

    const TableDef read = store::Catalog(connection).tableDef(QStringLiteral("Things"));
    // ASSERT, not EXPECT: with fewer columns read back, the loop below would index past the end.
    // The index check further down does the same.
    ASSERT_EQ(read.columns.size(), created.columns.size());
    for (size_t i = 0; i < created.columns.size(); ++i)
        EXPECT_EQ(read.columns[i], created.columns[i]) << created.columns[i].name.toStdString();
    ASSERT_EQ(read.indexes.size(), created.indexes.size());
    for (size_t i = 0; i < created.indexes.size(); ++i)
        EXPECT_EQ(read.indexes[i], created.indexes[i]) << created.indexes[i].name.toStdString();

    store::Catalog(connection).dropTable(QStringLiteral("Things"));
    EXPECT_EQ(store::Catalog(connection).tables(), QStringList{QStringLiteral("Other")});
    // Asking for the definition of a dropped table is an error, not an empty TableDef; hasTable()
    // is the way to ask first.
    EXPECT_THROW(store::Catalog(connection).tableDef(QStringLiteral("Things")), DbError);
}

TEST_F(ConnectionTest, TextComparisonIgnoresCase)
{
    const QString file = path(QStringLiteral("t.mdb"));
    createDatabaseFile(file);
    Connection connection = Connection::open(file);
    store::Catalog(connection).createTable(sampleTable());
    int id = 0;
    for (const char* name : {"Crème Brûlée", "ÉCLAIR", "apple", "Zucchini", "Ärtsoppa"})
        connection.execute(QStringLiteral("INSERT INTO Things (Id, Small, Name, Notes) "
                                          "VALUES (?, 0, ?, '')"),
                           {++id, QString::fromUtf8(name)});

    struct Case
    {
        const char* sql;
        const char* argument;
        int expected;
    };
    // LIKE needs more than SQLite's built-in version, which folds ASCII letters only: "ärt%" has
    // to find "Ärtsoppa". It matches the whole value, so "app" finds nothing, and an escaped
    // underscore is a plain character, so "a\_ple" misses "apple". In the last case "b" is below
    // Crème, Zucchini and the two names starting with É and Ä, which gives 4; a binary comparison
    // would give 2, as capital C and Z sort before "b".
    const Case cases[] = {
        // The files' own rule (SQLite's NOCASE, what every SQLite tool sees)
        // folds ASCII letters; the program's collation folds every script.
        {"SELECT count(*) FROM Things WHERE Name = ?", "APPLE", 1},
        {"SELECT count(*) FROM Things WHERE Name = ?", "éclair", 0},
        {"SELECT count(*) FROM Things WHERE Name = ? COLLATE UNICASE", "éclair", 1},
        {"SELECT count(*) FROM Things WHERE Name = ? COLLATE UNICASE", "CRÈME BRÛLÉE", 1},
        {"SELECT count(*) FROM Things WHERE Name = ? COLLATE BINARY", "ÉCLAIR", 1},
        {"SELECT count(*) FROM Things WHERE Name = ? COLLATE BINARY", "apple", 1},
        {"SELECT count(*) FROM Things WHERE Name = ? COLLATE BINARY", "APPLE", 0},
        {"SELECT count(*) FROM Things WHERE Name LIKE ?", "%brûl%", 1},
        {"SELECT count(*) FROM Things WHERE Name LIKE ?", "ärt%", 1},
        {"SELECT count(*) FROM Things WHERE Name LIKE ?", "a_ple", 1},
        {"SELECT count(*) FROM Things WHERE Name LIKE ?", "APPLE", 1},
        {"SELECT count(*) FROM Things WHERE Name LIKE ?", "app", 0},
        {"SELECT count(*) FROM Things WHERE Name LIKE ? ESCAPE '\\'", "a\\_ple", 0},
        {"SELECT count(*) FROM Things WHERE Name > ?", "b", 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(connection.scalar(QString::fromUtf8(c.sql), {QString::fromUtf8(c.argument)})
                      .toInt(),
                  c.expected)
            << c.sql << " with " << c.argument;
}

TEST_F(ConnectionTest, TransactionRollsBackUnlessCommitted)
{
    const QString file = path(QStringLiteral("tx.mdb"));
    createDatabaseFile(file);
    Connection connection = Connection::open(file);
    connection.execute(QStringLiteral("CREATE TABLE t (x)"));
    {
        Transaction outer(connection);
        connection.execute(QStringLiteral("INSERT INTO t VALUES (1)"));
        {
            // The inner transaction ends without a commit while the outer one is still running.
            // Only row 2 may be undone; row 1 must still be there for outer.commit().
            Transaction inner(connection);
            connection.execute(QStringLiteral("INSERT INTO t VALUES (2)"));
        }
        outer.commit();
    }
    {
        // Never committed, so the end of the block takes row 3 back.
        Transaction dropped(connection);
        connection.execute(QStringLiteral("INSERT INTO t VALUES (3)"));
    }
    // The values are joined into one string, so a failure shows which rows survived: "1,2" would
    // mean that the inner rollback was lost.
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT group_concat(x) FROM t")).toString(),
              QStringLiteral("1"));
}

// More statement texts than the connection keeps ready: the ones used longest
// ago make room, and every statement still runs right, a query being read
// while others come and go included.
TEST_F(ConnectionTest, ManyStatementTextsStayRight)
{
    const QString file = path(QStringLiteral("many.mdb"));
    createDatabaseFile(file);
    Connection connection = Connection::open(file);
    connection.execute(QStringLiteral("CREATE TABLE t (x)"));
    for (int i = 1; i <= 3; ++i)
        connection.execute(QStringLiteral("INSERT INTO t VALUES (?)"), {i});
    // Stepped to its first row before the loop and left there. Its statement is in use throughout,
    // so it must not be finalized or reset to make room for others.
    Query reading(connection, QStringLiteral("SELECT x FROM t ORDER BY x"));
    ASSERT_TRUE(reading.next());
    for (int i = 0; i < 300; ++i) {
        // The number is put into the text itself, not bound, so that each pass makes a new
        // statement; with three rows in t, pass 5 yields 8. The query below keeps one text and
        // changes its bound value, so a reused statement with a stale binding would give a wrong
        // count.
        const QString once = QStringLiteral("SELECT %1 + count(*) FROM t").arg(i);
        ASSERT_EQ(connection.scalar(once).toInt(), i + 3);
        ASSERT_EQ(connection.scalar(QStringLiteral("SELECT count(*) FROM t WHERE x <= ?"), {i % 4})
                      .toInt(),
                  i % 4);
    }
    // Reads the row fetched before the loop, then goes on; 1, 2, 3 means the query neither lost
    // its place nor started over.
    QList<int> rest{reading.value(0).toInt()};
    while (reading.next())
        rest << reading.value(0).toInt();
    EXPECT_EQ(rest, (QList<int>{1, 2, 3}));
}

TEST_F(ConnectionTest, BlobInPieces)
{
    const QString file = path(QStringLiteral("b.mdb"));
    createDatabaseFile(file);
    Connection connection = Connection::open(file);
    connection.execute(QStringLiteral("CREATE TABLE p (k TEXT, photo BLOB)"));
    connection.execute(QStringLiteral("INSERT INTO p (k) VALUES ('a')"));
    const qint64 row = connection.lastInsertRowId();

    QByteArray data;
    // The values wrap at 256 and take in each byte value, zero included, so data cut at a zero
    // byte would be noticed.
    for (int i = 0; i < 20000; ++i)
        data.append(char(i * 7));
    {
        // The writer is told the full size at the start and then filled in order. The 20000 bytes
        // go in as 8192, 8192 and 3616, mid() clipping the last piece, and finish() closes the
        // sequence.
        BlobWriter writer(connection, QStringLiteral("p"), QStringLiteral("photo"), row,
                          data.size());
        for (qsizetype at = 0; at < data.size(); at += 8192)
            writer.append(data.mid(at, 8192));
        writer.finish();
    }
    BlobReader reader(connection, QStringLiteral("p"), QStringLiteral("photo"), row);
    EXPECT_EQ(reader.size(), data.size());
    QByteArray back;
    int pieces = 0;
    while (!reader.atEnd()) {
        back += reader.read(8192);
        ++pieces;
    }
    EXPECT_EQ(pieces, 3);
    EXPECT_EQ(back, data);
    // Reading past the end gives an empty array and does not throw.
    EXPECT_TRUE(reader.read(8192).isEmpty());

    // Four bytes are announced and five offered: append() refuses them, and finish() then throws
    // too instead of accepting a blob that never got its announced bytes.
    BlobWriter tooMuch(connection, QStringLiteral("p"), QStringLiteral("photo"), row, 4);
    EXPECT_THROW(tooMuch.append(QByteArray(5, 'x')), DbError);
    EXPECT_THROW(tooMuch.finish(), DbError);
}

} // namespace
