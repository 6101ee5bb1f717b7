#pragma once

#include "support/CliProcess.h"
#include "support/TempDir.h"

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
    };

    Run run(const QStringList& arguments)
    {
        const CliProcessRun ran = runCli(cliEnvironment(dir()), arguments, {}, dir());
        return {ran.code, QString::fromUtf8(ran.out), QString::fromUtf8(ran.err)};
    }
};
