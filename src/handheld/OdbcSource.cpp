#include "handheld/OdbcSource.h"

#include <QFile>
#include <QStringList>

#include <odbcinst.h>

// The path of the user's data-source file as the installer library works it
// out (ODBCINI, else .odbc.ini in the user's home folder).
extern "C" BOOL _odbcinst_UserINI(char* pszFileName, BOOL bVerify);

namespace handheld::odbc {

namespace {

// Every request of this file goes to the user's data sources.
void userMode()
{
    SQLSetConfigMode(ODBC_USER_DSN);
}

} // namespace

QString dataSourceDatabase(const QString& name)
{
    // Read from the file itself: the installer library keeps what it read for
    // as long as the file's time stamp stays the same, so a data source removed
    // and added again within one second would read as it was.
    char path[4096] = {};
    if (!_odbcinst_UserINI(path, false))
        return {};
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    bool inSection = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line.compare(QLatin1Char('[') + name + QLatin1Char(']'),
                                     Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (inSection && equals > 0 &&
            line.left(equals).trimmed().compare(kDatabaseAttribute, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1).trimmed();
    }
    return {};
}

bool dataSourceExists(const QString& name)
{
    return !dataSourceDatabase(name).isEmpty();
}

bool addDataSource(const QString& name, const QString& databasePath)
{
    // The SQLite3 driver has no set-up routine of its own, so the data source is
    // written through the installer's profile functions, as a set-up routine
    // would write it.
    userMode();
    const QByteArray dsn = name.toUtf8();
    if (!SQLWriteDSNToIni(dsn.constData(), kDriver.toUtf8().constData()))
        return false;
    userMode();
    return SQLWritePrivateProfileString(dsn.constData(), kDatabaseAttribute.toUtf8().constData(),
                                        databasePath.toUtf8().constData(), "odbc.ini");
}

bool removeDataSource(const QString& name)
{
    userMode();
    return SQLRemoveDSNFromIni(name.toUtf8().constData());
}

} // namespace handheld::odbc
