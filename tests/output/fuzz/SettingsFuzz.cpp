// The bytes as the settings file, read as the program reads it at start-up:
// every key's value and number, the install folder and default database paths,
// the handheld kind, the mail settings and the sealed passwords (a key file
// exists, so that sealed values are opened; a password typed in by hand is
// sealed in the file at once).

#include "core/AppState.h"
#include "core/Settings.h"
#include "output/MailSettings.h"
#include "output/SealedSecret.h"
#include "store/CurrentDatabase.h"
#include "support/FuzzInput.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <sys/time.h>

namespace {

const QString& settingsFile()
{
    static const QString path = [] {
        const QSettings store(QSettings::IniFormat, QSettings::UserScope, core::kSettingsName,
                              core::kSettingsName);
        return store.fileName();
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static const QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
    // Makes the key that sealed passwords are opened with.
    output::SealedSecret(output::mailKeyFile()).seal(QStringLiteral("made once"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        QFile file(settingsFile());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(fuzzing::bytesOf(data, size));
    }
    // A new time for every input, so that the store reads the file again.
    static long run = 0;
    ++run;
    const timeval times[2] = {{run, 0}, {run, 0}};
    utimes(QFile::encodeName(settingsFile()).constData(), times);

    core::Settings settings;
    const core::AppState state = core::loadAppState(settings);
    state.installPath(QStringLiteral("nutrition.mdb"));
    for (const QString& key :
         {core::keys::Install, core::keys::PDA, core::keys::FirstTime, core::keys::LastValue,
          core::keys::Units, core::keys::Servings, core::keys::NutriTrace, core::keys::HTMLMail,
          core::keys::IngredCap, core::keys::MainLeft, core::keys::MainTop, core::keys::MainWidth,
          core::keys::MainHeight, core::keys::DefaultDatabase, core::keys::HotSyncUser,
          core::keys::SmtpServer, core::keys::SmtpMailFrom, core::keys::SmtpUsername,
          core::keys::SmtpPassword, core::keys::RecipePassword, core::keys::NutritionPassword,
          core::keys::WebSite, core::keys::UpdateBase, core::keys::UpdateUser,
          core::keys::UpdatePassword}) {
        settings.intValue(key);
        settings.contains(key);
    }
    const QString database = settings.value(core::keys::DefaultDatabase);
    store::forceMdbExtension(database);
    store::isReservedDatabaseName(database, state.installFolder);
    QString failure;
    output::openStoredSecret(settings.value(core::keys::UpdatePassword), &failure);
    output::loadMailSettings(settings, &failure);
    output::openSettingsSecret(settings, core::keys::UpdatePassword, &failure);
    return 0;
}
