/*
 * Copies pictures between files and a binary database field, and decodes them for display.
 * PictureRecords holds the rows of one key, and the copying functions work on its current row, so
 * a set must be opened before they are called. Attaching checks the file, replaces the row and
 * fills it through ReadBLOB inside one transaction. Loading goes the other way: writeField puts
 * the field into a temporary file, which readImage decodes. The copying functions report a byte
 * count, zero for nothing to copy, or a negative error number.
 */
#include "output/PictureStore.h"

#include "core/SaveFile.h"
#include "store/Blob.h"
#include "store/Connection.h"
#include "store/DbError.h"
#include "store/RecipeDatabase.h"
#include "store/RecordSet.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>

namespace output {

namespace {

const QString kRecipeIdField = QStringLiteral("recipeid");
const QString kSuffixField = QStringLiteral("suffix");

// Piece sizes of the transfers between a file and the field.
constexpr int kReadPiece = 32768;
constexpr int kReadSmallPiece = 256;
constexpr int kWritePiece = 8192;

// A failure as ReadBLOB and WriteBLOB return it: always below zero.
qint64 failureCode(long number)
{
    // Zero already means "nothing to copy", so an error without a number becomes -1; 5 and -5 both
    // become -5.
    return number == 0 ? -1 : -std::labs(number);
}

// A file that could not be read or written, with the file's error number.
struct FileFailure
{
    long number;
};

long fileErrorNumber(const QFileDevice& file)
{
    // A short read can leave the file's error at NoError, which is zero; the unspecified error
    // stands in so that the failure keeps a number of its own.
    return file.error() == QFileDevice::NoError ? long(QFileDevice::UnspecifiedError)
                                                : long(file.error());
}

// The suffix as a file name may carry it: letters and digits only, so that a
// stored value can never lead the temporary file out of its folder.
QString safeSuffix(const QString& stored)
{
    // For example, "../a.jpg" becomes "ajpg". The ASCII test is needed because isLetterOrNumber
    // also accepts letters of other scripts.
    QString safe;
    for (const QChar c : stored) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            safe += c;
    }
    return safe.left(16);
}

std::optional<QImage> readImage(const QString& path, const QSize& largest = {})
{
    QImageReader reader(path);
    // The format is told from the bytes, so a picture with a wrong or missing suffix still loads.
    reader.setDecideFormatFromContent(true);
    // Decoding straight to the size shown is much faster for large pictures.
    const QSize size = reader.size();
    // Pictures are only made smaller, never larger: with a limit of 800 x 600, one of 1600 x 600
    // is read at 800 x 300. The default limit is an invalid QSize and leaves the size alone.
    if (largest.isValid() && size.isValid() &&
        (size.width() > largest.width() || size.height() > largest.height()))
        reader.setScaledSize(size.scaled(largest, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace

PictureRecords::PictureRecords(store::Connection& pictures) : m_connection(pictures) {}

PictureRecords::~PictureRecords() = default;

void PictureRecords::open(const QString& key)
{
    // The old rows and key go first, so that a failing query leaves the set closed instead of
    // showing the previous recipe's picture.
    close();
    m_rows = std::make_unique<store::RecordSet>(
        m_connection, store::Select{store::kPhotosTable,
                                    {kRecipeIdField, kSuffixField},
                                    QStringLiteral("recipeid = ?"),
                                    {key},
                                    {}});
    m_key = key;
    if (m_rows->recordCount() > 0)
        m_rows->moveFirst();
}

void PictureRecords::close()
{
    m_rows.reset();
    m_key.clear();
}

int PictureRecords::count() const
{
    return m_rows ? m_rows->recordCount() : 0;
}

store::RecordSet& PictureRecords::rows()
{
    if (!m_rows)
        throw store::DbError(store::dberr::NoCurrentRow,
                             QStringLiteral("The picture record set is not open."));
    return *m_rows;
}

qint64 ReadBLOB(const QString& path, PictureRecords& records, const QString& field)
{
    QFile file(path);
    if (!QFileInfo(path).isFile())
        return 0;
    if (!file.open(QIODevice::ReadOnly))
        return failureCode(fileErrorNumber(file));
    const qint64 size = file.size();
    if (size == 0)
        return 0;
    try {
        store::RecordSet& rows = records.rows();
        rows.update(); // a new row must exist before its field is written in place
        // The writer is given the full size before any data, so the pieces below must add up to
        // exactly that many bytes.
        store::BlobWriter writer(records.connection(), store::kPhotosTable, field, rows.rowId(),
                                 size);
        const auto copy = [&](qint64 pieceSize) {
            const QByteArray piece = file.read(pieceSize);
            // A file that shrank since its size was taken gives a short piece; the copy stops here
            // instead of storing a cut picture.
            if (piece.size() != pieceSize)
                throw FileFailure{fileErrorNumber(file)};
            writer.append(piece);
        };
        // A file of 100000 bytes goes as 3 pieces of 32768, leaving 1696; then 6 pieces of 256,
        // leaving 160; then 160 single bytes.
        for (qint64 i = 0; i < size / kReadPiece; ++i)
            copy(kReadPiece);
        const qint64 rest = size % kReadPiece;
        for (qint64 i = 0; i < rest / kReadSmallPiece; ++i)
            copy(kReadSmallPiece);
        for (qint64 i = 0; i < rest % kReadSmallPiece; ++i)
            copy(1);
        writer.finish();
        rows.update();
    } catch (const core::NumberedError& error) {
        return failureCode(error.number());
    } catch (const FileFailure& failure) {
        return failureCode(failure.number);
    }
    return size;
}

namespace {

// Writes the field into `file`, opened here; `finish` ends the file.
template <typename File>
qint64 writeField(File& file, PictureRecords& records, const QString& field,
                  const std::function<bool(File&)>& finish)
{
    try {
        const qint64 rowId = records.rows().rowId();
        // The length is asked for before the blob is opened, because a null field has no length
        // and reads as 0 here. Quotes in the field name are doubled to keep it one quoted
        // identifier.
        const qint64 stored =
            records.connection()
                .scalar(QStringLiteral("SELECT length(\"%1\") FROM Photos WHERE rowid = ?")
                            .arg(QString(field).replace(QLatin1Char('"'), QStringLiteral("\"\""))),
                        {rowId})
                .toLongLong();
        if (stored <= 0)
            return 0;
        store::BlobReader reader(records.connection(), store::kPhotosTable, field, rowId);
        const qint64 size = reader.size();
        if (size == 0)
            return 0;
        // Opened only once the field is known to hold data, so an empty field creates no file.
        if (!file.open(QIODevice::WriteOnly))
            return failureCode(fileErrorNumber(file));
        const auto copy = [&](int pieceSize) {
            const QByteArray piece = reader.read(pieceSize);
            if (file.write(piece) != piece.size())
                throw FileFailure{fileErrorNumber(file)};
        };
        // The odd piece goes first: 20000 bytes are written as 3616 and then 2 pieces of 8192. An
        // exact multiple of 8192 has no first piece.
        if (const int first = int(size % kWritePiece); first > 0)
            copy(first);
        for (qint64 i = 0; i < size / kWritePiece; ++i)
            copy(kWritePiece);
        // Buffered data may fail to reach the disk only now, so the size is reported only after
        // the file has been ended successfully.
        if (!finish(file))
            return failureCode(fileErrorNumber(file));
        return size;
    } catch (const core::NumberedError& error) {
        return failureCode(error.number());
    } catch (const FileFailure& failure) {
        return failureCode(failure.number);
    }
}

} // namespace

qint64 WriteBLOB(const QString& path, PictureRecords& records, const QString& field)
{
    // The user's file is replaced as a whole or not at all.
    QSaveFile file(path);
    // A QSaveFile that is never committed drops its data, so each earlier return in writeField
    // leaves an existing file at the path as it was.
    return writeField<QSaveFile>(file, records, field, [](QSaveFile& f) { return core::commitSaveFile(f); });
}

QString pictureSuffix(const QString& path)
{
    // Cut to the file name first, so that a dot in a folder name does not count: "/a.b/photo"
    // gives an empty suffix, "x.tar.gz" gives "gz".
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

AttachResult attachPicture(PictureRecords& records, const QString& key, const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() == 0)
        return {AttachOutcome::MissingOrEmpty, 0, picturetext::MissingOrEmpty};
    // Decoded in full before the database is touched, so an unreadable file cannot cost the recipe
    // its present picture.
    if (!readImage(path))
        return {AttachOutcome::NotAPicture, 0, picturetext::NotAPicture};

    try {
        store::Transaction transaction(records.connection());
        records.open(key);
        if (records.count() > 1) {
            records.close();
            return {AttachOutcome::SeveralStored, 0, picturetext::SeveralStored};
        }
        // Deleting and adding share the transaction, so the old picture is gone for good only when
        // the new one is stored completely.
        if (records.count() == 1)
            records.rows().deleteCurrent();
        store::RecordSet& rows = records.rows();
        rows.addNew();
        rows.setField(kRecipeIdField, key);
        rows.setField(kSuffixField, pictureSuffix(path));
        const qint64 bytes = ReadBLOB(path, records, kPhotoField);
        // Zero is a failure here too: the file had content when checked above, so it has vanished
        // or been emptied since.
        if (bytes <= 0) {
            records.close(); // the transaction takes the new row back
            return {AttachOutcome::Failed, bytes,
                    QStringLiteral("The picture could not be stored (error %1).").arg(-bytes)};
        }
        transaction.commit();
        return {AttachOutcome::Attached, bytes, {}};
    } catch (const core::NumberedError& error) {
        // The transaction has already ended uncommitted when this runs; the record set is closed
        // because its rows may no longer match the table.
        records.close();
        return {AttachOutcome::Failed, 0,
                QStringLiteral("The picture could not be stored (error %1: %2).")
                    .arg(error.number())
                    .arg(error.description())};
    }
}

bool detachPicture(PictureRecords& records, const QString& key)
{
    records.open(key);
    if (records.count() == 0)
        return false;
    records.rows().deleteCurrent();
    // Reopened so that everyone sharing the record set sees the rows that are left.
    records.open(key);
    return true;
}

std::optional<QImage> loadStoredPicture(PictureRecords& records, const QSize& largest)
{
    // The count is 0 for a closed set as well as an empty one, so rows() below does not throw for
    // want of an open set.
    if (records.count() == 0)
        return std::nullopt;
    const QTemporaryDir folder; // made readable by this user only
    if (!folder.isValid())
        return std::nullopt;
    try {
        const QString suffix = safeSuffix(records.rows().field(kSuffixField).toString());
        const QString file = folder.filePath(QStringLiteral("tmpphoto.") + suffix);
        // A private file needs no safe replacing (which waits for the disk).
        QFile temporary(file);
        // Closing flushes the file before it is decoded. Zero or less covers an empty field as
        // well as a failed copy.
        if (writeField<QFile>(temporary, records, kPhotoField, [](QFile& f) {
                f.close();
                return f.error() == QFileDevice::NoError;
            }) <= 0)
            return std::nullopt;
        std::optional<QImage> image = readImage(file, largest);
        QFile::remove(file);
        return image;
    } catch (const core::NumberedError&) {
        return std::nullopt;
    }
}

std::optional<QImage> loadPictureOf(store::Connection& pictures, const QString& key,
                                   const QSize& largest)
{
    try {
        // Uses a record set of its own, so that the row shown in a shared one does not change.
        PictureRecords records(pictures);
        records.open(key);
        return loadStoredPicture(records, largest);
    } catch (const core::NumberedError&) {
        return std::nullopt;
    }
}

} // namespace output
