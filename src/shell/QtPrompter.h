/*
 * Implements the core's Prompter interface with Qt dialogs, so that callers can hold a
 * core::Prompter and need not know about widgets. Its only state is the window that serves as the
 * dialogs' parent.
 */
#pragma once

#include "core/Prompter.h"

class QWidget;

namespace shell {

// The program's Prompter: message boxes, input boxes and file dialogs.
class QtPrompter final : public core::Prompter
{
public:
    explicit QtPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    // Takes effect from the next dialog on, so the prompter can be made before its window exists.
    void setParent(QWidget* parent) { m_parent = parent; }

    void inform(const QString& text, const QString& title, core::Icon icon) override;
    bool confirm(const QString& text, const QString& title, core::Icon icon) override;
    // No is the default button.
    bool confirmDestructive(const QString& text, const QString& title, core::Icon icon) override;
    core::Reply ask(const QString& text, const QString& title, core::Icon icon) override;
    // Yes means save, No means discard the changes.
    core::Reply askSaveChanges(const QString& text, const QString& title) override;
    // An empty optional means cancelled; an empty string is an answer.
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& initial) override;
    std::optional<QString> openFileName(const QString& title, const QString& folder,
                                        const QString& filter) override;
    std::optional<QString> openFileNameHiding(const QString& title, const QString& folder,
                                              const QString& filter,
                                              const QStringList& hiddenNames) override;
    // Default arguments follow the static type of the call, so this one serves calls made through
    // QtPrompter itself.
    std::optional<QString> saveFileName(const QString& title, const QString& folder,
                                        const QString& presetName, const QString& filter,
                                        bool confirmOverwrite,
                                        const QString& defaultSuffix = {}) override;
    void beep() override;

private:
    // Not owned, and may be null; it has to be valid whenever a dialog is opened.
    QWidget* m_parent;
};

// The application's title, used for message boxes without a title of their own.
QString applicationTitle();

} // namespace shell
