#pragma once

namespace store {

// Which handheld the installation serves; decides menus, the MyRecipes layout and
// the copy paths.
enum class HandheldKind { Palm, PocketPC, Standalone };

} // namespace store
