#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// The sqlite3 command-line shell, as any user or script would run it on the
// program's files.
struct ShellRun
{
    int code = -1;
    QString out;
    QString err;
};

inline ShellRun sqliteShell(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), arguments);
    ShellRun run;
    if (!process.waitForStarted(10000)) {
        run.err =
            QStringLiteral("the sqlite3 shell could not be started (scripts/setup installs it)");
        return run;
    }
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    run.err = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return run;
}

// Runs statements on a file with the shell; the test fails when the shell does.
inline QString shellSql(const QString& file, const QString& sql)
{
    const ShellRun run = sqliteShell({QStringLiteral("-bail"), file}, sql.toUtf8());
    EXPECT_EQ(run.code, 0) << sql.toStdString() << ": " << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    return run.out;
}

// What the shell says of a file: "ok" from PRAGMA integrity_check, and no
// collation or function of the program in its schema.
inline void expectOpensInTheShell(const QString& file)
{
    SCOPED_TRACE(file.toStdString());
    EXPECT_EQ(shellSql(file, QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
    EXPECT_EQ(
        shellSql(file, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE "
                                      "instr(upper(sql), 'UNICASE') OR instr(sql, 'ufold');")),
        QStringLiteral("0"));
}
