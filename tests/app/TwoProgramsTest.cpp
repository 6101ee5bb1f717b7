// Two programs on one recipe database: zestra-cli (or this test, holding a
// connection as the program does) beside a helper that holds a write or a read
// open. Reads go on; a write that meets the other's lock waits a bounded time,
// then says the database is in use, writes nothing and leaves the program
// running; what the other committed shows in the next listing.

#include "CliRunTest.h"
#include "core/ErrorReport.h"
#include "core/HandlerGuard.h"
#include "store/Connection.h"
#include "store/DbError.h"
#include "store/RecordSet.h"
#include "support/ScriptedPrompter.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kPassword = QStringLiteral("quince");

// The helper holding its lock until told to end.
class OtherProgram
{
public:
    OtherProgram(const QString& mode, const QString& database)
    {
        m_process.start(QStringLiteral(ZESTRA_TEST_HELPER), {mode, database, kPassword});
        const QByteArray ready = mode == QLatin1String("hold-write") ? "holding" : "reading";
        while (!m_output.contains(ready) && m_process.waitForReadyRead(10000))
            m_output += m_process.readAllStandardOutput();
    }
    ~OtherProgram() { end(QByteArray()); }

    bool ready() const { return m_output.contains("holding") || m_output.contains("reading"); }
    QByteArray errors() { return m_process.readAllStandardError(); }

    // Commits its write ("commit") or ends without it.
    void end(const QByteArray& word)
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.write(word + '\n');
        m_process.closeWriteChannel();
        m_process.waitForFinished(10000);
        m_output += m_process.readAllStandardOutput();
    }
    bool committed() const { return m_output.contains("committed"); }

private:
    QProcess m_process;
    QByteArray m_output;
};

class TwoProgramsTest : public CliRunTest
{
protected:
    void SetUp() override
    {
        installData();
        ASSERT_EQ(run({QStringLiteral("mark"), QStringLiteral("1"), QStringLiteral("2")}).code, 0);
    }

    QString recipes() const { return path(QStringLiteral("share/saporia-zestra/Recipes.mdb")); }

    QString column(const QString& name, int id) const
    {
        store::Connection db = store::Connection::open(recipes(), kPassword);
        return db.scalar(QStringLiteral("SELECT %1 FROM CRecipe WHERE RecipeID = ?").arg(name), {id})
            .toString();
    }

    QString listedTitle(int id)
    {
        const Run list = run({QStringLiteral("list"), QStringLiteral("--json")});
        EXPECT_EQ(list.code, 0) << list.err.toStdString();
        for (const QJsonValue row : QJsonDocument::fromJson(list.out.toUtf8()).array())
            if (row[QStringLiteral("id")].toInt() == id)
                return row[QStringLiteral("title")].toString();
        return {};
    }
};

// The other program holds a write: reading goes on, a write waits and then says
// so, and once the other has committed the listing shows its change and the
// write goes through.
TEST_F(TwoProgramsTest, AWriteMeetingTheOthersWriteWaitsAndSaysSo)
{
    const QString title = column(QStringLiteral("Title"), 1);
    const QString category = column(QStringLiteral("Category"), 1);
    OtherProgram other(QStringLiteral("hold-write"), recipes());
    ASSERT_TRUE(other.ready()) << other.errors().toStdString();

    EXPECT_EQ(listedTitle(1), title); // a read goes on, without the other's uncommitted change
    EXPECT_EQ(run({QStringLiteral("show"), QStringLiteral("1")}).code, 0);

    QElapsedTimer timer;
    timer.start();
    const Run refused = run({QStringLiteral("set-category"), QStringLiteral("Breads"),
                             QStringLiteral("--marked")});
    const qint64 waited = timer.elapsed();
    EXPECT_NE(refused.code, 0);
    EXPECT_EQ(refused.err.trimmed(), core::kDatabaseInUse);
    EXPECT_GE(waited, store::kBusyTimeoutMs - 500);
    EXPECT_LT(waited, store::kBusyTimeoutMs + 5000);

    other.end("commit");
    ASSERT_TRUE(other.committed());
    EXPECT_EQ(column(QStringLiteral("Category"), 1), category); // nothing of the refused write
    EXPECT_EQ(listedTitle(1), QStringLiteral("held"));

    const Run again = run({QStringLiteral("set-category"), QStringLiteral("Breads"),
                           QStringLiteral("--marked")});
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_NE(column(QStringLiteral("Category"), 1), category);
}

// The other program is in the middle of reading: a write goes ahead, but its
// commit waits for the reader; past the wait it is rolled back whole.
TEST_F(TwoProgramsTest, ACommitThatWaitsForAReaderIsRolledBackWhole)
{
    const QString category = column(QStringLiteral("Category"), 1);
    OtherProgram other(QStringLiteral("hold-read"), recipes());
    ASSERT_TRUE(other.ready()) << other.errors().toStdString();

    const Run refused = run({QStringLiteral("set-category"), QStringLiteral("Breads"),
                             QStringLiteral("--marked")});
    EXPECT_NE(refused.code, 0);
    EXPECT_EQ(refused.err.trimmed(), core::kDatabaseInUse);
    other.end(QByteArray());
    EXPECT_EQ(column(QStringLiteral("Category"), 1), category);
    store::Connection db = store::Connection::open(recipes(), kPassword);
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// This process keeps its connection open as the program does. Its write under
// the window guard meets the other's lock: the user is told, the program goes
// on; after the other's commit a listing built again shows the change.
TEST_F(TwoProgramsTest, TheProgramIsToldAndGoesOn)
{
    store::Connection db = store::Connection::open(recipes(), kPassword);
    const int before = store::RecordSet(db, store::Select{QStringLiteral("CRecipe"), {}, {}, {}, {}})
                           .recordCount();
    ScriptedPrompter prompter;
    QList<int> ends;
    core::HandlerGuard guard(prompter, [&](int code) { ends << code; });
    {
        OtherProgram other(QStringLiteral("hold-write"), recipes());
        ASSERT_TRUE(other.ready()) << other.errors().toStdString();
        // A read of this process goes on.
        EXPECT_EQ(store::RecordSet(db, store::Select{QStringLiteral("CRecipe"), {}, {}, {}, {}})
                      .recordCount(),
                  before);
        bool finished = false;
        EXPECT_FALSE(guard.run(QStringLiteral("cmdSetCategory"), [&] {
            core::atLabel(QStringLiteral("SetCategory"), [&] {
                store::Transaction transaction(db);
                db.execute(QStringLiteral("UPDATE CRecipe SET Category = '3'"));
                transaction.commit();
            });
            finished = true;
        }));
        EXPECT_FALSE(finished);
        EXPECT_EQ(prompter.texts(), QStringList{core::kDatabaseInUse});
        EXPECT_TRUE(ends.isEmpty());
        EXPECT_FALSE(guard.ended());

        other.end("commit");
        ASSERT_TRUE(other.committed());
    }
    // The next listing shows what the other wrote, and the next write goes through.
    store::RecordSet listing(db, store::Select{QStringLiteral("CRecipe"),
                                               {QStringLiteral("Title")},
                                               QStringLiteral("RecipeID = 1"),
                                               {},
                                               {}});
    ASSERT_EQ(listing.recordCount(), 1);
    listing.moveFirst();
    EXPECT_EQ(listing.field(0).toString(), QStringLiteral("held"));
    EXPECT_TRUE(guard.run(QStringLiteral("cmdSetCategory"), [&] {
        store::Transaction transaction(db);
        db.execute(QStringLiteral("UPDATE CRecipe SET Category = '3' WHERE RecipeID = 1"));
        transaction.commit();
    }));
    EXPECT_EQ(column(QStringLiteral("Category"), 1), QStringLiteral("3"));
}

} // namespace
