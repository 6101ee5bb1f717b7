#pragma once

#include "store/HandheldKind.h"

#include <QString>

namespace core {

using store::HandheldKind;

// The PDA setting: 1 Palm OS, 2 Pocket PC, 3 standalone; any other value
// behaves as Palm OS.
HandheldKind handheldKindFromSetting(const QString& value);

} // namespace core
