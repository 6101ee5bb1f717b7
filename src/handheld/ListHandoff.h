#pragma once

#include "core/HandheldKind.h"

#include <QString>

namespace store {
class Connection;
}

namespace handheld {

struct PalmContext;

// Passes a saved category or style list ("category" or "style") to the
// handheld of the installation: the MyRecipes table for a Pocket PC (`current`
// is the open MyRecipes connection when MyRecipes is the current database), the
// conduit import file for a Palm, nothing for a standalone installation.
void passListToHandheld(core::HandheldKind kind, const PalmContext& context,
                        const QString& listName, int countPlusOne,
                        store::Connection* current = nullptr);

} // namespace handheld
