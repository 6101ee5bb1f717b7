#pragma once

#include <QString>
#include <functional>
#include <type_traits>
#include <utility>

namespace core {

class FatalError;
class Prompter;

// The one guard around every entry point a window calls: menu commands,
// buttons, check boxes, list and grid events, and the signals that pass work
// from one window to another. A failure that escapes the handler becomes the
// error report: a core::FatalError keeps its place label, any other failure
// gets the handler's label. A failure a person can act on (a full disk, a
// read-only or vanished file) is shown as its message and the program goes on.
// The report is shown once and then the program ends; no exception ever leaves a Qt event handler, and nothing of the failed
// handler runs after the report.
class HandlerGuard
{
public:
    // Ends the program with the exit code. The program's never returns; a test
    // records the call.
    using EndProgram = std::function<void(int exitCode)>;

    HandlerGuard(Prompter& prompter, EndProgram endProgram);
    HandlerGuard(const HandlerGuard&) = delete;
    HandlerGuard& operator=(const HandlerGuard&) = delete;

    // Runs `handler` under the guard; true when it ran to its end. Once a report
    // has been shown no handler runs any more.
    bool run(const QString& label, const std::function<void()>& handler) noexcept;

    // A slot for connect(): runs `handler` under the guard with the signal's
    // arguments (as many of them as the handler takes).
    template <typename Handler> auto slot(const QString& label, Handler handler)
    {
        return [this, label, handler = std::move(handler)](auto&&... args)
                   -> std::enable_if_t<std::is_invocable_v<const Handler&, decltype(args)...>> {
            run(label, [&] { handler(std::forward<decltype(args)>(args)...); });
        };
    }

    // True once the report has been shown.
    bool ended() const { return m_ended; }

private:
    void report(const FatalError& error) noexcept;

    Prompter& m_prompter;
    EndProgram m_endProgram;
    bool m_ended = false;
};

// Runs `handler` under `guard`, or by itself where there is no guard (a window
// tested alone).
void runUnder(HandlerGuard* guard, const QString& label, const std::function<void()>& handler);

// What the program gives its guard: ends the process at once with the exit
// code, without returning into any handler on the stack. Everything reported
// done is committed already; an open transaction is left to the engine, which
// rolls it back.
[[noreturn]] void endProcessNow(int exitCode);

} // namespace core
