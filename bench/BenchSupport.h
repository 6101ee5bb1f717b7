#pragma once

// What the benchmarks share: a prompter that answers every question, and timing.

#include "core/Prompter.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace bench {

// Answers Yes to every question and `answer` to input boxes; tells nothing.
class SilentPrompter final : public core::Prompter
{
public:
    QString answer;

    void inform(const QString&, const QString&, core::Icon) override {}
    bool confirm(const QString&, const QString&, core::Icon) override { return true; }
    core::Reply ask(const QString&, const QString&, core::Icon) override { return core::Reply::Yes; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override
    {
        return answer;
    }
    std::optional<QString> openFileName(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> saveFileName(const QString&, const QString&, const QString&,
                                        const QString&, bool, const QString& = {}) override
    {
        return std::nullopt;
    }
    void beep() override {}
};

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
