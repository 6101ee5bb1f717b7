#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace store {
class Connection;
class RecordSet;
} // namespace store

namespace output {

// Column names of the picture table.
inline const QString kPhotoField = QStringLiteral("photo");

// The picture record set: the `Photos` rows of one picture key on the pictures
// connection. The picture window and the detail form share one.
class PictureRecords
{
public:
    explicit PictureRecords(store::Connection& pictures);
    PictureRecords(const PictureRecords&) = delete;
    PictureRecords& operator=(const PictureRecords&) = delete;
    ~PictureRecords();

    // Closes the rows if open and opens them again on the rows of `key`.
    void open(const QString& key);
    void close();
    bool isOpen() const { return m_rows != nullptr; }
    int count() const; // 0 when closed
    const QString& key() const { return m_key; }

    store::RecordSet& rows(); // throws when closed
    store::Connection& connection() { return m_connection; }

private:
    store::Connection& m_connection;
    std::unique_ptr<store::RecordSet> m_rows;
    QString m_key;
};

// Copies the whole file at `path` into the binary field of the current row in
// pieces (32768 bytes, then 256, then single bytes) and stores the row. The
// number of bytes; 0 when the file is missing or empty; the negated error
// number on a failure.
qint64 ReadBLOB(const QString& path, PictureRecords& records, const QString& field);

// Writes the whole binary field of the current row into the file at `path`
// (replaced as a whole) in pieces of 8192 bytes after a first piece of the
// remainder. The number of bytes; 0 when the field is empty (no file is
// written); the negated error number on a failure.
qint64 WriteBLOB(const QString& path, PictureRecords& records, const QString& field);

// The stored suffix of a picture file: the text after the last "." of its file
// name; empty when the name has none.
QString pictureSuffix(const QString& path);

enum class AttachOutcome { Attached, MissingOrEmpty, NotAPicture, SeveralStored, Failed };

struct AttachResult
{
    AttachOutcome outcome = AttachOutcome::Failed;
    qint64 bytes = 0;
    QString message; // for the user; empty when attached
};

// Attaches the picture file at `path` under `key`, replacing a picture stored
// there. A file that is missing, empty or no picture the program can show is
// not attached; nothing is stored half.
AttachResult attachPicture(PictureRecords& records, const QString& key, const QString& path);

// Removes the picture stored under `key`. False when there was none.
bool detachPicture(PictureRecords& records, const QString& key);

// The picture of the current row of an open record set, written to a file
// named "tmpphoto." and the stored suffix in a private temporary folder,
// loaded and removed at once. Nothing when there is no row or it cannot be
// loaded. A picture larger than `largest` (when given) is read at that size.
std::optional<QImage> loadStoredPicture(PictureRecords& records, const QSize& largest = {});

// The same for the picture stored under `key`.
std::optional<QImage> loadPictureOf(store::Connection& pictures, const QString& key,
                                   const QSize& largest = {});

// The largest size a printed picture needs: its rectangle at about 290 dots
// per inch.
inline constexpr QSize kPrintedPictureSize{800, 600};

// Messages of the picture commands.
namespace picturetext {
inline const QString MissingOrEmpty =
    QStringLiteral("The picture file is missing or empty; nothing was attached.");
inline const QString NotAPicture = QStringLiteral(
    "The file is not a picture that can be shown (BMP, JPEG or GIF); nothing was attached.");
inline const QString SeveralStored = QStringLiteral(
    "More than one picture is stored for this recipe; nothing was attached.");
inline const QString NoPicturesInMyRecipes =
    QStringLiteral("Recipes of MyRecipes have no pictures.");
} // namespace picturetext

} // namespace output
