#pragma once

#include "core/Progress.h"

namespace browser {

using core::Progress;
using core::ProgressRun;

} // namespace browser
