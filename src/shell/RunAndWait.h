#pragma once

#include <QString>
#include <QStringList>

namespace shell {

// Starts a program and waits for it to end, keeping the user interface
// responsive (events are processed while it runs; the state is polled every
// 500 ms). Returns its exit code, or -1 when it could not be started. The
// program and its arguments are passed as they are, never through a shell.
int RunAndWait(const QString& program, const QStringList& arguments = {});

} // namespace shell
