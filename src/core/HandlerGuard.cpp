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
        if (error.isInUse()) {
            // Another program holds the database: what the handler wrote is
            // rolled back, the user is told to try again and the program goes on.
            try {
                m_prompter.inform(kDatabaseInUse, {}, Icon::Warning);
            } catch (...) {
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

void endProcessNow(int exitCode)
{
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

} // namespace core
