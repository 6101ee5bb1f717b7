#pragma once

// What the benchmarks share: a prompter that answers every question, timing,
// and counting a step's instructions under callgrind.

#include "core/UnattendedPrompter.h"

#include <QElapsedTimer>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define RUNNING_ON_VALGRIND 0
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(name) ((void)(name))
#endif

#include <algorithm>
#include <ctime>
#include <vector>

namespace bench {

// Answers Yes to every question; tells nothing.
inline core::UnattendedPrompter silentPrompter()
{
    return core::UnattendedPrompter({}, core::Reply::Yes);
}

// Milliseconds of processor time (user and system) the process has used so far.
inline double processorMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// True when ZX_CPU=1 asks for processor time instead of elapsed time: on a
// machine busy with other work, the processor time of a step moves far less.
inline bool timesProcessor()
{
    return qEnvironmentVariableIntValue("ZX_CPU") == 1;
}

// Milliseconds since the timer started.
inline double ms(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Run under `valgrind --tool=callgrind --collect-atstart=no`, a benchmark
// collects the instructions of its measured steps only, one dump per step named
// after it (callgrind.out.PID.N, "desc: Trigger: Client Request: NAME"), so that
// two builds can be compared on a machine whose load makes times unreliable.
// Outside valgrind this does nothing.
inline bool underCallgrind()
{
    return RUNNING_ON_VALGRIND != 0;
}

// Counts the instructions of one measured step while it lives.
class CountedStep
{
public:
    explicit CountedStep(const char* name, bool counted = true)
        : m_name(name), m_counted(counted && underCallgrind())
    {
        if (m_counted) {
            CALLGRIND_ZERO_STATS;
            CALLGRIND_TOGGLE_COLLECT;
        }
    }
    ~CountedStep() { stop(); }

    // Ends the step before the end of its scope.
    void stop()
    {
        if (m_counted) {
            CALLGRIND_TOGGLE_COLLECT;
            CALLGRIND_DUMP_STATS_AT(m_name);
            m_counted = false;
        }
    }
    CountedStep(const CountedStep&) = delete;
    CountedStep& operator=(const CountedStep&) = delete;

private:
    const char* m_name;
    bool m_counted;
};

// Under callgrind a step runs twice: once to warm the caches, once counted.
inline int runsOf(int runs)
{
    return underCallgrind() ? 2 : runs;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace bench
