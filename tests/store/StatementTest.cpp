/*
 * Tests the building of INSERT and UPDATE statements from a Row, an ordered list of columns and
 * values. The first tests compare the SQL text and the parameters without a database. The last one
 * runs such statements on a main and an attached file, to prove that the quoting is accepted and
 * that each write lands in the schema it names.
 */
#include "store/Statement.h"

#include "store/Connection.h"
#include "store/DbError.h"
#include "support/TempDir.h"

using namespace store;

namespace {

// A double quote inside a quoted SQL name has to be doubled, so this name must appear as "a""b" in
// the statements.
const QString kQuoted = QStringLiteral("a\"b");

TEST(StatementTest, TextsQuoteEveryNameAndKeepTheRowOrder)
{
    const Row row{{QStringLiteral("Ignore"), QStringLiteral("1")}, {kQuoted, 2}};
    struct Case
    {
        Statement statement;
        const char* sql;
        QVariantList params;
    };
    // Values never appear in the text, only as marks, so the parameters must follow the order of
    // the marks: for an update first the values to set, then those of the condition, as in "1", 2,
    // 7. A schema is quoted apart from the table, with a dot between them.
    const Case cases[] = {
        {insertStatement(QStringLiteral("CRecipe"), row),
         R"(INSERT INTO "CRecipe" ("Ignore", "a""b") VALUES (?, ?))",
         {QStringLiteral("1"), 2}},
        {insertStatement(QStringLiteral("CRecipe"), row, QStringLiteral("zx_target")),
         R"(INSERT INTO "zx_target"."CRecipe" ("Ignore", "a""b") VALUES (?, ?))",
         {QStringLiteral("1"), 2}},
        {insertStatement(kQuoted, Row{}), R"(INSERT INTO "a""b" DEFAULT VALUES)", {}},
        {updateStatement(QStringLiteral("CRecipe"), row, QStringLiteral("rowid = ?"), {7}),
         R"(UPDATE "CRecipe" SET "Ignore" = ?, "a""b" = ? WHERE rowid = ?)",
         {QStringLiteral("1"), 2, 7}},
        {updateStatement(QStringLiteral("CRecipe"), row,
                         QStringLiteral("rowid IN (%1)").arg(parameterMarks(3)), {1, 2, 3},
                         QStringLiteral("my \"db\"")),
         R"(UPDATE "my ""db"""."CRecipe" SET "Ignore" = ?, "a""b" = ? WHERE rowid IN (?, ?, ?))",
         {QStringLiteral("1"), 2, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.statement.sql, QString::fromUtf8(c.sql));
        EXPECT_EQ(c.statement.params, c.params) << c.sql;
    }
    // An insert without columns can fall back on DEFAULT VALUES, but an UPDATE needs at least one
    // column to set, so an empty row throws.
    EXPECT_THROW(updateStatement(QStringLiteral("t"), Row{}, QStringLiteral("rowid = 1")), DbError);
}

TEST(StatementTest, SettingAColumnAgainReplacesItsValueInPlace)
{
    Row row{{QStringLiteral("Title"), QStringLiteral("a")}, {QStringLiteral("Category"), 21}};
    // Column names match without regard to case: "category" changes the value 21 to 22 while the
    // column keeps its place and first spelling, and the new DL goes to the end.
    row.set(QStringLiteral("category"), 22).set(QStringLiteral("DL"), QStringLiteral("+"));
    EXPECT_EQ(row.columns(), (QStringList{QStringLiteral("Title"), QStringLiteral("Category"),
                                          QStringLiteral("DL")}));
    EXPECT_EQ(row.value(QStringLiteral("CATEGORY")), QVariant(22));
    // A column that is not in the row gives an invalid QVariant, not an error.
    EXPECT_FALSE(row.value(QStringLiteral("Fav")).isValid());
}

// Adds nothing to its base; it gives the test that needs real files a temporary folder under a
// suite name of its own.
class StatementRunTest : public TempDirTest
{
};

// The texts run as they read: into the main file and into an attached one, with
// a column named like a word of the query language and one holding a quote.
TEST_F(StatementRunTest, InsertsAndUpdatesReachTheNamedSchema)
{
    const QString mainFile = path(QStringLiteral("main.mdb"));
    const QString otherFile = path(QStringLiteral("other.mdb"));
    const QString create = QStringLiteral("CREATE TABLE t (\"Ignore\" TEXT, \"a\"\"b\" INTEGER)");
    for (const QString& file : {mainFile, otherFile}) {
        createDatabaseFile(file);
        Connection::open(file).execute(create);
    }
    Connection connection = Connection::open(mainFile);
    // The SQL spells the schema with doubled quotes, while `other` below holds the plain name,
    // since the statement functions do the quoting themselves.
    connection.execute(QStringLiteral("ATTACH DATABASE ? AS \"my \"\"db\"\"\""), {otherFile});
    const QString other = QStringLiteral("my \"db\"");

    // The empty schema writes no prefix, and SQLite then finds `t` in the main file before the
    // attached one.
    for (const QString& schema : {QString(), other}) {
        connection.execute(insertStatement(
            QStringLiteral("t"), Row{{QStringLiteral("Ignore"), QStringLiteral("0")}, {kQuoted, 1}},
            schema));
        // Read straight after the insert, because any later insert on this connection would
        // replace it.
        const qint64 row = connection.lastInsertRowId();
        EXPECT_EQ(connection.execute(updateStatement(QStringLiteral("t"), Row{{kQuoted, 5}},
                                                     QStringLiteral("rowid = ?"), {row}, schema)),
                  1);
    }
    // "0" is the inserted text and 5 the updated value that replaced 1. Naming the schema in each
    // query shows that both files got their own row.
    EXPECT_EQ(
        connection.scalar(QStringLiteral("SELECT \"Ignore\" || '/' || \"a\"\"b\" FROM main.t"))
            .toString(),
        QStringLiteral("0/5"));
    EXPECT_EQ(connection
                  .scalar(QStringLiteral("SELECT \"Ignore\" || '/' || \"a\"\"b\" FROM "
                                         "\"my \"\"db\"\"\".t"))
                  .toString(),
              QStringLiteral("0/5"));
}

} // namespace
