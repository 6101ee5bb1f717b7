#pragma once

#include "shell/Startup.h"

#include <memory>

namespace shell {

class MainWindow;
class QtPrompter;
class SplashWindow;

// The start-up sequence's windows in the running program.
class ProgramHost final : public StartupHost
{
public:
    ProgramHost(core::Settings& settings, QtPrompter& prompter);
    ~ProgramHost() override;

    void showSplash(core::HandheldKind kind) override;
    void processEvents() override;
    void closeSplash() override;
    void loadMainWindow(const core::AppState& state, store::CurrentDatabase& database) override;
    void loadLists(const core::AppState& state) override;
    void showMainWindow() override;
    bool runPalmSetup() override;

    MainWindow* mainWindow() const { return m_main.get(); }

private:
    core::Settings& m_settings;
    QtPrompter& m_prompter;
    std::unique_ptr<SplashWindow> m_splash;
    std::unique_ptr<MainWindow> m_main;
};

} // namespace shell
