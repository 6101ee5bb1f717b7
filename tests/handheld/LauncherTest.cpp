#include "HandheldFixture.h"

#include "handheld/DeviceRegistry.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace {

using handheld::DeviceRegistry;

// The launcher asks the desktop's opener (xdg-open) to open the program file;
// a stand-in opener first on the PATH records what it was asked.
class LauncherTest : public HandheldFixture
{
protected:
    void SetUp() override
    {
        install(core::HandheldKind::PocketPC);
        QDir().mkpath(path(QStringLiteral("bin")));
        // The script stores its first argument without a newline in a file beside itself. Its last
        // command sets its exit status, so it fails when the requested file does not exist.
        writeFile(path(QStringLiteral("bin/xdg-open")),
                  "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened\"\n"
                  "test -e \"$1\"\n");
        // Without the execute permission the search along the PATH would pass over the script.
        QFile::setPermissions(path(QStringLiteral("bin/xdg-open")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    int launch()
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The old PATH is kept behind the new folder because the script itself needs dirname.
        env.insert(QStringLiteral("PATH"),
                   path(QStringLiteral("bin")) + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(ZESTRA_LAUNCHER), {});
        process.waitForFinished(20000);
        return process.exitCode();
    }

    QByteArray opened() const { return readFile(path(QStringLiteral("bin/opened"))); }
};

TEST_F(LauncherTest, OpensTheProgramFileOfInstallDir)
{
    writeFile(DeviceRegistry::filePath(deviceFolder()),
              (DeviceRegistry::keyLine(handheld::kProgramKey) + QStringLiteral("\r\n") +
               DeviceRegistry::stringLine(handheld::kInstallDirValue, QStringLiteral("\\Program Files\\Saporia")))
                  .toUtf8());
    // The registry holds \Program Files\Saporia. The launcher is expected to turn this into a path
    // with forward slashes below the device folder and to add the program's file name.
    const QString program = core::joinPath(deviceFolder(), QStringLiteral("Program Files/Saporia/saporia.vb"));
    writeFile(program, "program");
    // Here 1 means that the program was opened, against the usual meaning of exit codes.
    EXPECT_EQ(launch(), 1);
    EXPECT_EQ(opened(), program.toUtf8());

    // A missing program file is the opener's failure: exit code 0.
    QFile::remove(program);
    EXPECT_EQ(launch(), 0);
    EXPECT_EQ(opened(), program.toUtf8());
}

TEST_F(LauncherTest, StartsNothingWithoutTheEntry)
{
    struct Case
    {
        const char* name;
        QString registry;
    };
    const QList<Case> cases = {
        {"no registry", {}},
        {"no key", QStringLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]")},
        {"longer than the buffer",
         DeviceRegistry::keyLine(handheld::kProgramKey) + QStringLiteral("\n") +
             DeviceRegistry::stringLine(handheld::kInstallDirValue, QString(127, QLatin1Char('x')))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(DeviceRegistry::filePath(deviceFolder()));
        // An empty text stands for no registry file at all, not for a file without content.
        if (!c.registry.isEmpty())
            writeFile(DeviceRegistry::filePath(deviceFolder()), c.registry.toUtf8());
        // A failed opener also gives 0, so the empty record is what shows that the opener was not
        // asked.
        EXPECT_EQ(launch(), 0);
        EXPECT_TRUE(opened().isEmpty());
    }
}

} // namespace
