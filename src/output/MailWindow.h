#pragma once

#include "output/MailSettings.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QThread;

namespace core {
class Prompter;
class Settings;
} // namespace core

namespace output {

class MailSetupDialog;

// The mail window `frmEMail` ("Email Recipes"): the addressee, a subject and
// a message of the user's go with the recipes' mail body to the server of the
// mail settings. What the server answers, and any failure, is listed in the
// status box; the window stays open so that the user can try again.
class MailWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailWindow)

public:
    MailWindow(core::Settings& settings, core::Prompter& prompter, QWidget* parent = nullptr);
    ~MailWindow() override;

    // Load and show with the body the recipes made (HTML or plain).
    void openWith(const QString& body, bool html);

    // Send Mail: the checks, then the sending on a worker thread.
    void sendMail();
    bool isSending() const { return m_worker != nullptr; }
    QString statusText() const;

signals:
    void finishedSending(bool sent);

private:
    void loadSettings();
    void showSetup();
    void appendStatus(const QString& line);
    void sent(bool ok, long error, const QString& description);

    core::Settings& m_settings;
    core::Prompter& m_prompter;
    MailSettings m_mail;
    QString m_body;
    bool m_html = true;
    QThread* m_worker = nullptr;
    MailSetupDialog* m_setup = nullptr;

    QLineEdit* m_sendTo = nullptr;
    QLineEdit* m_subject = nullptr;
    QPlainTextEdit* m_message = nullptr;
    QPlainTextEdit* m_status = nullptr;
    QPushButton* m_send = nullptr;
    QPushButton* m_setupButton = nullptr;
};

} // namespace output
