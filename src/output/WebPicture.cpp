/*
 * Fetches the picture an address names and attaches it to a recipe's picture records.
 * attachWebPicture checks the address, downloads it and writes the bytes to a temporary file for
 * attachPicture. The two attachImportedPicture functions wrap this for imports: one opens the
 * pictures database and passes it to the other, which builds the record key. Their result is a
 * message to show, so an empty one means either attached or nothing to do.
 */
#include "output/WebPicture.h"

#include "core/ErrorReport.h"
#include "store/Catalog.h"
#include "store/Connection.h"
#include "store/DbError.h"
#include "store/RecipeDatabase.h"

#include <QFile>
#include <QTemporaryDir>

namespace output {

namespace {

AttachResult notAttached(AttachOutcome outcome, const QString& why)
{
    return {outcome, 0, why};
}

// The suffix to store for downloaded bytes: by the content type the server
// named, else by the address's file name. Pictures are read by their content,
// so the suffix only names the file a picture is written to.
QString downloadedSuffix(const QByteArray& contentType, const QUrl& address)
{
    // Parameters after the semicolon are dropped, so "image/jpeg; q=1" compares as "image/jpeg".
    const QByteArray type = contentType.split(';').first().trimmed().toLower();
    if (type == "image/jpeg" || type == "image/jpg" || type == "image/pjpeg")
        return QStringLiteral("jpg");
    // "image/png" gives "png". A subtype with a plus sign, such as "svg+xml", or one longer than 8
    // characters makes no usable suffix and falls through to the name in the address.
    if (type.startsWith("image/")) {
        const QString sub = QString::fromLatin1(type.mid(6));
        if (!sub.isEmpty() && sub.size() <= 8 && !sub.contains(u'+'))
            return sub;
    }
    const QString fromName = pictureSuffix(address.path());
    return fromName.isEmpty() ? QStringLiteral("jpg") : fromName.toLower();
}

} // namespace

AttachResult attachWebPicture(PictureRecords& records, const QString& key, const QString& address,
                              const exchange::web::FetchOptions& options)
{
    // A file address needs no download, so it goes straight to attachPicture and skips the checks
    // for web addresses.
    const QUrl given(address.trimmed());
    if (given.isLocalFile())
        return attachPicture(records, key, given.toLocalFile());

    QString refusal;
    const std::optional<QUrl> url = exchange::web::webAddress(address, &refusal);
    if (!url)
        return notAttached(AttachOutcome::Failed,
                           QStringLiteral("The picture %1 cannot be downloaded: %2.")
                               .arg(address, refusal));
    const exchange::web::FetchResult fetched = exchange::web::fetchPage(*url, options);
    if (fetched.failure)
        return notAttached(AttachOutcome::Failed,
                           QStringLiteral("The picture %1 could not be downloaded: %2.")
                               .arg(address, *fetched.failure));
    if (fetched.body.isEmpty())
        return notAttached(AttachOutcome::MissingOrEmpty, picturetext::MissingOrEmpty);

    // The bytes go through a private file, as a picture the user chooses does.
    QTemporaryDir folder;
    // QTemporaryDir deletes the folder with its contents when this function returns, so the file
    // lasts just long enough for the attachPicture call at the end.
    if (!folder.isValid())
        return notAttached(AttachOutcome::Failed,
                           QStringLiteral("The picture %1 could not be kept: no temporary folder.")
                               .arg(address));
    const QString file =
        folder.filePath(QStringLiteral("picture.") + downloadedSuffix(fetched.contentType, *url));
    QFile out(file);
    // QFile buffers what it writes, so a full disk may show only at flush(); without that test a
    // cut-off picture could be attached.
    if (!out.open(QIODevice::WriteOnly) || out.write(fetched.body) != fetched.body.size() ||
        !out.flush())
        return notAttached(AttachOutcome::Failed,
                           QStringLiteral("The picture %1 could not be kept: %2.")
                               .arg(address, out.errorString()));
    out.close();
    return attachPicture(records, key, file);
}

// Exceptions from the database are not caught here and reach the caller, which the overload below
// relies on.
std::optional<QString> attachImportedPicture(store::Connection& pictures,
                                             const QString& databasePath, qint64 recipeId,
                                             const QString& address,
                                             const exchange::web::FetchOptions& options)
{
    // A blank address or a database that isMyRecipesPath recognises is no error, so there is no
    // message.
    if (address.trimmed().isEmpty() || store::isMyRecipesPath(databasePath))
        return std::nullopt;
    PictureRecords records(pictures);
    const AttachResult result =
        attachWebPicture(records, store::pictureKey(databasePath, recipeId), address, options);
    if (result.outcome == AttachOutcome::Attached)
        return std::nullopt;
    return QStringLiteral("The picture was not attached: ") + result.message;
}

std::optional<QString> attachImportedPicture(const QString& installFolder,
                                             const QString& databasePath, qint64 recipeId,
                                             const QString& address,
                                             const exchange::web::FetchOptions& options)
{
    // Tested here as well, before the database is opened; otherwise an import without a picture
    // would report a missing pictures database.
    if (address.trimmed().isEmpty() || store::isMyRecipesPath(databasePath))
        return std::nullopt;
    const QString noDatabase =
        QStringLiteral("The picture was not attached: there is no pictures database.");
    if (installFolder.isEmpty())
        return noDatabase;
    // The attaching stays inside the try block, so numbered errors raised while the picture is
    // stored also become messages; exceptions of other types pass through.
    try {
        store::Connection pictures = store::openPicturesDatabase(installFolder);
        // A database without the photos table is reported just like a missing file.
        if (!store::Catalog(pictures).hasTable(store::kPhotosTable))
            return noDatabase;
        return attachImportedPicture(pictures, databasePath, recipeId, address, options);
    } catch (const core::NumberedError& error) {
        // Only the missing file gets the fixed text; other numbered errors show their own
        // description.
        if (error.number() == store::dberr::MissingFile)
            return noDatabase;
        return QStringLiteral("The picture was not attached: ") + error.description();
    }
}

} // namespace output
