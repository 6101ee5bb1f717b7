#pragma once

#include "output/MailSettings.h"

#include <QDialog>

class QLineEdit;

namespace core {
class Prompter;
class Settings;
} // namespace core

namespace output {

// The set-up window `frmMailSetup` ("Setup Email"): the mail server's address
// and port, the sender's address, and the optional log-in. The password is
// shown masked and stored sealed.
class MailSetupDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailSetupDialog)

public:
    MailSetupDialog(core::Settings& settings, core::Prompter& prompter, QWidget* parent = nullptr);

    // Load: fills the boxes from the settings.
    void load();
    // What was saved last.
    const MailSettings& saved() const { return m_saved; }

private:
    void save();

    core::Settings& m_settings;
    core::Prompter& m_prompter;
    MailSettings m_saved;
    QLineEdit* m_server = nullptr;
    QLineEdit* m_port = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_username = nullptr;
    QLineEdit* m_password = nullptr;
};

} // namespace output
