#include "core/HandlerGuard.h"

#include "core/ErrorReport.h"
#include "core/Prompter.h"

#include <cstdio>
#include <cstdlib>

namespace core {

HandlerGuard::HandlerGuard(Prompter& prompter, EndProgram endProgram)
    : m_prompter(prompter), m_endProgram(std::move(endProgram))
{
}

bool HandlerGuard::run(const QString& label, const std::function<void()>& handler) noexcept
{
    if (m_ended)
        return false;
    try {
        atLabel(label, handler);
        return true;
    } catch (const FatalError& error) {
        // A full disk, a read-only or vanished file: the user is told what to do
        // and the program goes on (what failed was rolled back).
        if (const std::optional<QString> message = expectedFailureMessage(error)) {
            try {
                m_prompter.inform(*message, {}, Icon::Warning);
            } catch (...) {
                // Not shown; the program goes on all the same.
            }
            return false;
        }
        report(error);
    } catch (...) {
        // Not a standard exception: nothing tells what it was.
        report(FatalError(label, 0, QStringLiteral("Unknown failure")));
    }
    return false;
}

void HandlerGuard::report(const FatalError& error) noexcept
{
    if (m_ended)
        return;
    m_ended = true;
    try {
        m_prompter.inform(error.text());
    } catch (...) {
        // The report could not be shown; the program ends all the same.
    }
    if (m_endProgram)
        m_endProgram(1);
}

void runUnder(HandlerGuard* guard, const QString& label, const std::function<void()>& handler)
{
    if (guard)
        guard->run(label, handler);
    else
        handler();
}

void endProcessNow(int exitCode)
{
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

} // namespace core
