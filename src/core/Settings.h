#pragma once

#include <QString>

#include <memory>

class QSettings;

namespace core {

// Keys of the settings store.
namespace keys {
inline const QString Install = QStringLiteral("Install");
inline const QString PDA = QStringLiteral("PDA");
inline const QString FirstTime = QStringLiteral("FirstTime");
inline const QString LastValue = QStringLiteral("LastValue");
inline const QString Units = QStringLiteral("Units");
inline const QString Servings = QStringLiteral("Servings");
inline const QString NutriTrace = QStringLiteral("NutriTrace");
inline const QString HTMLMail = QStringLiteral("HTMLMail");
inline const QString IngredCap = QStringLiteral("IngredCap");
inline const QString MainLeft = QStringLiteral("MainLeft");
inline const QString MainTop = QStringLiteral("MainTop");
inline const QString MainWidth = QStringLiteral("MainWidth");
inline const QString MainHeight = QStringLiteral("MainHeight");
inline const QString DefaultDatabase = QStringLiteral("Default Database");
inline const QString HotSyncUser = QStringLiteral("HotSyncUser");
inline const QString SmtpServer = QStringLiteral("SMPT_Server");
inline const QString SmtpMailFrom = QStringLiteral("SMPT_MailFrom");
inline const QString SmtpUsername = QStringLiteral("SMPT_Username");
inline const QString SmtpPassword = QStringLiteral("SMPT_Password");
// Settings of this implementation.
inline const QString RecipePassword = QStringLiteral("RecipePassword");
inline const QString NutritionPassword = QStringLiteral("NutritionPassword");
inline const QString WebSite = QStringLiteral("WebSite");
// The update check's area of the web site and its user and password (the
// password kept sealed, see shell/UpdateLink.h).
inline const QString UpdateBase = QStringLiteral("UpdateBase");
inline const QString UpdateUser = QStringLiteral("UpdateUser");
inline const QString UpdatePassword = QStringLiteral("UpdatePassword");
} // namespace keys

// The program's name, in window captions.
inline const QString kProgramName = QStringLiteral("Saporia Zestra Companion");
// The name the per-user settings are kept under, also the title of message boxes.
inline const QString kSettingsName = QStringLiteral("Saporia Zestra v5");

// The per-user settings store: application "Saporia Zestra v5", section
// "Settings", every value text. A missing key reads as its default.
class Settings
{
public:
    Settings();
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    QString value(const QString& key) const; // with the key's default
    QString value(const QString& key, const QString& fallback) const;
    int intValue(const QString& key) const; // leading whole number of the text, else 0
    void setValue(const QString& key, const QString& value);
    bool contains(const QString& key) const;
    void sync();

    // The default of a key; `Default Database` depends on the install folder.
    QString defaultValue(const QString& key) const;

    // The install folder joined with a file name by exactly one separator.
    QString installPath(const QString& name) const;

private:
    std::unique_ptr<QSettings> m_store;
};

// The default of a key that does not depend on the install folder (every key
// but `Default Database`); empty for a key without one. The one place the
// defaults, the two built-in passwords among them, are written down.
QString builtInDefault(const QString& key);

// Joins a folder and a file name with exactly one separator.
QString joinPath(const QString& folder, const QString& name);

} // namespace core
