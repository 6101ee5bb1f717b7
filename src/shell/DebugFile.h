#pragma once

#include <QString>

namespace shell {

// The operating system's name and version as the debug file and the start-up
// warning show them.
struct OsVersion
{
    QString name;
    QString servicePack;
    int major = 0;
    int minor = 0;
    int build = 0;
};

OsVersion currentOsVersion();

// True when the `Debug` key of section `KZQ` in kzq.ini begins with an upper-case Y.
bool debugSwitchOn(const QString& iniPath);

// Writes debug.txt (replacing any earlier one): the system line, the install
// folder and the PDA setting. Failures are ignored.
void writeDebugFile(const QString& path, const OsVersion& os, const QString& installFolder,
                    const QString& pdaSetting);

} // namespace shell
