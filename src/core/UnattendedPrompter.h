#pragma once

#include "core/Prompter.h"

#include <functional>

namespace core {

// The prompter of work that runs with no one to ask: the command line, the
// converter library loaded by another program, the benchmarks. Messages go to
// the teller given (nowhere without one), every question gets the one answer
// given, an input box gets the input answer when there is one, and file choices
// are cancelled.
class UnattendedPrompter : public Prompter
{
public:
    using Tell = std::function<void(const QString& text, const QString& title, Icon icon)>;

    // `answer` answers Yes/No/Cancel questions; Yes/No questions get Yes only
    // when it is Yes. Questions are told like messages.
    explicit UnattendedPrompter(Tell tell = {}, Reply answer = Reply::No);

    void setInputAnswer(const QString& answer) { m_inputAnswer = answer; }

    void inform(const QString& text, const QString& title, Icon icon) override;
    bool confirm(const QString& text, const QString& title, Icon icon) override;
    Reply ask(const QString& text, const QString& title, Icon icon) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& initial) override;
    std::optional<QString> openFileName(const QString& title, const QString& folder,
                                        const QString& filter) override;
    std::optional<QString> saveFileName(const QString& title, const QString& folder,
                                        const QString& presetName, const QString& filter,
                                        bool confirmOverwrite,
                                        const QString& defaultSuffix = {}) override;
    void beep() override {}

private:
    Tell m_tell;
    Reply m_answer;
    std::optional<QString> m_inputAnswer;
};

} // namespace core
