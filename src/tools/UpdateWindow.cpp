/*
 * Puts a window around the update control: it feeds the control from the setup, runs a check and
 * turns the result into the version line and the visibility of the download button. A press of
 * Check goes through core::runUnder into check(), which sets the control's properties, calls
 * RunUpdate and reads the UpdateCheck it returns. Status texts take another path, from the
 * control's signal straight to the status label while the check is still running. Close only hides
 * the window, so its last texts are still there at the next showing.
 */
#include "tools/UpdateWindow.h"

#include "core/HandlerGuard.h"
#include "core/ProgramVersion.h"
#include "tools/UpdateMessages.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tools {

namespace {

const QString kRunning = QStringLiteral("This is version %1.");
const QString kPublished = QStringLiteral("This is version %1; the web site offers version %2.");

} // namespace

// The control keeps the prompter by reference, so the prompter must outlive this window. The guard
// is a plain pointer that the window does not own.
UpdateWindow::UpdateWindow(UpdateSetup setup, core::Prompter& prompter, QWidget* parent,
                           core::HandlerGuard* guard)
    : QDialog(parent), m_setup(std::move(setup)), m_guard(guard)
{
    setObjectName(QStringLiteral("frmUpdate"));
    setWindowTitle(update::WindowCaption);
    // Reads the fetch from m_setup because the parameter `setup` has already been moved from.
    m_control = new WebUpdate(m_setup.fetch, prompter, this);

    auto* note = new QLabel(update::Note, this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    m_running = new QLabel(kRunning.arg(core::programVersion().text()), this);
    m_running->setObjectName(QStringLiteral("lblVersion"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setFrameShape(QFrame::Panel);
    m_status->setFrameShadow(QFrame::Sunken);
    m_status->setWordWrap(true);
    // Reserves two lines, so a status that wraps once does not change the height of the layout.
    m_status->setMinimumHeight(m_status->fontMetrics().height() * 2 + 8);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(m_control, &WebUpdate::statusChange, m_status, &QLabel::setText);

    m_check = new QPushButton(QStringLiteral("Check"), this);
    m_check->setObjectName(QStringLiteral("cmdDownload"));
    m_check->setDefault(true);
    m_get = new QPushButton(QStringLiteral("Download"), this);
    m_get->setObjectName(QStringLiteral("cmdGet"));
    m_get->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Command1"));
    close->setAutoDefault(false);

    connect(m_check, &QPushButton::clicked, this,
            [this] { core::runUnder(m_guard, QStringLiteral("cmdDownload"), [this] { check(); }); });
    connect(m_get, &QPushButton::clicked, this, [this] {
        core::runUnder(m_guard, QStringLiteral("cmdGet"), [this] {
            // Opens the setup's download page, not the setup.exe address that check() gives to the
            // control.
            if (m_setup.openPage)
                m_setup.openPage(m_setup.downloadPage);
            else
                QDesktopServices::openUrl(m_setup.downloadPage);
        });
    });
    connect(close, &QPushButton::clicked, this, &QDialog::hide);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_check);
    buttons->addWidget(m_get);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_running);
    layout->addWidget(note);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    setMinimumWidth(460);
    m_get->hide();
}

void UpdateWindow::showEvent(QShowEvent* event)
{
    // A window shown again starts without the download button, even if an earlier check had
    // offered it; a new check has to bring it back.
    m_get->hide();
    QDialog::showEvent(event);
}

UpdateCheck UpdateWindow::check()
{
    // The inputs are set anew for each check and before RunUpdate, which reads them from the
    // control. The setters also mark the control's property set as changed; setCredentials does
    // not.
    m_control->setDownloadFile(downloadFileAddress(m_setup.base, m_setup.kind));
    m_control->setDownloadVersionFile(versionFileAddress(m_setup.base, m_setup.kind));
    m_control->setCurrentVersion(core::programVersion().text());
    m_control->setConfirmDownload(false);
    m_control->setAutoRun(false);
    m_control->setCredentials(m_setup.user, m_setup.password);
    // A second press while the first check waits for its answer would start
    // another one inside it.
    m_check->setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const UpdateCheck result = m_control->RunUpdate();
    QApplication::restoreOverrideCursor();
    m_check->setEnabled(true);
    m_get->setVisible(result.offerDownload);
    const QString running = core::programVersion().text();
    // Only these three outcomes guarantee that serverVersion is a version number. After a failed
    // download it is empty, and after a bad version file it may be any text, so the line then
    // names the running version alone.
    const bool known = result.outcome == UpdateOutcome::SameVersion ||
                       result.outcome == UpdateOutcome::OlderOnServer ||
                       result.outcome == UpdateOutcome::NewerFound;
    m_running->setText(known ? kPublished.arg(running, result.serverVersion) : kRunning.arg(running));
    return result;
}

} // namespace tools
