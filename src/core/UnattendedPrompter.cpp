/*
 * Answers prompts from values fixed beforehand and hands the texts to one optional callback. Both
 * kinds of question pass through inform() before they are answered, so a log made by the callback
 * shows them in order; input boxes and file choices tell nothing.
 */
#include "core/UnattendedPrompter.h"

namespace core {

UnattendedPrompter::UnattendedPrompter(Tell tell, Reply answer)
    : m_tell(std::move(tell)), m_answer(answer)
{
}

void UnattendedPrompter::inform(const QString& text, const QString& title, Icon icon)
{
    // Calling an empty std::function throws std::bad_function_call, hence the test.
    if (m_tell)
        m_tell(text, title, icon);
}

bool UnattendedPrompter::confirm(const QString& text, const QString& title, Icon icon)
{
    inform(text, title, icon);
    // A Cancel answer counts as No here, while ask() hands it on as Cancel.
    return m_answer == Reply::Yes;
}

Reply UnattendedPrompter::ask(const QString& text, const QString& title, Icon icon)
{
    inform(text, title, icon);
    return m_answer;
}

std::optional<QString> UnattendedPrompter::input(const QString&, const QString&, const QString&)
{
    // Empty, as if cancelled, until setInputAnswer() is called.
    return m_inputAnswer;
}

std::optional<QString> UnattendedPrompter::openFileName(const QString&, const QString&,
                                                        const QString&)
{
    return std::nullopt;
}

std::optional<QString> UnattendedPrompter::saveFileName(const QString&, const QString&,
                                                        const QString&, const QString&, bool,
                                                        const QString&)
{
    return std::nullopt;
}

} // namespace core
