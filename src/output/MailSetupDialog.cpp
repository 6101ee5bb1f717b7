/*
 * Shows a form for the mail server, the sender and the log-in, and writes it to the settings
 * store. load() has to run before the dialog is shown, as the constructor leaves the boxes empty.
 * save() reads the boxes back, stores them and closes the dialog as accepted only when storing
 * worked; the caller then takes the result from saved().
 */
#include "output/MailSetupDialog.h"

#include "core/Prompter.h"
#include "core/Settings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace output {

namespace {

const QString kNote = QStringLiteral(
    "The Server Address can be obtained by looking at the options in your e-mail program or from "
    "your ISP. The Username and Password are optional as they are not used by every ISP for "
    "sending mail.  Your e-mail address is the e-mail address that you normally use. Click on "
    "Save to remember these settings.");

QLineEdit* box(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace

MailSetupDialog::MailSetupDialog(core::Settings& settings, core::Prompter& prompter,
                                 QWidget* parent)
    : QDialog(parent), m_settings(settings), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frmMailSetup"));
    setWindowTitle(QStringLiteral("Setup Email"));

    m_server = box(this, "txtServer");
    m_server->setPlaceholderText(QStringLiteral("mail.example.com"));
    m_port = box(this, "txtPort");
    // The validator stops letters while typing, but the box can still be empty when Save is
    // clicked, so save() checks the port again.
    m_port->setValidator(new QIntValidator(1, 65535, m_port));
    m_port->setMaximumWidth(80);
    m_from = box(this, "txtFrom");
    m_from->setPlaceholderText(QStringLiteral("yourname@example.com"));
    m_username = box(this, "txtUsername");
    m_password = box(this, "txtPassword");
    m_password->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Server Address"), m_server);
    form->addRow(QStringLiteral("Port"), m_port);
    form->addRow(QStringLiteral("Your email address"), m_from);
    form->addRow(QStringLiteral("Username"), m_username);
    form->addRow(QStringLiteral("Password"), m_password);

    auto* note = new QLabel(kNote, this);
    note->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* saveButton = buttons->addButton(QStringLiteral("Save"), QDialogButtonBox::AcceptRole);
    saveButton->setObjectName(QStringLiteral("cmdSave"));
    QPushButton* cancelButton =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    // Save goes to save() rather than straight to accept(), so that a failed store keeps the
    // dialog open with its entries.
    connect(saveButton, &QPushButton::clicked, this, &MailSetupDialog::save);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
    resize(460, sizeHint().height());
}

void MailSetupDialog::load()
{
    QString failure;
    // Each load replaces what was typed but not saved, so a cancelled visit leaves no trace when
    // the dialog is used again.
    m_saved = loadMailSettings(m_settings, &failure);
    m_server->setText(m_saved.server);
    m_port->setText(QString::number(m_saved.port));
    m_from->setText(m_saved.mailFrom);
    m_username->setText(m_saved.username);
    m_password->setText(m_saved.password);
    // The other boxes are filled at this point; only the password box is empty.
    if (!failure.isEmpty())
        m_prompter.inform(failure + QStringLiteral("\nPlease type the password again."));
}

void MailSetupDialog::save()
{
    MailSettings mail;
    mail.server = m_server->text().trimmed();
    bool ok = false;
    mail.port = m_port->text().toInt(&ok);
    // An empty box gives ok = false and falls back to port 25 without a message.
    if (!ok || mail.port < 1 || mail.port > 65535)
        mail.port = kDefaultSmtpPort;
    mail.mailFrom = m_from->text().trimmed();
    // User name and password are taken untrimmed, since a space may belong to them.
    mail.username = m_username->text();
    mail.password = m_password->text();
    if (const auto failure = saveMailSettings(m_settings, mail)) {
        m_prompter.inform(*failure, {}, core::Icon::Critical);
        return;
    }
    // m_saved changes only after the values are stored, so saved() does not return entries that
    // failed to store.
    m_saved = mail;
    accept();
}

} // namespace output
