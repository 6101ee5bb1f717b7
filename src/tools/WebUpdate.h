#pragma once

#include "core/HandheldKind.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace core {
class Prompter;
}

namespace tools {

// What a download gave: the body, or why there is none.
struct FetchAnswer
{
    QByteArray body;
    std::optional<QString> failure;
};

// Downloads an address, waiting for the answer while the user interface goes
// on; `authorization` is the value of an Authorization header, empty for none.
using Fetch = std::function<FetchAnswer(const QUrl& address, const QByteArray& authorization)>;

// How a check ended.
enum class UpdateOutcome
{
    NotChecked,     // no version file address or no running version
    SameVersion,
    OlderOnServer,
    NewerFound,
    DownloadFailed, // the server could not be reached or gave no file
    BadVersionFile, // the file holds no version number
};

struct UpdateCheck
{
    UpdateOutcome outcome = UpdateOutcome::NotChecked;
    QString serverVersion; // the version file's first line, as it was read
    bool offerDownload = false;
};

// The update control (`ctlWebUpdate` on the update window): downloads the
// one-line version file, compares it with the running version and tells each
// step by `statusChange`. Its properties are kept in a saved property set;
// setting one marks that set as changed. The update area's user and password
// are not properties: they are sent in an Authorization header and never
// appear in a status or a message.
class WebUpdate final : public QObject
{
    Q_OBJECT

public:
    WebUpdate(Fetch fetch, core::Prompter& prompter, QObject* parent = nullptr);

    QString DownloadLocation() const { return m_downloadLocation; }
    QString DownloadFile() const { return m_downloadFile; }
    QString DownloadVersionFile() const { return m_downloadVersionFile; }
    QString CurrentVersion() const { return m_currentVersion; }
    bool ConfirmDownload() const { return m_confirmDownload; }
    bool AutoRun() const { return m_autoRun; }
    QString LogFilename() const { return m_logFilename; }

    void setDownloadLocation(const QString& value);
    void setDownloadFile(const QString& value);
    void setDownloadVersionFile(const QString& value);
    void setCurrentVersion(const QString& value);
    void setConfirmDownload(bool value);
    void setAutoRun(bool value);
    void setLogFilename(const QString& value);

    void setCredentials(const QString& user, const QString& password);

    // The saved property set, under the properties' names; reading one back
    // takes the defaults for missing entries and clears the changed mark.
    QVariantMap writeProperties() const;
    void readProperties(const QVariantMap& saved);
    bool propertiesChanged() const { return m_changed; }

    // Runs the check: download, compare, the message for the outcome.
    UpdateCheck RunUpdate();

signals:
    void statusChange(const QString& text);

private:
    template <typename T>
    void setProperty(T& member, const T& value);
    void raise(const QString& text);
    UpdateCheck compare(const QByteArray& versionFile);

    Fetch m_fetch;
    core::Prompter& m_prompter;
    QString m_downloadLocation;
    QString m_downloadFile;
    QString m_downloadVersionFile;
    QString m_currentVersion;
    bool m_confirmDownload = true;
    bool m_autoRun = false;
    QString m_logFilename;
    QString m_user;
    QString m_password;
    bool m_changed = false;
};

// The update area's addresses for a handheld kind: the base followed by the
// kind's letters and "P/setup.exe" or "P/version.dat" (base ".../R50" gives
// ".../R50PPCP/version.dat" for a Pocket PC).
QString downloadFileAddress(const QString& base, core::HandheldKind kind);
QString versionFileAddress(const QString& base, core::HandheldKind kind);

// An address as a status may show it: without user name and password.
QString shownAddress(const QUrl& address);

} // namespace tools
