#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What a run of zestra-cli gave back.
struct CliProcessRun
{
    int code;
    QByteArray out;
    QByteArray err;
    bool crashed = false; // ended by a signal, not by its own exit
};

// The environment of a zestra-cli whose settings and install folder live under
// `folder` (in config/ and share/), as a fresh user's would.
inline QProcessEnvironment cliEnvironment(const QString& folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), folder + QStringLiteral("/share"));
    return env;
}

// Runs zestra-cli (ZESTRA_CLI, named by the test target) to its end with
// `input` on its standard input, in `workingFolder` when one is given.
inline CliProcessRun runCli(const QProcessEnvironment& env, const QStringList& arguments,
                            const QByteArray& input = {}, const QString& workingFolder = {})
{
    QProcess process;
    process.setProcessEnvironment(env);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(QStringLiteral(ZESTRA_CLI), arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError(),
            process.exitStatus() != QProcess::NormalExit};
}
