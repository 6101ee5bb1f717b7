/*
 * Lets the user address a mail around ready-made recipe text and sends it without freezing the
 * window. openWith() stores the body and shows the window; sendMail() copies what is needed into a
 * worker thread, which runs the blocking output::sendMail(). Progress lines and the final result
 * come back as queued calls, so the widgets are touched only on the window's own thread. m_worker
 * marks a send in progress until sent() removes the thread, and one send runs at a time.
 */
#include "output/MailWindow.h"

#include "core/Prompter.h"
#include "core/Settings.h"
#include "output/MailSender.h"
#include "output/MailSetupDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QThread>
#include <QVBoxLayout>

namespace output {

MailWindow::MailWindow(core::Settings& settings, core::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frmEMail"));
    setWindowTitle(QStringLiteral("Email Recipes"));

    m_sendTo = new QLineEdit(this);
    m_sendTo->setObjectName(QStringLiteral("SendTo"));
    m_subject = new QLineEdit(this);
    m_subject->setObjectName(QStringLiteral("Subject"));
    m_message = new QPlainTextEdit(this);
    m_message->setObjectName(QStringLiteral("Message"));
    m_status = new QPlainTextEdit(this);
    m_status->setObjectName(QStringLiteral("txtStatus"));
    m_status->setReadOnly(true);
    m_status->setMaximumHeight(110);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("SendTo"), m_sendTo);
    form->addRow(QStringLiteral("Subject"), m_subject);
    form->addRow(QStringLiteral("Message"), m_message);

    m_send = new QPushButton(QStringLiteral("Send Mail"), this);
    m_send->setObjectName(QStringLiteral("cmdSend"));
    m_setupButton = new QPushButton(QStringLiteral("Setup"), this);
    m_setupButton->setObjectName(QStringLiteral("cmdSetup"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(m_send, &QPushButton::clicked, this, &MailWindow::sendMail);
    connect(m_setupButton, &QPushButton::clicked, this, &MailWindow::showSetup);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("You must have an internet connection before sending."),
                                  this),
                       1);
    buttons->addWidget(m_send);
    buttons->addWidget(m_setupButton);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_status);
    resize(560, 440);
}

MailWindow::~MailWindow()
{
    // Blocks until the transfer has ended, so that the object the worker posts to still exists
    // while it runs.
    if (m_worker)
        m_worker->wait();
}

void MailWindow::openWith(const QString& body, bool html)
{
    m_body = body;
    m_html = html;
    loadSettings();
    show();
    raise();
    activateWindow();
    m_sendTo->setFocus();
}

void MailWindow::loadSettings()
{
    QString failure;
    m_mail = loadMailSettings(m_settings, &failure);
    if (!failure.isEmpty())
        appendStatus(failure);
}

QString MailWindow::statusText() const
{
    return m_status->toPlainText();
}

void MailWindow::appendStatus(const QString& line)
{
    m_status->appendPlainText(line);
    // Paints at once rather than at the next turn of the event loop.
    m_status->repaint();
}

void MailWindow::sendMail()
{
    if (m_worker)
        return;
    m_status->clear();
    if (const auto refusal = sendRefusal(m_mail, m_sendTo->text())) {
        m_prompter.beep();
        m_prompter.inform(*refusal);
        return;
    }
    appendStatus(mailtext::Connecting);

    // Copied here because the worker must not read widgets or members while the user goes on
    // typing.
    const MailMessage message{m_sendTo->text(), m_subject->text(), m_message->toPlainText(), m_body,
                              m_html};
    const MailSettings mail = m_mail;
    const QPointer<MailWindow> window(this);
    m_send->setEnabled(false);
    m_setupButton->setEnabled(false);
    m_worker = QThread::create([window, mail, message] {
        // The qualifier is needed: inside the class, plain sendMail would name the member
        // function.
        const SendResult result = output::sendMail(mail, message, [window](const QString& line) {
            QMetaObject::invokeMethod(
                window, [window, line] { if (window) window->appendStatus(line); },
                Qt::QueuedConnection);
        });
        // Posted to the same window from the same thread as the status lines, so Qt delivers it
        // after them.
        QMetaObject::invokeMethod(
            window,
            [window, result] {
                if (window)
                    window->sent(result.sent, result.error, result.description);
            },
            Qt::QueuedConnection);
    });
    m_worker->start();
}

void MailWindow::sent(bool ok, long error, const QString& description)
{
    // This call was queued from inside the thread function, so the thread may still be winding
    // down; deleting a QThread that is running would abort the program.
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    m_send->setEnabled(true);
    m_setupButton->setEnabled(true);
    // An address refused before connecting carries error 0 and shows as "Error 0: The address
    // ...". The description goes in with the last arg(), so a "%1" inside it is left alone.
    if (ok)
        appendStatus(mailtext::Sent);
    else
        appendStatus(QStringLiteral("Error %1: %2").arg(error).arg(description));
    emit finishedSending(ok);
}

void MailWindow::showSetup()
{
    hide();
    // Made on first use and kept; its parent is this window's parent, as this window is hidden
    // meanwhile.
    if (!m_setup)
        m_setup = new MailSetupDialog(m_settings, m_prompter, parentWidget());
    m_setup->load();
    // On Cancel m_mail keeps the settings it had.
    if (m_setup->exec() == QDialog::Accepted)
        m_mail = m_setup->saved();
    show();
}

} // namespace output
