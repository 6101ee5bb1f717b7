/*
 * Prepares the installation that the handheld tests run against. SetUp calls install, which
 * creates the files first and the settings last, and a test then changes single files or settings
 * before it calls the code it checks. The context passed to that code shares the prompter and
 * settings with the test and records program starts in runs, so a test reads the outcome from
 * these members and from the folders.
 */
#pragma once

#include "core/Settings.h"
#include "handheld/OdbcSource.h"
#include "handheld/PalmDesktop.h"
#include "handheld/PalmSetup.h"
#include "handheld/PocketDevice.h"
#include "store/CurrentDatabase.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// An installation in a temporary folder: the list files, MyRecipes.mdb for the
// handheld kind, the handheld components beside it, a Palm desktop folder with
// two HotSync users and a Pocket PC device folder; the settings point at them.
class HandheldFixture : public TempDirTest
{
protected:
    void SetUp() override { install(core::HandheldKind::Palm); }

    void install(core::HandheldKind kind)
    {
        QDir().mkpath(installFolder());
        // QFile::copy never overwrites, so a second install in the same test brings back missing
        // files but keeps a list that the test has rewritten.
        for (const char* name : {"category.txt", "style.txt"})
            QFile::copy(QStringLiteral(ZESTRA_DATA_DIR "/") + QLatin1String(name),
                        core::joinPath(installFolder(), QLatin1String(name)));
        ASSERT_FALSE(store::createRecipeDatabase(myRecipes(), kind, QStringLiteral("quince"),
                                                 installFolder()));
        for (const char* name : {"adofiltr.so", "userdata.so", "instaide.so"})
            QFile::copy(QStringLiteral(ZESTRA_COMPONENT_DIR "/") + QLatin1String(name),
                        core::joinPath(installFolder(), QLatin1String(name)));
        QDir().mkpath(palmFolder());
        writeUsers({{1001, QStringLiteral("Alice"), QStringLiteral("Alice")},
                    {1002, QStringLiteral("Bob Baker"), QStringLiteral("BobB")}});
        QDir().mkpath(deviceFolder());

        settings.setValue(core::keys::Install, installFolder() + QLatin1Char('/'));
        // The kind is stored as text: Palm is "1", PocketPC is "2" and whatever else is passed
        // becomes "3".
        settings.setValue(core::keys::PDA, kind == core::HandheldKind::Palm       ? QStringLiteral("1")
                                           : kind == core::HandheldKind::PocketPC ? QStringLiteral("2")
                                                                                  : QStringLiteral("3"));
        settings.setValue(core::keys::FirstTime, QStringLiteral("0"));
        settings.setValue(core::keys::HotSyncUser, QStringLiteral("Alice"));
        settings.setValue(handheld::keys::PalmDesktop, palmFolder());
        settings.setValue(handheld::keys::PocketPCDevice, deviceFolder());
        settings.sync();
        // AddConduit does nothing when the data source exists, so one left behind would change the
        // result of the next test.
        handheld::odbc::removeDataSource(handheld::kDataSourceName);
    }

    void writeUsers(const QList<handheld::palm::HotSyncUser>& users)
    {
        QFile file(handheld::palm::usersFilePath(palmFolder()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(handheld::palm::usersFileText(users));
    }

    void writeFile(const QString& path, const QByteArray& bytes)
    {
        // Parent folders are made first, so a test can write to a nested path such as Program
        // Files/Saporia at once.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        // A missing file reads the same as an empty one, which lets a test check that nothing was
        // written.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString installFolder() const { return path(QStringLiteral("install")); }
    QString palmFolder() const { return path(QStringLiteral("palm")); }
    QString deviceFolder() const { return path(QStringLiteral("device")); }
    QString myRecipes() const { return core::joinPath(installFolder(), QStringLiteral("MyRecipes.mdb")); }
    // Takes the folder name of the user, not the HotSync name: for Bob Baker that is BobB.
    QString caslFolder(const QString& user = QStringLiteral("Alice")) const
    {
        return core::joinPath(core::joinPath(palmFolder(), user), QStringLiteral("CASL"));
    }

    handheld::PalmContext context()
    {
        return {installFolder(), settings, prompter,
                [this](const QString& program, const QStringList& arguments) {
                    // The program path comes first in each entry, followed by its arguments.
                    // Returning 0 reports success, though nothing is started.
                    runs << (QStringList{program} + arguments);
                    return 0;
                }};
    }

    core::Settings settings;
    ScriptedPrompter prompter;
    QList<QStringList> runs; // programs the set-up ran, with their arguments
};
