#pragma once

#include "core/Prompter.h"

namespace legacy {

// The converter's own message boxes: real ones when the program that loaded
// the library runs a widget application, otherwise lines on the error stream.
// The converter only tells; questions answer No.
class LibraryPrompter final : public core::Prompter
{
public:
    void inform(const QString& text, const QString& title, core::Icon icon) override;
    bool confirm(const QString& text, const QString& title, core::Icon icon) override;
    core::Reply ask(const QString& text, const QString& title, core::Icon icon) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& initial) override;
    std::optional<QString> openFileName(const QString& title, const QString& folder,
                                        const QString& filter) override;
    std::optional<QString> saveFileName(const QString& title, const QString& folder,
                                        const QString& presetName, const QString& filter,
                                        bool confirmOverwrite,
                                        const QString& defaultSuffix = {}) override;
    void beep() override {}
};

} // namespace legacy
