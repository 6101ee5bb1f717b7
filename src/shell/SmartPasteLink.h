#pragma once

#include <QObject>
#include <memory>

namespace core {
struct AppState;
class HandlerGuard;
class Prompter;
} // namespace core

namespace editor {
class NewRecipeForm;
}

namespace exchange {
class SmartPasteWindow;
}

namespace shell {

// Gives the new-recipe form its smart-paste window: made on the form's first
// "Paste Recipe", shown beside the form with the program's notation, its three
// sections handed to the form, and put away when the form is done with a recipe.
class SmartPasteLink final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SmartPasteLink)

public:
    SmartPasteLink(editor::NewRecipeForm& form, const core::AppState& state,
                   core::Prompter& prompter, core::HandlerGuard& guard);
    ~SmartPasteLink() override;

    // The paste window, once the form has asked for it.
    exchange::SmartPasteWindow* window() const { return m_window.get(); }

private:
    void open();
    void putAway();

    editor::NewRecipeForm& m_form;
    const core::AppState& m_state;
    core::Prompter& m_prompter;
    core::HandlerGuard& m_guard;
    std::unique_ptr<exchange::SmartPasteWindow> m_window;
};

} // namespace shell
