#pragma once

// The File-menu choices that switch the current database, and the choice of a
// copy's target: the file dialogs, the questions and the messages around the
// store's CurrentDatabase, which asks and tells nothing itself.

#include "store/CurrentDatabase.h"

#include <QString>

namespace core {
class Prompter;
class Settings;
} // namespace core

namespace browser {

// Tells the user why a switch changed nothing; a result without a refusal tells nothing.
void tellRefusal(core::Prompter& prompter, const store::DbResult& result);

// Opens the file at `path` as the current database, telling a refusal.
store::DbOutcome openRecipeDatabase(store::CurrentDatabase& database, const QString& path,
                                    core::Prompter& prompter);

// "&Open a Recipe Database".
store::DbOutcome openChosenDatabase(store::CurrentDatabase& database, core::Prompter& prompter,
                                    const store::RebuildListing& rebuild);
// "Open &MyRecipes".
store::DbOutcome openMyRecipes(store::CurrentDatabase& database, core::Prompter& prompter,
                               const store::RebuildListing& rebuild);
// "&Create New Recipe Database". A failure to create the recipe table throws
// core::FatalError at its place label.
store::DbOutcome createNewDatabase(store::CurrentDatabase& database, core::Prompter& prompter,
                                   const store::RebuildListing& rebuild);
// "&Set Default Recipe Database": takes effect at the next start.
store::DbOutcome setDefaultDatabase(store::CurrentDatabase& database, core::Prompter& prompter,
                                    core::Settings& settings);

// The target database of a copy or move; empty when the caller stops.
QString chooseTargetDatabase(store::CurrentDatabase& database, core::Prompter& prompter);

} // namespace browser
