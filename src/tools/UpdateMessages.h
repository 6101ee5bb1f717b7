/*
 * Holds the fixed texts of the update check; those that end in a space are prefixes, to which the
 * control appends an address or a reason, except for the window's note.
 */
#pragma once

#include <QString>

// The update check's texts.
namespace tools::update {

inline const QString WindowCaption = QStringLiteral("Check for new version of Saporia");
inline const QString Note = QStringLiteral(
    "Once the new version (if any) is downloaded you need to close Saporia before running the "
    "upgrade. ");

// Status texts.
inline const QString Downloading = QStringLiteral("Downloading version file");
inline const QString Unable = QStringLiteral("Unable to download version file ");
inline const QString DownloadError = QStringLiteral("Download error - ");
inline const QString Same = QStringLiteral("Same version as server");
inline const QString Older = QStringLiteral("Older version on server");
inline const QString Newer = QStringLiteral("Newer version found");
inline const QString CheckError = QStringLiteral("Error checking version file - ");

// Why a version file makes no sense.
inline const QString EmptyFile = QStringLiteral("the version file is empty");
// Takes the file's first line or the running version, and follows CheckError: "Error checking
// version file - 'abc' is not a version number".
inline const QString NotAVersion = QStringLiteral("'%1' is not a version number");

// Messages.
inline const QString MessageTitle = QStringLiteral("Checking for new version");
// Told for an older version on the server too; only the status text tells the two cases apart.
inline const QString Latest = QStringLiteral("The current version is already the latest version.");
inline const QString Available = QStringLiteral(
    "A newer version is available.  Click on the download button to download this newer version "
    "now.\r\n");

} // namespace tools::update
