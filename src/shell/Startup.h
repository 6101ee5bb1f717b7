#pragma once

#include "core/AppState.h"
#include "store/Connection.h"
#include "store/CurrentDatabase.h"

#include <QString>

#include <optional>

namespace core {
class Prompter;
class Settings;
} // namespace core

namespace shell {

// What the start-up sequence asks of the windows: the program implements it with
// real windows, tests with a recording fake.
class StartupHost
{
public:
    virtual ~StartupHost() = default;
    virtual void showSplash(core::HandheldKind kind) = 0;
    virtual void processEvents() = 0;
    virtual void closeSplash() = 0;
    // Creates the main window on the opened default database and lists its
    // recipes; failures escape as exceptions.
    virtual void loadMainWindow(core::AppState& state, store::CurrentDatabase& database) = 0;
    // Fills the category and style lists of the windows.
    virtual void loadLists(const core::AppState& state) = 0;
    virtual void showMainWindow() = 0;
    // The Palm set-up dialog; true for OK, false for Exit.
    virtual bool runPalmSetup() = 0;
};

// Opens the database of the `Default Database` setting (its extension replaced
// by .mdb) as the current database, with the messages and outcomes for a missing
// or inaccessible file. False: the program ends.
bool openDefaultDatabase(store::CurrentDatabase& current, core::Settings& settings,
                         const core::AppState& state, core::Prompter& prompter);

class Startup
{
public:
    enum class Outcome { Run, Exit };

    Startup(core::Settings& settings, core::Prompter& prompter, StartupHost& host);

    // Runs the start-up sequence up to the shown main window. A core::FatalError
    // escapes for the caller to report.
    Outcome run();

    core::AppState& state() { return m_state; }
    store::CurrentDatabase& database() { return m_database; }
    std::optional<store::Connection>& pictures() { return m_pictures; }

    // Minimum time the splash window stays up, in milliseconds.
    static constexpr int kSplashMilliseconds = 1000;

private:
    void firstTimeFlow(Outcome& outcome);

    core::Settings& m_settings;
    core::Prompter& m_prompter;
    StartupHost& m_host;
    core::AppState m_state;
    store::CurrentDatabase m_database{m_state};
    std::optional<store::Connection> m_pictures;
};

} // namespace shell
