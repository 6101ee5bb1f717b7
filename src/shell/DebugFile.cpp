/*
 * Reads the system's name and kernel version, tests the debug switch of an ini file, and writes a
 * short text report. The functions share no state: the OsVersion that one fills is what another
 * prints.
 */
#include "shell/DebugFile.h"

#include <QSaveFile>
#include <QSettings>
#include <QSysInfo>

namespace shell {

OsVersion currentOsVersion()
{
    OsVersion os;
    os.name = QSysInfo::prettyProductName();
    // The kernel version ("6.1.0-18-amd64") gives major, minor and build.
    const QStringList parts = QSysInfo::kernelVersion().split(QLatin1Char('.'));
    // Takes the leading digits of one part, so "0-18-amd64" gives 0 and "12-rc1" gives 12. A
    // missing part, or one that begins with no digit, gives 0.
    auto number = [&](int i) {
        if (i >= parts.size())
            return 0;
        QString digits;
        for (QChar c : parts[i]) {
            if (!c.isDigit())
                break;
            digits += c;
        }
        return digits.toInt();
    };
    os.major = number(0);
    os.minor = number(1);
    os.build = number(2);
    return os;
}

bool debugSwitchOn(const QString& iniPath)
{
    const QSettings ini(iniPath, QSettings::IniFormat);
    const QString value = ini.value(QStringLiteral("KZQ/Debug"), QStringLiteral("NO")).toString().left(70);
    return value.startsWith(QLatin1Char('Y'));
}

void writeDebugFile(const QString& path, const OsVersion& os, const QString& installFolder,
                    const QString& pdaSetting)
{
    // QSaveFile replaces the earlier file only at commit(), so a write that fails leaves the old
    // one whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    const QString text = os.name + QLatin1Char(' ') + os.servicePack + QStringLiteral("  Version: ") +
                         QStringLiteral("%1.%2.%3").arg(os.major).arg(os.minor).arg(os.build) +
                         QStringLiteral("\r\nPath is ") + installFolder +
                         QStringLiteral("\r\nPDA Setting is ") + pdaSetting + QStringLiteral("\r\n");
    file.write(text.toUtf8());
    file.commit();
}

} // namespace shell
