/*
 * Checks the settings store through its defaults, its text values after reopening, and a write
 * made while an empty lock file lies beside the settings file. Tests that use the store declare an
 * IsolatedSettings before their first Settings object, so it outlives every one of them. The
 * remaining tests cover two plain functions: one turns the PDA setting into a handheld kind, the
 * other joins a folder and a file name.
 */
#include "core/AppState.h"
#include "core/HandheldKind.h"
#include "core/Settings.h"
#include "support/IsolatedSettings.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

using namespace core;

namespace {

TEST(Settings, EmptyStoreGivesTheDefaults)
{
    IsolatedSettings isolated;
    Settings settings;
    // The default database path is built from this folder, so it has to be set before
    // DefaultDatabase is read; its trailing slash must not be doubled.
    settings.setValue(keys::Install, QStringLiteral("/opt/saporia/"));

    const std::pair<QString, const char*> expected[] = {
        {keys::PDA, "2"},           {keys::FirstTime, "0"},      {keys::LastValue, "0"},
        {keys::Units, "1"},         {keys::Servings, "0"},       {keys::NutriTrace, "0"},
        {keys::HTMLMail, "1"},      {keys::IngredCap, "1"},      {keys::MainLeft, "5265"},
        {keys::MainTop, "2760"},    {keys::MainWidth, "8625"},   {keys::MainHeight, "8000"},
        {keys::HotSyncUser, "Invalid"}, {keys::SmtpServer, ""},  {keys::SmtpPassword, ""},
        {keys::DefaultDatabase, "/opt/saporia/Recipes.mdb"},
        {keys::RecipePassword, "quince"}, {keys::NutritionPassword, "b4sils"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(settings.value(key), QString::fromLatin1(value)) << key.toStdString();

    // The kind depends on the default "2" being supplied: an empty text would give Palm.
    EXPECT_EQ(handheldKindFromSetting(settings.value(keys::PDA)), HandheldKind::PocketPC);
    const DisplaySettings display = loadDisplaySettings(settings);
    EXPECT_EQ(display.units, 1);
    EXPECT_EQ(display.servings, 0);
    EXPECT_EQ(display.htmlMail, 1);
    EXPECT_EQ(display.ingredCap, 1);
    EXPECT_EQ(display.nutriTrace, 0);
}

TEST(Settings, ValuesAreStoredAsTextAndReadBack)
{
    IsolatedSettings isolated;
    {
        // The block destroys this object before the next one opens, so the values below are read
        // through a new object after sync().
        Settings settings;
        settings.setValue(keys::Units, QStringLiteral("2"));
        settings.setValue(keys::DefaultDatabase, QStringLiteral("/home/me/Mine.bak"));
        settings.sync();
    }
    Settings again;
    EXPECT_EQ(again.value(keys::Units), QStringLiteral("2"));
    EXPECT_EQ(again.intValue(keys::Units), 2);
    EXPECT_EQ(again.value(keys::DefaultDatabase), QStringLiteral("/home/me/Mine.bak"));
}

TEST(HandheldKind, AnyOtherValueIsPalm)
{
    const std::pair<const char*, HandheldKind> cases[] = {
        {"1", HandheldKind::Palm},        {"2", HandheldKind::PocketPC},
        {"3", HandheldKind::Standalone},  {"7", HandheldKind::Palm},
        {"", HandheldKind::Palm},         {"x", HandheldKind::Palm},
    };
    for (const auto& [value, kind] : cases)
        EXPECT_EQ(handheldKindFromSetting(QString::fromLatin1(value)), kind) << value;
}

TEST(InstallPath, OneSeparatorWhateverTheSpelling)
{
    // All separators at the joint shrink to one, whether they end the folder or begin the name, a
    // backslash included.
    EXPECT_EQ(joinPath(QStringLiteral("/opt/s/"), QStringLiteral("\\Recipes.mdb")),
              QStringLiteral("/opt/s/Recipes.mdb"));
    EXPECT_EQ(joinPath(QStringLiteral("/opt/s"), QStringLiteral("kzq.ini")),
              QStringLiteral("/opt/s/kzq.ini"));
    EXPECT_EQ(joinPath(QStringLiteral("/opt/s//"), QStringLiteral("/a.txt")),
              QStringLiteral("/opt/s/a.txt"));
}

} // namespace

namespace {

// A program killed while it took the settings file's lock leaves the lock file
// empty; the next program writes its settings at once all the same (a lock
// file ages 30 seconds before the store takes it over).
TEST(Settings, AnEmptyLockLeftByAKilledProgramDoesNotHoldUpTheWrite)
{
    IsolatedSettings isolated;
    QString file;
    {
        Settings settings;
        settings.setValue(keys::LastValue, QStringLiteral("1"));
        settings.sync();
        file = QSettings(QSettings::IniFormat, QSettings::UserScope, kSettingsName, kSettingsName)
                   .fileName();
    }
    const QString lock = file + QStringLiteral(".lock");
    // Both ages lie far below 30 seconds, so neither lock can be taken over on age alone.
    for (const int ageMs : {5000, 0}) {
        SCOPED_TRACE(ageMs);
        {
            QFile empty(lock);
            ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
            // The time is set while the file is open, as setFileTime requires.
            empty.setFileTime(QDateTime::currentDateTime().addMSecs(-ageMs),
                              QFileDevice::FileModificationTime);
        }
        QElapsedTimer timer;
        timer.start();
        {
            Settings settings;
            // The age doubles as a value that changes on each pass, "5000" and then "0", and
            // differs from the "1" stored first, so a write that was skipped cannot go unnoticed.
            settings.setValue(keys::LastValue, QString::number(ageMs));
            settings.sync();
        }
        EXPECT_LT(timer.elapsed(), 5000);
        EXPECT_EQ(QSettings(file, QSettings::IniFormat).value(QStringLiteral("Settings/LastValue")),
                  QString::number(ageMs));
        EXPECT_FALSE(QFile::exists(lock));
    }
}

} // namespace
