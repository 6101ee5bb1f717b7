#pragma once

#include <QString>

namespace core {

// Which handheld the installation serves; decides menus, the MyRecipes layout and
// the copy paths. From the PDA setting: 1 Palm OS, 2 Pocket PC, 3 standalone;
// any other value behaves as Palm OS.
enum class HandheldKind { Palm, PocketPC, Standalone };

HandheldKind handheldKindFromSetting(const QString& value);

} // namespace core
