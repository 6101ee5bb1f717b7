#pragma once

// What the benchmarks share: a prompter that answers every question, and timing.

#include "core/UnattendedPrompter.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace bench {

// Answers Yes to every question; tells nothing.
inline core::UnattendedPrompter silentPrompter()
{
    return core::UnattendedPrompter({}, core::Reply::Yes);
}

// Milliseconds since the timer started.
inline double ms(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace bench
