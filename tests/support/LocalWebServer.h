#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QUrl>

// The tests' web server (tests/exchange/web_server.py, started with python3) on
// 127.0.0.1 at a free port; it stops when this object goes.
class LocalWebServer
{
public:
    explicit LocalWebServer(const QString& script)
    {
        m_server.start(QStringLiteral("python3"), {script});
        if (m_server.waitForStarted(10000) && m_server.waitForReadyRead(10000))
            m_port = m_server.readLine().trimmed().toInt();
    }

    ~LocalWebServer()
    {
        m_server.closeWriteChannel();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
    }

    LocalWebServer(const LocalWebServer&) = delete;
    LocalWebServer& operator=(const LocalWebServer&) = delete;

    bool running() const { return m_port > 0; }

    QUrl at(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }

private:
    QProcess m_server;
    int m_port = 0;
};

// A Qt application object for tests that download (the downloads run an event
// loop of their own).
inline void ensureCoreApplication()
{
    static int argc = 1;
    static char name[] = "web_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}
