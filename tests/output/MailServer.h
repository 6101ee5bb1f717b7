#pragma once

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

// A mail server of tests/output/smtp_server.py on 127.0.0.1, stopped with the
// object.
inline const QString kPython = QStringLiteral("/usr/bin/python3");

// A mail server of tests/output/smtp_server.py, stopped with the test.
class MailServer
{
public:
    MailServer(const QString& mode, const QString& received)
    {
        // The server writes "READY <port>" into a file of its own once it listens.
        const QString ready = m_folder.filePath(QStringLiteral("ready"));
        m_process.setStandardOutputFile(ready);
        m_process.start(kPython, {QStringLiteral(ZESTRA_SMTP_SERVER), mode, received});
        if (!m_process.waitForStarted(10000))
            return;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 20000 && m_process.state() == QProcess::Running) {
            QFile file(ready);
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray line = file.readLine().trimmed();
                if (line.startsWith("READY ")) {
                    m_port = line.mid(6).toInt();
                    return;
                }
            }
            QThread::msleep(20);
        }
        qWarning() << "mail server did not start:" << m_process.readAllStandardError();
    }
    ~MailServer()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    int port() const { return m_port; }

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    int m_port = 0;
};

inline bool aiosmtpdInstalled()
{
    return QProcess::execute(kPython, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")}) ==
           0;
}


