#pragma once

#include "support/TempDir.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs zestra-cli in a temporary folder of its own: its settings and install
// folder live there, and it is the working folder.
class CliRunTest : public TempDirTest
{
protected:
    struct Run
    {
        int code;
        QString out;
        QString err;
        bool crashed = false; // ended by a signal, not by its own exit
    };

    // `input` is the command's standard input (closed after it).
    Run run(const QStringList& arguments, const QByteArray& input = {})
    {
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("share")));
        cli.setProcessEnvironment(env);
        cli.setWorkingDirectory(dir());
        cli.start(QStringLiteral(ZESTRA_CLI), arguments);
        cli.write(input);
        cli.closeWriteChannel();
        cli.waitForFinished(60000);
        return {cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput()),
                QString::fromUtf8(cli.readAllStandardError()),
                cli.exitStatus() != QProcess::NormalExit};
    }

    // A file's bytes as a hash; empty when it cannot be read.
    static QByteArray digest(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly)
                   ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                   : QByteArray();
    }
};
