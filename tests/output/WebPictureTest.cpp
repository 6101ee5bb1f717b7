/*
 * Downloads pictures from the tests' web server and checks what reaches the Photos table, and what
 * is said when nothing does. SetUp makes a new pictures database for each test and keeps its
 * connection in m_db, which the tests hand to the code under test and then query themselves. One
 * test attaches under a key it chooses, the other by database path and recipe number, from which
 * store::pictureKey makes the key.
 */
#include "output/WebPicture.h"
#include "store/Catalog.h"
#include "store/Connection.h"
#include "store/RecipeDatabase.h"
#include "support/TempDir.h"
#include "support/WebServerSuite.h"

#include <QImage>

namespace {

using output::AttachOutcome;

// Pictures named by web pages, downloaded from the tests' web server into a
// pictures database of their own.
class WebPictureTest : public WebServerSuite<TempDirTest>
{
protected:
    void SetUp() override
    {
        WebServerSuite::SetUp();
        // The order matters: the file must exist before it is opened, and the table before a test
        // attaches or counts.
        store::createDatabaseFile(path(QStringLiteral("pictures.mdb")));
        m_db.emplace(store::Connection::open(path(QStringLiteral("pictures.mdb"))));
        store::Catalog(*m_db).createTable(store::photosTableDef());
    }

    static exchange::web::FetchOptions quick()
    {
        exchange::web::FetchOptions options;
        options.timeoutMs = 3000;
        return options;
    }

    // Counts the rows under every key, so a picture stored under a wrong key is noticed too.
    qint64 picturesStored()
    {
        return m_db->scalar(QStringLiteral("SELECT count(*) FROM Photos")).toLongLong();
    }

    // Optional because the connection can be opened only after SetUp has created the file.
    std::optional<store::Connection> m_db;
};

TEST_F(WebPictureTest, DownloadedPictureIsAttachedOrSaysWhyNot)
{
    const struct
    {
        const char* address; // a path on the server, or a whole address
        AttachOutcome outcome;
        // Tells the two Failed cases apart: "could not be" for a page the server lacks, "cannot
        // be" for an ftp address.
        const char* said;    // part of the message when not attached
    } cases[] = {
        {"/picture.png", AttachOutcome::Attached, ""},
        {"/missing", AttachOutcome::Failed, "could not be downloaded"},
        {"/not-a-picture", AttachOutcome::NotAPicture, "not a picture"},
        {"ftp://pictures.example/pie.jpg", AttachOutcome::Failed, "cannot be downloaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // The server's address is known only at run time, so a leading slash marks a path to be
        // completed; the ftp address is passed on as it stands.
        const QString address = QLatin1StringView(c.address).startsWith(u'/')
                                    ? s_server->at(QString::fromLatin1(c.address)).toString()
                                    : QString::fromLatin1(c.address);
        output::PictureRecords records(*m_db);
        const output::AttachResult result =
            output::attachWebPicture(records, QStringLiteral("key"), address, quick());
        EXPECT_EQ(result.outcome, c.outcome) << result.message.toStdString();
        EXPECT_TRUE(result.message.contains(QLatin1StringView(c.said))) << result.message.toStdString();
        EXPECT_EQ(picturesStored(), c.outcome == AttachOutcome::Attached ? 1 : 0);
        // Each round expects 0 or 1 rows in all. Without this delete, the picture of the first
        // round would still be counted in the "/missing" round.
        m_db->execute(QStringLiteral("DELETE FROM Photos"));
    }
}

TEST_F(WebPictureTest, ImportedRecipeGetsItsPictureUnderItsKey)
{
    const QString database = path(QStringLiteral("Recipes.mdb"));
    // The result holds a problem text, so an empty one means success here.
    EXPECT_FALSE(output::attachImportedPicture(*m_db, database, 7,
                                               s_server->at(QStringLiteral("/picture.png")).toString(),
                                               quick()));
    const std::optional<QImage> stored =
        output::loadPictureOf(*m_db, store::pictureKey(database, 7));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), QSize(24, 16));
    EXPECT_EQ(stored->pixelColor(3, 3), QColor(200, 40, 40));

    // A failed download leaves a line for the user and stores nothing.
    const std::optional<QString> problem = output::attachImportedPicture(
        *m_db, database, 8, s_server->at(QStringLiteral("/missing")).toString(), quick());
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->startsWith("The picture was not attached: ")) << problem->toStdString();
    EXPECT_FALSE(output::loadPictureOf(*m_db, store::pictureKey(database, 8)));

    // No picture named, or a recipe of MyRecipes: nothing to do, nothing said.
    EXPECT_FALSE(output::attachImportedPicture(*m_db, database, 9, QString(), quick()));
    // The picture address is a good one, so only the database name MyRecipes.mdb keeps it from
    // being stored. The final count of 1 is the picture of recipe 7.
    EXPECT_FALSE(output::attachImportedPicture(
        *m_db, path(QStringLiteral("MyRecipes.mdb")), 9,
        s_server->at(QStringLiteral("/picture.png")).toString(), quick()));
    EXPECT_EQ(picturesStored(), 1);
}

} // namespace
