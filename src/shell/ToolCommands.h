#pragma once

#include <functional>

class QWidget;

namespace core {
class HandlerGuard;
class Prompter;
class Settings;
struct AppState;
} // namespace core

namespace store {
class Connection;
}

namespace shell {

// The dialogs of the Setup, Tools, File and Help menus that stand on their
// own, each modal over `parent`.

// "&Options...": what it applies goes into the program's state at once;
// `applied` runs after each Apply.
void showOptions(QWidget* parent, core::Settings& settings, core::AppState& state,
                 core::Prompter& prompter, const std::function<void()>& applied);
// "&About ": the recipe count of the current database.
void showAbout(QWidget* parent, const core::AppState& state, const store::Connection& database,
               core::Prompter& prompter);
// "&Conversion Tables": Conversion.mdb of the install folder.
void showConversionTables(QWidget* parent, const core::AppState& state);
// "&Check for New Saporia Version".
void showUpdateCheck(QWidget* parent, core::Settings& settings, const core::AppState& state,
                     core::Prompter& prompter, core::HandlerGuard* guard = nullptr);

} // namespace shell
