#pragma once

#include <QByteArray>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtGlobal>

// Points the settings store at a temporary folder for the lifetime of the object,
// so tests never read or write the user's real settings, nor an earlier test's.
// The settings store reads XDG_CONFIG_HOME only once per process and keeps that
// folder, so the folder is also given to it directly; the variable is still set
// for the programs a test starts.
class IsolatedSettings
{
public:
    IsolatedSettings() : m_previous(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    }
    ~IsolatedSettings()
    {
        if (m_previous.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_previous);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    IsolatedSettings(const IsolatedSettings&) = delete;
    IsolatedSettings& operator=(const IsolatedSettings&) = delete;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};
