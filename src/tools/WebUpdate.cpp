/*
 * Compares a server's version file with the running version and reports the outcome as status
 * signals, messages and a returned UpdateCheck. RunUpdate needs the version file address and the
 * running version set beforehand; it passes the address and an Authorization value to the fetch
 * function it was given and, when a body comes back, leaves the rest to compare(). The property
 * setters share one helper that marks the set as changed, while the credentials bypass it and stay
 * out of writeProperties.
 */
#include "tools/WebUpdate.h"

#include "core/ErrorReport.h"
#include "core/Prompter.h"
#include "core/TextFile.h"
#include "tools/UpdateMessages.h"
#include "tools/VersionNumber.h"

namespace tools {

namespace {

// Property names of the saved set.
const QString kDownloadLocation = QStringLiteral("DownloadLocation");
const QString kDownloadFile = QStringLiteral("DownloadFile");
const QString kDownloadVersionFile = QStringLiteral("DownloadVersionFile");
const QString kCurrentVersion = QStringLiteral("CurrentVersion");
const QString kConfirmDownload = QStringLiteral("ConfirmDownload");
const QString kAutoRun = QStringLiteral("AutoRun");
const QString kLogFilename = QStringLiteral("LogFilename");

// A version file's line as a message may quote it.
constexpr int kQuotedLength = 40;

// Palm leaves the switch for the last return, which gives "P". Without a default case, a compiler
// can warn when a new kind is not handled here.
QString kindLetters(core::HandheldKind kind)
{
    switch (kind) {
    case core::HandheldKind::Standalone:
        return QStringLiteral("S");
    case core::HandheldKind::PocketPC:
        return QStringLiteral("PPC");
    case core::HandheldKind::Palm:
        break;
    }
    return QStringLiteral("P");
}

// Builds the value of HTTP Basic authorization: user and password joined by a colon, as UTF-8, in
// Base64. One of the two is enough for a header; with both empty the result is empty, which means
// no header.
QByteArray basicAuthorization(const QString& user, const QString& password)
{
    if (user.isEmpty() && password.isEmpty())
        return {};
    return "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
}

} // namespace

WebUpdate::WebUpdate(Fetch fetch, core::Prompter& prompter, QObject* parent)
    : QObject(parent), m_fetch(std::move(fetch)), m_prompter(prompter)
{
    setObjectName(QStringLiteral("ctlWebUpdate"));
}

// Marks the set as changed even when the new value equals the old one.
template <typename T>
void WebUpdate::setProperty(T& member, const T& value)
{
    member = value;
    m_changed = true;
}

void WebUpdate::setDownloadLocation(const QString& value) { setProperty(m_downloadLocation, value); }
void WebUpdate::setDownloadFile(const QString& value) { setProperty(m_downloadFile, value); }
void WebUpdate::setDownloadVersionFile(const QString& value) { setProperty(m_downloadVersionFile, value); }
void WebUpdate::setCurrentVersion(const QString& value) { setProperty(m_currentVersion, value); }
void WebUpdate::setConfirmDownload(bool value) { setProperty(m_confirmDownload, value); }
void WebUpdate::setAutoRun(bool value) { setProperty(m_autoRun, value); }
void WebUpdate::setLogFilename(const QString& value) { setProperty(m_logFilename, value); }

void WebUpdate::setCredentials(const QString& user, const QString& password)
{
    m_user = user;
    m_password = password;
}

QVariantMap WebUpdate::writeProperties() const
{
    return {{kDownloadLocation, m_downloadLocation}, {kDownloadFile, m_downloadFile},
            {kDownloadVersionFile, m_downloadVersionFile}, {kCurrentVersion, m_currentVersion},
            {kConfirmDownload, m_confirmDownload}, {kAutoRun, m_autoRun},
            {kLogFilename, m_logFilename}};
}

// Assigns the members directly, since loading is not a change. A missing text entry reads as
// empty, and the two flags fall back to the same values the members start with. The credentials
// are left as they are.
void WebUpdate::readProperties(const QVariantMap& saved)
{
    m_downloadLocation = saved.value(kDownloadLocation).toString();
    m_downloadFile = saved.value(kDownloadFile).toString();
    m_downloadVersionFile = saved.value(kDownloadVersionFile).toString();
    m_currentVersion = saved.value(kCurrentVersion).toString();
    m_confirmDownload = saved.value(kConfirmDownload, true).toBool();
    m_autoRun = saved.value(kAutoRun, false).toBool();
    m_logFilename = saved.value(kLogFilename).toString();
    m_changed = false;
}

void WebUpdate::raise(const QString& text)
{
    emit statusChange(text);
}

UpdateCheck WebUpdate::RunUpdate()
{
    // With nothing to fetch or to compare, the check ends before any status, message or download.
    if (m_downloadVersionFile.isEmpty() || m_currentVersion.isEmpty())
        return {UpdateOutcome::NotChecked, {}, true};

    // A user name and password written into the address go into the
    // Authorization header like the settings' own, never into a request line
    // or a status.
    QUrl address(m_downloadVersionFile.trimmed());
    QString user = m_user;
    QString password = m_password;
    // The credentials from the settings come first. Those in the address count only when both
    // settings fields are empty, so a user from one source is never paired with a password from
    // the other. They must be read before setUserInfo removes them.
    if (user.isEmpty() && password.isEmpty()) {
        user = address.userName();
        password = address.password();
    }
    // Done even when the settings' credentials are used, so that neither the fetch nor a status
    // gets an address with a password in it.
    address.setUserInfo({});

    raise(update::Downloading);
    FetchAnswer answer;
    try {
        answer = m_fetch(address, basicAuthorization(user, password));
    } catch (const core::NumberedError& error) {
        // A failure of the download itself, not an answer of the server.
        m_prompter.inform(QString::number(error.number()) + QStringLiteral(" - ") +
                          error.description());
        return {UpdateOutcome::DownloadFailed, {}, false};
    }
    if (answer.failure) {
        const QString text = update::DownloadError + *answer.failure;
        m_prompter.inform(text, {}, core::Icon::Warning);
        // The reason is raised first and the address second, so a listener that shows one text at
        // a time, like the window's label, ends on the address. The reason can still be read in
        // the message.
        raise(text);
        raise(update::Unable + shownAddress(address));
        return {UpdateOutcome::DownloadFailed, {}, false};
    }
    return compare(answer.body);
}

UpdateCheck WebUpdate::compare(const QByteArray& versionFile)
{
    QString text = core::decodeText(versionFile);
    // Without a line break indexOf gives -1, and left(-1) returns the whole text, so a file of one
    // unfinished line works too. Trimming removes the carriage return of a Windows line end:
    // "5.1.10\r\nnotes" gives "5.1.10".
    const QString firstLine = text.left(text.indexOf(QLatin1Char('\n'))).trimmed();
    const auto server = parseVersion(firstLine);
    const auto running = parseVersion(m_currentVersion);
    if (!server || !running) {
        // The server may send anything, such as a web page or binary data. The message therefore
        // quotes at most 40 characters, with unprintable ones replaced, while the result carries
        // the whole first line.
        QString quoted = firstLine.left(kQuotedLength);
        for (QChar& c : quoted) {
            if (!c.isPrint())
                c = QChar::ReplacementCharacter;
        }
        // The server's file is named first when both versions are unreadable. An empty line has
        // its own text, as quoting it would show only a pair of quotation marks.
        const QString why = !server ? (firstLine.isEmpty() ? update::EmptyFile
                                                           : update::NotAVersion.arg(quoted))
                                    : update::NotAVersion.arg(m_currentVersion);
        const QString message = update::CheckError + why;
        m_prompter.inform(message, update::MessageTitle, core::Icon::Warning);
        raise(message);
        return {UpdateOutcome::BadVersionFile, firstLine, false};
    }
    // Above 0 means that the server is ahead: 5.2 against a running 5.1.178 is decided at the
    // second part, 2 against 1, and the 178 is never looked at.
    const int order = compareVersions(*server, *running);
    if (order > 0) {
        raise(update::Newer);
        m_prompter.inform(update::Available, update::MessageTitle, core::Icon::Information);
        return {UpdateOutcome::NewerFound, firstLine, true};
    }
    raise(order == 0 ? update::Same : update::Older);
    m_prompter.inform(update::Latest, update::MessageTitle, core::Icon::Information);
    return {order == 0 ? UpdateOutcome::SameVersion : UpdateOutcome::OlderOnServer, firstLine,
            false};
}

// No slash is put after the base, because the kind's letters continue its last path segment:
// ".../R50" becomes ".../R50SP/setup.exe" for Standalone and ".../R50PP/setup.exe" for Palm. A
// base ending in a slash would name another folder.
QString downloadFileAddress(const QString& base, core::HandheldKind kind)
{
    return base.trimmed() + kindLetters(kind) + QStringLiteral("P/setup.exe");
}

// Has to form the folder exactly as downloadFileAddress does, so that the version read belongs to
// the setup file beside it.
QString versionFileAddress(const QString& base, core::HandheldKind kind)
{
    return base.trimmed() + kindLetters(kind) + QStringLiteral("P/version.dat");
}

// By default toDisplayString hides only the password; the flag removes the user name as well.
QString shownAddress(const QUrl& address)
{
    return address.toDisplayString(QUrl::RemoveUserInfo);
}

} // namespace tools
