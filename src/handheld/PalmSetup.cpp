/*
 * Links the program to a Palm desktop: it lists HotSync users, sets up or removes the conduit,
 * writes list files for the conduit to import and queues the handheld program for installation.
 * The HotSync user and handheld kind come from the settings in the PalmContext, and problems are
 * reported through its prompter before a failure value is returned. Two shared libraries are
 * loaded at run time for single operations, and their functions are called through pointers that
 * must be checked first. Some operations also change the process's current folder to the install
 * folder and leave it there.
 */
#include "handheld/PalmSetup.h"

#include "core/Prompter.h"
#include "core/Settings.h"
#include "handheld/CdiFile.h"
#include "handheld/HandheldMessages.h"
#include "handheld/OdbcSource.h"
#include "handheld/PalmDesktop.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace handheld {

namespace {

using GetUserCount = short (*)();
using GetUserId = short (*)(unsigned short, qint32*);
using GetText = short (*)(qint32, char*, short*);
using GetIdFromName = short (*)(const char*, qint32*);
using GetRoot = short (*)(char*, short*);
using InstallFile = int (*)(const char*, const char*);

// First-try buffer sizes in bytes. They are short because the library takes the length through a
// short pointer.
constexpr short kNameBuffer = 128;
constexpr short kFolderBuffer = 255;

// The user library of the install folder, loaded for one operation.
class UserLibrary
{
public:
    // A failed load leaves the function pointers null instead of raising an error, so usable()
    // must be true before any other method is called.
    explicit UserLibrary(const QString& installFolder)
        : m_library(core::joinPath(installFolder, kUserLibrary))
    {
        // A library the process has mapped already would load again from a name
        // whose file is gone; the file must be there.
        if (!QFileInfo::exists(m_library.fileName()) || !m_library.load())
            return;
        // resolve() gives null for a name the library does not export; usable() picks that up. The
        // casts are unchecked, so each alias must match the exported function's real signature.
        m_count = reinterpret_cast<GetUserCount>(m_library.resolve("UmGetUserCount"));
        m_userId = reinterpret_cast<GetUserId>(m_library.resolve("UmGetUserID"));
        m_name = reinterpret_cast<GetText>(m_library.resolve("UmGetUserName"));
        m_idFromName = reinterpret_cast<GetIdFromName>(m_library.resolve("UmGetIDFromName"));
        m_folder = reinterpret_cast<GetText>(m_library.resolve("UmGetUserDirectory"));
        m_root = reinterpret_cast<GetRoot>(m_library.resolve("UmGetRootDirectory"));
    }
    ~UserLibrary() { m_library.unload(); }

    // Asks for all six functions, even if the caller needs only one, so the methods below can call
    // without checks of their own.
    bool usable() const { return m_count && m_userId && m_name && m_idFromName && m_folder && m_root; }

    short count() const { return m_count(); }
    short userId(unsigned short index, qint32& id) const { return m_userId(index, &id); }
    short idFromName(const QString& name, qint32& id) const
    {
        return m_idFromName(name.toUtf8().constData(), &id);
    }
    // A text into a buffer of `size`, asked again with the reported size when it
    // was too small.
    short name(qint32 id, QString& text) const { return fetch(m_name, id, kNameBuffer, text); }
    short folder(qint32 id, QString& text) const { return fetch(m_folder, id, kFolderBuffer, text); }
    // Makes a single attempt with the folder buffer, without the retry that fetch() has. On a
    // negative result the text is left as it was.
    short root(QString& text) const
    {
        QByteArray buffer(kFolderBuffer, '\0');
        short length = kFolderBuffer;
        const short result = m_root(buffer.data(), &length);
        if (result >= 0)
            text = QString::fromUtf8(buffer.left(length));
        return result;
    }

private:
    // Shared by name() and folder(). `length` goes in as the buffer size and is read back as the
    // library's answer: with a 128-byte buffer and a name that needs 200, the first call reports
    // BufferTooSmall and sets length to 200, and the second call gets a 200-byte buffer. There is
    // one retry only; a negative result leaves the text untouched.
    static short fetch(GetText call, qint32 id, short size, QString& text)
    {
        QByteArray buffer(size, '\0');
        short length = size;
        short result = call(id, buffer.data(), &length);
        if (result == palm::BufferTooSmall) {
            buffer = QByteArray(length, '\0');
            result = call(id, buffer.data(), &length);
        }
        if (result >= 0)
            text = QString::fromUtf8(buffer.left(length));
        return result;
    }

    QLibrary m_library;
    // These pointers lead into m_library's code and are valid only while it stays loaded, which is
    // the lifetime of this object.
    GetUserCount m_count = nullptr;
    GetUserId m_userId = nullptr;
    GetText m_name = nullptr;
    GetIdFromName m_idFromName = nullptr;
    GetText m_folder = nullptr;
    GetRoot m_root = nullptr;
};

// Strips both kinds of separator, but keeps the last character so that a root folder survives:
// "/opt/saporia//" becomes "/opt/saporia", while "/" stays "/".
QString withoutTrailingSeparator(QString folder)
{
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

} // namespace

// Zero and positive codes are not errors and give an empty string. A negative code without its own
// case, such as BufferTooSmall (-504), falls through to the unspecified text.
QString HotSyncErrorText(int code)
{
    switch (code) {
    case -500: return QStringLiteral("No USERS.DAT file specified in registry.");
    case -501: return QStringLiteral("The USERS.DAT file is empty.");
    case -503: return QStringLiteral("Invalid user index parameter.");
    case -505: return QStringLiteral("Invalid user specified.");
    case -509: return QStringLiteral("Invalid user name.");
    case -510: return QStringLiteral("Invalid user directory.");
    case -513: return QStringLiteral("The user name was not found.");
    case -518: return QStringLiteral("Problem accessing the USERS.DAT file.");
    case -519: return QStringLiteral("Semaphore access error.");
    case -521: return QStringLiteral("No Pilot path found in registry.");
    case -522: return QStringLiteral("Invalid pointer error.");
    default: break;
    }
    return code < 0 ? QStringLiteral("Unspecified USERS.DAT error.") : QString();
}

// Returns 0 on success, 1 when the library is absent or unusable, or the library's own negative
// code. An absent library file is the one failure that shows no message here. The list is empty
// after each failure; it can also be empty with 0, when the library counts no users.
int LoadHotSyncUsers(const PalmContext& context, QList<HotSyncUserEntry>& users)
{
    users.clear();
    QDir::setCurrent(context.installFolder);
    if (!QFileInfo::exists(core::joinPath(context.installFolder, kUserLibrary)))
        return 1;
    const UserLibrary library(context.installFolder);
    if (!library.usable()) {
        context.prompter.inform(text::userLibraryError.arg(kUserLibrary));
        return 1;
    }
    // Clears the users collected so far, so an error halfway through does not leave a partial list
    // behind.
    const auto failed = [&](int code) {
        context.prompter.inform(HotSyncErrorText(code));
        users.clear();
        return code;
    };
    const short count = library.count();
    if (count < 0)
        return failed(count);
    for (int index = 0; index < count; ++index) {
        HotSyncUserEntry user;
        if (const short result = library.userId(quint16(index), user.id); result < 0)
            return failed(result);
        if (const short result = library.name(user.id, user.name); result < 0)
            return failed(result);
        users.append(user);
    }
    return 0;
}

// The data source serves as the mark that the conduit is set up. True means the request applied
// and its steps were gone through; a failed restart request adds a notice but does not change the
// result.
bool ConfigureConduit(const PalmContext& context, ConduitRequest request)
{
    const bool exists = odbc::dataSourceExists(kDataSourceName);
    // Turns down a request that has nothing to do: Add with the data source present compares true
    // with true, Remove with it absent compares false with false. Both return without a message.
    if ((request == ConduitRequest::Add) == exists)
        return false;
    // Needed for removal as well as for adding, so without the database file an existing data
    // source also stays in place.
    const QString myRecipes = core::joinPath(context.installFolder, QStringLiteral("MyRecipes.mdb"));
    if (!QFileInfo::exists(myRecipes)) {
        context.prompter.inform(text::noMyRecipes, text::cannotContinue, core::Icon::Critical);
        return false;
    }
    // The context may carry no run callback; the register or remove program is then skipped and
    // the remaining steps go on.
    const auto run = [&](const QString& program, const QStringList& arguments) {
        if (context.run)
            context.run(core::joinPath(context.installFolder, program), arguments);
    };
    if (request == ConduitRequest::Add) {
        odbc::addDataSource(kDataSourceName, QFileInfo(myRecipes).absoluteFilePath());
        run(kConduitRegister,
            {withoutTrailingSeparator(context.installFolder), QStringLiteral("-AppName"),
             kConduitAppName, QStringLiteral("-CreatorID"), kCreatorId,
             QStringLiteral("-Directory"), kConduitFolder});
    } else {
        odbc::removeDataSource(kDataSourceName);
        run(kConduitRemove, {QStringLiteral("-CreatorID"), kCreatorId, QStringLiteral("-Silent")});
    }
    // 2 is the only status HsSetAppStatus accepts. The request comes last, once the data source
    // and the conduit program have been dealt with.
    if (palm::HsSetAppStatus(2, 0) != 0)
        context.prompter.inform(text::hotSyncNotRestarted);
    return true;
}

// A user passed in takes precedence over the one in the settings. The checks go from setting to
// desktop folder to library to user name, and the first that fails shows its own message and ends
// the search. The folder is only worked out here, not created.
std::optional<QString> caslFolder(const PalmContext& context, const std::optional<QString>& user)
{
    const QString name = user.value_or(context.settings.value(core::keys::HotSyncUser));
    if (name == kNoHotSyncUser) {
        context.prompter.inform(text::setUpHotSyncUser);
        return std::nullopt;
    }
    if (palm::desktopFolder().isEmpty()) {
        context.prompter.inform(text::noPalmFolder);
        return std::nullopt;
    }
    const UserLibrary library(context.installFolder);
    if (!library.usable()) {
        context.prompter.inform(text::unableToOpen + kUserLibrary);
        return std::nullopt;
    }
    qint32 id = 0;
    if (library.idFromName(name, id) != 0) {
        context.prompter.inform(text::hotSyncUserNotFound);
        return std::nullopt;
    }
    QString root;
    QString folder;
    library.root(root);
    library.folder(id, folder);
    // With root "/palm" and user folder "AnnF", the result is the conduit folder inside AnnF below
    // /palm.
    return core::joinPath(core::joinPath(root, folder), kConduitFolder);
}

// Reads <listName>.txt from the install folder and writes <listName>.cdi to the user's conduit
// folder. A handheld setting other than Palm gives false without a message.
bool CreateCDI(const PalmContext& context, const QString& listName, int countPlusOne,
               const std::optional<QString>& user)
{
    if (core::handheldKindFromSetting(context.settings.value(core::keys::PDA)) !=
        core::HandheldKind::Palm)
        return false;
    const std::optional<QString> folder = caslFolder(context, user);
    if (!folder)
        return false;
    // The conduit folder may not exist yet, and it has to be there before the file is written.
    // mkpath also succeeds when it already exists.
    QDir().mkpath(*folder);
    const QList<CdiRecord> records = listFileRecords(
        core::joinPath(context.installFolder, listName + QStringLiteral(".txt")));
    // Callers pass the count with one added, so 13 is written as 12. The two field types describe
    // a text followed by a number.
    return writeCdiFile(core::joinPath(*folder, listName + QStringLiteral(".cdi")),
                        cdiBytes({{CdiField::Text}, {CdiField::Number}}, countPlusOne - 1, records));
}

bool queuePalmSoftware(const PalmContext& context, core::HandheldKind kind)
{
    if (kind != core::HandheldKind::Palm)
        return false;
    const QString user = context.settings.value(core::keys::HotSyncUser);
    if (user == kNoHotSyncUser) {
        context.prompter.inform(text::setUpHotSyncUser);
        return false;
    }
    const QString desktop = palm::desktopFolder();
    if (desktop.isEmpty()) {
        context.prompter.inform(text::noPalmFolder);
        return false;
    }
    // The Palm desktop's own copy first, else the install folder's.
    QLibrary library;
    // A copy that exists but does not load does not end the search; the next folder is then tried.
    for (const QString& folder : {desktop, context.installFolder}) {
        const QString file = core::joinPath(folder, kInstallLibrary);
        library.setFileName(file);
        if (QFileInfo::exists(file) && library.load())
            break;
    }
    // resolve() would load the library itself; only one found above counts.
    const bool loaded = library.isLoaded();
    const auto remove =
        loaded ? reinterpret_cast<InstallFile>(library.resolve("PltRemoveInstallFile")) : nullptr;
    const auto install =
        loaded ? reinterpret_cast<InstallFile>(library.resolve("PltInstallFile")) : nullptr;
    if (!remove || !install) {
        context.prompter.inform(text::unableToOpen + kInstallLibrary);
        return false;
    }
    // The program file is passed by bare name, and PltInstallFile resolves it against the current
    // folder. Without this step it would be looked for wherever the process happens to be.
    QDir::setCurrent(context.installFolder);
    const QByteArray userName = user.toUtf8();
    const QByteArray file = kPalmProgram.toUtf8();
    // Takes an earlier queued copy away first. Its result is not used, because the install call
    // reports the outcome that counts.
    remove(userName.constData(), file.constData());
    const int result = install(userName.constData(), file.constData());
    // Only the plain number in `result` is needed from here on; `remove` and `install` must not be
    // called after this.
    library.unload();
    if (result != 0) {
        context.prompter.inform(QString::number(result) + text::queueFailed, text::queueFailedTitle,
                                core::Icon::Critical);
        return false;
    }
    return true;
}

// Builds one string of three paragraphs with an empty line between them; showing it is left to the
// caller.
QString welcomeText()
{
    const QString paragraph = QStringLiteral("\r\n\r\n");
    return QStringLiteral(
               "As this is the first time you have used Saporia v5, a number of changes need to be made"
               " to your PC to allow automatic synchronization for your recipes. This involves setting up "
               "a HotSync conduit. This will be done automatically when you click OK. First though you should "
               "select the HotSync user you wish to use for syncing to your Palm OS device. This can be changed"
               " through a menu option later if you wish.") +
           paragraph +
           QStringLiteral(
               "There is no software initially on your Palm OS device. Please download it using the menu option "
               "under Tools. To get recipes (other than the sample selection that is initially downloaded) to your "
               "PDA, you need to import or create or copy recipes to a recipe database that has already been set up called "
               "MyRecipes. Any changes to recipes in MyRecipes will also, on the next HotSync, affect your PDA recipe database, "
               "and any changes made on your PDA will, after a HotSync, be reflected in MyRecipes as well.") +
           paragraph +
           QStringLiteral(
               "IMPORTANT NOTE: Immediately after downloading and installing the Saporia software to your Palm OS device, "
               "please start then exit Saporia on your PDA, and THEN (important!) do a HOTSYNC."
               " There are no recipes initially loaded to the Palm. After the first Hotsync they will appear.");
}

// Removal comes first because ConfigureConduit turns down an Add while the data source exists. The
// first-time mark and the chosen user are stored whether or not the conduit could be added, and
// only a successful add is announced.
void completePalmSetup(const PalmContext& context, const QString& user)
{
    RemoveConduit(context);
    if (AddConduit(context))
        context.prompter.inform(text::conduitSetUp);
    context.settings.setValue(core::keys::FirstTime, QStringLiteral("1"));
    context.settings.setValue(core::keys::HotSyncUser, user);
    context.settings.sync();
}

} // namespace handheld
