#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <thread>

// One run of a program that is killed (SIGKILL) at a chosen moment.
struct KilledRun
{
    bool killed = false; // false: it ended on its own before the moment came
    int steps = 0;       // steps it reported
    int exitCode = 0;    // when it ended on its own
    QByteArray output;   // standard output and error together
};

namespace detail {

// Starts the program with its output channels merged and `input` as its
// standard input (closed after it); false when it did not start.
inline bool startMerged(QProcess& process, const QString& program, const QStringList& arguments,
                        const QProcessEnvironment& env, const QByteArray& input = {})
{
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return false;
    process.write(input);
    process.closeWriteChannel();
    return true;
}

// Kills the program unless it has ended, waits for its end and records it.
inline void killAndRecord(QProcess& process, KilledRun& run)
{
    if (process.state() == QProcess::Running && !process.waitForFinished(0)) {
        process.kill(); // SIGKILL
        run.killed = true;
    }
    process.waitForFinished();
    run.output += process.readAll();
    run.exitCode = process.exitCode();
}

} // namespace detail

// Runs `program` and kills it once it has reported `killAfter` steps: lines of
// its output (standard output and error together) that `isStep` accepts.
// Counting reported steps rather than waiting a time puts the kill in the
// middle of the work however fast the machine is.
inline KilledRun killAfterSteps(const QString& program, const QStringList& arguments,
                                const QProcessEnvironment& env, int killAfter,
                                const std::function<bool(const QByteArray& line)>& isStep)
{
    KilledRun run;
    QProcess process;
    if (!detail::startMerged(process, program, arguments, env))
        return run;
    while (run.steps < killAfter && process.state() == QProcess::Running) {
        process.waitForReadyRead(1000);
        while (process.canReadLine()) {
            const QByteArray line = process.readLine();
            run.output += line;
            if (isStep(line))
                ++run.steps;
        }
    }
    detail::killAndRecord(process, run);
    return run;
}

// The same for a program that reports no steps: killed `delay` after it
// started, `input` its standard input.
inline KilledRun killAfterTime(const QString& program, const QStringList& arguments,
                               const QProcessEnvironment& env, std::chrono::microseconds delay,
                               const QByteArray& input = {})
{
    KilledRun run;
    QProcess process;
    if (!detail::startMerged(process, program, arguments, env, input))
        return run;
    std::this_thread::sleep_for(delay);
    detail::killAndRecord(process, run);
    return run;
}
