#pragma once

#include "support/CliProcess.h"
#include "support/TempDir.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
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

    // The environment of a program run in the folder: its settings and install folder.
    QProcessEnvironment environment() const
    {
        return cliEnvironment(dir());
    }

    // `input` is the command's standard input (closed after it).
    Run run(const QStringList& arguments, const QByteArray& input = {})
    {
        const CliProcessRun ran = runCli(environment(), arguments, input, dir());
        return {ran.code, QString::fromUtf8(ran.out), QString::fromUtf8(ran.err), ran.crashed};
    }

    // A file's bytes as a hash; empty when it cannot be read.
    static QByteArray digest(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly)
                   ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                   : QByteArray();
    }

    // zestra-cli install with the program's data: settings, install folder, Recipes.mdb.
    void installData()
    {
        const Run install =
            run({QStringLiteral("install"), QStringLiteral("--data"), QStringLiteral(ZESTRA_DATA)});
        ASSERT_EQ(install.code, 0) << install.err.toStdString();
    }
};
