#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

// Points the settings store at a temporary folder for the lifetime of the object,
// so tests never read or write the user's real settings.
class IsolatedSettings
{
public:
    IsolatedSettings() : m_previous(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    }
    ~IsolatedSettings() { qputenv("XDG_CONFIG_HOME", m_previous); }
    IsolatedSettings(const IsolatedSettings&) = delete;
    IsolatedSettings& operator=(const IsolatedSettings&) = delete;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};
