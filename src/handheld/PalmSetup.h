#pragma once

#include "core/HandheldKind.h"
#include "handheld/PocketTransfer.h"

#include <QList>
#include <QString>

#include <optional>

namespace core {
class Prompter;
class Settings;
} // namespace core

namespace handheld {

// File names of the Palm desktop's libraries on this system.
inline const QString kUserLibrary = QStringLiteral("userdata.so");
inline const QString kInstallLibrary = QStringLiteral("instaide.so");
// The conduit registration programs in the install folder.
inline const QString kConduitRegister = QStringLiteral("condreg");
inline const QString kConduitRemove = QStringLiteral("remcond");
// The conduit's identity and data source.
inline const QString kDataSourceName = QStringLiteral("KZRecipes");
inline const QString kConduitAppName = QStringLiteral("Saporia v5");
inline const QString kCreatorId = QStringLiteral("KTXX");
inline const QString kConduitFolder = QStringLiteral("CASL");
// The handheld program file queued for the next HotSync.
inline const QString kPalmProgram = QStringLiteral("Saporia5.prc");
// The HotSyncUser setting before a user was chosen.
inline const QString kNoHotSyncUser = QStringLiteral("Invalid");

// A HotSync user as the user library gives it.
struct HotSyncUserEntry
{
    qint32 id = 0;
    QString name;
};

// The message of a user-library result code; empty for 0 and above.
QString HotSyncErrorText(int code);

// What the Palm set-up works with.
struct PalmContext
{
    QString installFolder;
    core::Settings& settings;
    core::Prompter& prompter;
    RunProgram run;
};

// Fills `users` from the user library of the install folder: 0 on success, 1
// when the library is missing, else the library's error code (whose text has
// been shown). The list is empty after any failure.
int LoadHotSyncUsers(const PalmContext& context, QList<HotSyncUserEntry>& users);

// The conduit's data source and registration. Add is done only when the data
// source does not exist, remove only when it does; true when the request was
// carried out.
enum class ConduitRequest { Add = 1, Remove = 3 };
bool ConfigureConduit(const PalmContext& context, ConduitRequest request);
inline bool AddConduit(const PalmContext& c) { return ConfigureConduit(c, ConduitRequest::Add); }
inline bool RemoveConduit(const PalmContext& c) { return ConfigureConduit(c, ConduitRequest::Remove); }

// The CASL folder of a HotSync user (the chosen one when `user` is not given);
// nullopt after telling the user why it cannot be found.
std::optional<QString> caslFolder(const PalmContext& context,
                                  const std::optional<QString>& user = std::nullopt);

// Writes category.cdi or style.cdi from the list file into the CASL folder;
// `countPlusOne` is the number of entries just written to the list file plus
// one. Nothing for other handheld kinds. True when the file was written.
bool CreateCDI(const PalmContext& context, const QString& listName, int countPlusOne,
               const std::optional<QString>& user = std::nullopt);

// "Download Software to Palm", the install window's OK: queues Saporia5.prc for
// the chosen user's next HotSync. True when it was queued.
bool queuePalmSoftware(const PalmContext& context, core::HandheldKind kind);

// The welcome window's text, paragraphs separated by two CR LF.
QString welcomeText();

// The welcome window's OK: the conduit set up afresh, FirstTime "1" and the
// chosen user stored.
void completePalmSetup(const PalmContext& context, const QString& user);

} // namespace handheld
