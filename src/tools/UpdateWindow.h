#pragma once

#include "core/HandheldKind.h"
#include "tools/WebUpdate.h"

#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;
class QPushButton;

namespace core {
class HandlerGuard;
class Prompter;
}

namespace tools {

// What the update window needs of the program: the update area and its
// credentials, the handheld kind, the download page and the download itself.
struct UpdateSetup
{
    QString base; // the update area's address, ".../R50"
    QString user;
    QString password;
    core::HandheldKind kind = core::HandheldKind::Standalone;
    QUrl downloadPage;
    Fetch fetch;
    // Opens an address in the web browser; empty: the desktop's browser.
    std::function<void(const QUrl&)> openPage = {};
};

// The update window `frmUpdate`: "Check" runs the check of the update control
// it hosts, "Download" (shown only when a newer version was found) opens the
// download page in the browser, "Close" hides the window. The control's status
// texts show in the window's status line.
class UpdateWindow final : public QDialog
{
    Q_OBJECT

public:
    // `guard` runs the buttons' work (none: a window tested alone).
    UpdateWindow(UpdateSetup setup, core::Prompter& prompter, QWidget* parent = nullptr,
                 core::HandlerGuard* guard = nullptr);

    WebUpdate& control() { return *m_control; }
    // Check pressed.
    UpdateCheck check();

protected:
    void showEvent(QShowEvent* event) override;

private:
    UpdateSetup m_setup;
    core::HandlerGuard* m_guard = nullptr;
    WebUpdate* m_control = nullptr;
    QLabel* m_running = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_check = nullptr;
    QPushButton* m_get = nullptr;
};

} // namespace tools
