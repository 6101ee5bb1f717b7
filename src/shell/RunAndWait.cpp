/*
 * Runs a child process while a nested event loop keeps the windows alive, so the caller waits but
 * other events can still reach the program's code.
 */
#include "shell/RunAndWait.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace shell {

int RunAndWait(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        return -1;

    QEventLoop loop;
    QTimer poll;
    poll.setInterval(500);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (process.state() == QProcess::NotRunning)
            loop.quit();
    });
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    poll.start();
    // The program may already have ended, and its finished signal may have come before the
    // connection above.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    // A crash leaves no meaningful exit code, so it is reported like a failed start.
    if (process.exitStatus() == QProcess::CrashExit)
        return -1;
    return process.exitCode();
}

} // namespace shell
