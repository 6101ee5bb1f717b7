/*
 * Exercises the storing of picture files in the Photos table and the way back out to files and
 * images. The fixture gives each test a new database in the temporary folder, with one connection
 * that both the picture records and the direct SQL checks use. A typical test writes a small
 * picture, attaches it under a text key, and then looks at the row itself or exports the field and
 * compares it with the source. Before an export or a load from the records, the key has to be
 * opened on them, because those calls are given only the records and no key.
 */
#include "output/PictureStore.h"
#include "store/Catalog.h"
#include "store/Connection.h"
#include "store/RecipeDatabase.h"
#include "store/RecordSet.h"
#include "support/TempDir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>

namespace {

using output::AttachOutcome;

class PictureStoreTest : public TempDirTest
{
protected:
    // The file has to exist before it is opened, and the table is created through the open
    // connection. Each test therefore starts with an empty Photos table and may reuse keys that
    // other tests use.
    void SetUp() override
    {
        store::createDatabaseFile(path(QStringLiteral("pictures.mdb")));
        m_db.emplace(store::Connection::open(path(QStringLiteral("pictures.mdb"))));
        store::Catalog(*m_db).createTable(store::photosTableDef());
        m_records.emplace(*m_db);
    }

    // A small picture file in `format`; gives its path.
    QString picture(const QString& name, const char* format, QColor colour = Qt::red,
                    QSize size = {40, 30})
    {
        // The format is passed to save() explicitly, so the file name need not reveal it; one test
        // saves a BMP under a name with no suffix. EXPECT is used because an ASSERT cannot stand
        // in a function that returns a value.
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString file = path(name);
        EXPECT_TRUE(image.save(file, format));
        return file;
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        // The QFile is closed by its destructor on return, which flushes the bytes, so the caller
        // can read the file at once. Empty bytes still create the file, which is how the "empty"
        // case gets one.
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // A file that cannot be opened reads as no bytes at all, just like an empty one. The export
    // tests therefore also compare the byte count that WriteBLOB returns.
    static QByteArray contents(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Counts in SQL rather than through m_records, so the check sees the table itself. A second
    // attach that added a row instead of replacing it would give 2 here.
    qint64 rowsOf(const QString& key)
    {
        return m_db->scalar(QStringLiteral("SELECT count(*) FROM Photos WHERE recipeid = ?"), {key})
            .toLongLong();
    }

    // A null suffix and an empty one look alike to the callers, since QString's comparison does
    // not tell them apart.
    QString suffixOf(const QString& key)
    {
        return m_db->scalar(QStringLiteral("SELECT suffix FROM Photos WHERE recipeid = ?"), {key})
            .toString();
    }

    std::optional<store::Connection> m_db;
    // Built over *m_db and declared after it: members are destroyed in reverse order, so the
    // records go before the connection they were given.
    std::optional<output::PictureRecords> m_records;
};

TEST_F(PictureStoreTest, AttachingAgainReplacesThePicture)
{
    const QString first = picture(QStringLiteral("a.jpg"), "JPG");
    // The second picture differs in format, colour and suffix, so anything left over from the
    // first would show in the row or in the export.
    const QString second = picture(QStringLiteral("b.bmp"), "BMP", Qt::blue);
    ASSERT_EQ(output::attachPicture(*m_records, QStringLiteral("12"), first).outcome,
              AttachOutcome::Attached);
    const auto result = output::attachPicture(*m_records, QStringLiteral("12"), second);
    ASSERT_EQ(result.outcome, AttachOutcome::Attached);
    // The count is the size of the file on disk, not that of the decoded image.
    EXPECT_EQ(result.bytes, QFileInfo(second).size());
    EXPECT_EQ(rowsOf(QStringLiteral("12")), 1);
    EXPECT_EQ(suffixOf(QStringLiteral("12")), QStringLiteral("bmp"));

    // WriteBLOB reads the field of the record opened here. Comparing the export byte for byte
    // shows that the file's own bytes were stored, not a picture encoded anew.
    m_records->open(QStringLiteral("12"));
    const QString exported = path(QStringLiteral("out.bmp"));
    EXPECT_EQ(output::WriteBLOB(exported, *m_records, output::kPhotoField), result.bytes);
    EXPECT_EQ(contents(exported), contents(second));
}

TEST_F(PictureStoreTest, SuffixIsTheTextAfterTheLastDotOfTheFileName)
{
    const QString file = picture(QStringLiteral("holiday.photo.jpg"), "JPG", Qt::green);
    ASSERT_EQ(output::attachPicture(*m_records, QStringLiteral("Party7"), file).outcome,
              AttachOutcome::Attached);
    // Cutting at the first dot would give "photo.jpg" here.
    EXPECT_EQ(suffixOf(QStringLiteral("Party7")), QStringLiteral("jpg"));
    const auto shown = output::loadPictureOf(*m_db, QStringLiteral("Party7"));
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->size(), QSize(40, 30));

    // A folder with a dot does not lend its name to a file without one.
    QDir().mkpath(path(QStringLiteral("my.pics")));
    const QString bare = picture(QStringLiteral("my.pics/photo"), "BMP");
    // Searching the whole path for the last dot would give "pics/photo". The picture has to be
    // attached and loaded even so, without a suffix to tell its format.
    EXPECT_EQ(output::pictureSuffix(bare), QString());
    ASSERT_EQ(output::attachPicture(*m_records, QStringLiteral("8"), bare).outcome,
              AttachOutcome::Attached);
    EXPECT_EQ(suffixOf(QStringLiteral("8")), QString());
    EXPECT_TRUE(output::loadPictureOf(*m_db, QStringLiteral("8")).has_value());
}

TEST_F(PictureStoreTest, RefusedFilesStoreNothingAndKeepThePictureBefore)
{
    // The picture to keep is a PNG while every refused file is named .jpg or is no file, so the
    // suffix alone shows whether the old row survived.
    const QString kept = picture(QStringLiteral("kept.png"), "PNG");
    ASSERT_EQ(output::attachPicture(*m_records, QStringLiteral("5"), kept).outcome,
              AttachOutcome::Attached);

    QByteArray jpeg = contents(picture(QStringLiteral("whole.jpg"), "JPG", Qt::yellow, {400, 300}));
    struct Case
    {
        const char* name;
        QString file;
        AttachOutcome outcome;
    };
    // The files are written while this array is built, before the first attach in the loop.
    // "nowhere.jpg" is deliberately never written, and the folder counts as missing, not as a bad
    // picture.
    const Case cases[] = {
        {"missing", path(QStringLiteral("nowhere.jpg")), AttachOutcome::MissingOrEmpty},
        {"empty", writeFile(QStringLiteral("empty.jpg"), {}), AttachOutcome::MissingOrEmpty},
        {"a folder", dir(), AttachOutcome::MissingOrEmpty},
        {"text", writeFile(QStringLiteral("notes.jpg"), "not a picture at all\r\n"),
         AttachOutcome::NotAPicture},
        {"header only", writeFile(QStringLiteral("head.jpg"), jpeg.left(20)),
         AttachOutcome::NotAPicture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases aim at the same key, which already holds a picture. A refusal must come before
        // the old row is touched: the row count stays 1 and the suffix stays png after each one.
        const auto result = output::attachPicture(*m_records, QStringLiteral("5"), c.file);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_EQ(rowsOf(QStringLiteral("5")), 1);
        EXPECT_EQ(suffixOf(QStringLiteral("5")), QStringLiteral("png"));
    }

    // A truncated JPEG either shows in part or is refused; either way the table
    // holds one whole picture for the key.
    const QString cut = writeFile(QStringLiteral("cut.jpg"), jpeg.left(jpeg.size() / 2));
    const auto result = output::attachPicture(*m_records, QStringLiteral("5"), cut);
    EXPECT_TRUE(result.outcome == AttachOutcome::Attached ||
                result.outcome == AttachOutcome::NotAPicture);
    // The suffix is left unchecked, since it is jpg or png depending on whether the decoder
    // accepted the half file.
    EXPECT_EQ(rowsOf(QStringLiteral("5")), 1);
}

TEST_F(PictureStoreTest, LargePictureTravelsInPiecesUnchanged)
{
    // About 20 MB, with a remainder that takes every piece size.
    const QString file = picture(QStringLiteral("large.bmp"), "BMP", Qt::darkCyan, {2601, 2600});
    // At 24 bits a pixel, a row of 2601 pixels takes 7803 bytes, padded to 7804. With 2600 rows
    // and 54 header bytes that makes 20,290,454 bytes: 619 pieces of 32768, then 27 of 256, then
    // 150 bytes. The assertions below fail if a changed picture size no longer leaves both kinds
    // of remainder.
    const qint64 size = QFileInfo(file).size();
    ASSERT_GT(size, 20'000'000);
    ASSERT_GE(size % 32768, 256);
    ASSERT_NE(size % 32768 % 256, 0);

    const auto result = output::attachPicture(*m_records, QStringLiteral("Big1"), file);
    ASSERT_EQ(result.outcome, AttachOutcome::Attached) << result.message.toStdString();
    EXPECT_EQ(result.bytes, size);

    m_records->open(QStringLiteral("Big1"));
    const QString exported = path(QStringLiteral("large-out.bmp"));
    EXPECT_EQ(output::WriteBLOB(exported, *m_records, output::kPhotoField), size);
    // Comparing hashes keeps a failure message to 32 bytes a side instead of two 20 MB arrays.
    EXPECT_EQ(QCryptographicHash::hash(contents(exported), QCryptographicHash::Sha256),
              QCryptographicHash::hash(contents(file), QCryptographicHash::Sha256));
}

TEST_F(PictureStoreTest, DetachRemovesOnlyThatKeysPicture)
{
    const QString file = picture(QStringLiteral("p.bmp"), "BMP");
    output::attachPicture(*m_records, QStringLiteral("3"), file);
    // One key is the ending of the other, so a delete that matched loosely would take both rows.
    output::attachPicture(*m_records, QStringLiteral("Desserts3"), file);

    EXPECT_FALSE(output::detachPicture(*m_records, QStringLiteral("4")));
    EXPECT_TRUE(output::detachPicture(*m_records, QStringLiteral("3")));
    EXPECT_EQ(rowsOf(QStringLiteral("3")), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("Desserts3")), 1);
    // The result tells whether there was a picture to remove, so a second detach of the same key
    // gives false, like the key "4" that never had one.
    EXPECT_FALSE(output::detachPicture(*m_records, QStringLiteral("3")));
}

TEST_F(PictureStoreTest, EmptyFieldAndUnwritableTargetWriteNoFile)
{
    // The row is inserted directly because attachPicture refuses an empty file and could not
    // produce it.
    m_db->execute(QStringLiteral("INSERT INTO Photos (recipeid, suffix, photo) VALUES (?, ?, ?)"),
                  {QStringLiteral("9"), QStringLiteral("jpg"), QByteArray()});
    m_records->open(QStringLiteral("9"));
    const QString target = path(QStringLiteral("none.jpg"));
    // Zero means there was nothing to write, and the target must not be created. A target that
    // cannot be written gives a negative number instead, as checked below with a folder that does
    // not exist.
    EXPECT_EQ(output::WriteBLOB(target, *m_records, output::kPhotoField), 0);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(output::loadStoredPicture(*m_records).has_value());

    output::attachPicture(*m_records, QStringLiteral("10"), picture(QStringLiteral("x.bmp"), "BMP"));
    m_records->open(QStringLiteral("10"));
    EXPECT_LT(output::WriteBLOB(path(QStringLiteral("no/such/folder/x.bmp")), *m_records,
                                output::kPhotoField),
              0);
}

TEST_F(PictureStoreTest, StoredSuffixCannotLeadTheTemporaryFileElsewhere)
{
    output::attachPicture(*m_records, QStringLiteral("11"), picture(QStringLiteral("y.bmp"), "BMP"));
    // Pasted unchanged into a temporary file's path, this suffix would climb three folders and
    // could come back down into the test's own folder as "evil". The last check looks for that
    // file, while the picture must still load.
    m_db->execute(QStringLiteral("UPDATE Photos SET suffix = ? WHERE recipeid = '11'"),
                  {QStringLiteral("/../../../") + QFileInfo(dir()).fileName() + QStringLiteral("/evil")});
    m_records->open(QStringLiteral("11"));
    EXPECT_TRUE(output::loadStoredPicture(*m_records).has_value());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("evil"))));
}

} // namespace
