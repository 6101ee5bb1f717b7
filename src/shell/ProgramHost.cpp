#include "shell/ProgramHost.h"

#include "shell/MainWindow.h"
#include "shell/QtPrompter.h"
#include "shell/SplashWindow.h"

#include <QApplication>
#include <QScreen>
#include <QThread>

namespace shell {

ProgramHost::ProgramHost(core::Settings& settings, QtPrompter& prompter)
    : m_settings(settings), m_prompter(prompter)
{
}

ProgramHost::~ProgramHost() = default;

void ProgramHost::showSplash(core::HandheldKind kind)
{
    m_splash = std::make_unique<SplashWindow>(kind);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_splash->move(screen->availableGeometry().center() - m_splash->rect().center());
    m_splash->show();
    m_splash->repaint();
    QApplication::processEvents();
}

void ProgramHost::processEvents()
{
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
}

void ProgramHost::closeSplash()
{
    m_splash.reset();
}

void ProgramHost::loadMainWindow(const core::AppState& state, store::CurrentDatabase& database)
{
    m_main = std::make_unique<MainWindow>(m_settings, m_prompter);
    m_prompter.setParent(m_main.get());
    m_main->load(state, database);
}

void ProgramHost::loadLists(const core::AppState&)
{
    // The category and style lists come with the browse frame.
}

void ProgramHost::showMainWindow()
{
    m_main->show();
}

bool ProgramHost::runPalmSetup()
{
    // Until the Palm set-up dialog exists, a Palm installation starts as a
    // standalone one does.
    return true;
}

} // namespace shell
