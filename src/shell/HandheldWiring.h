#pragma once

#include "classify/ClassificationLists.h"
#include "core/AppState.h"
#include "handheld/PalmSetup.h"

#include <functional>
#include <memory>

class QPlainTextEdit;

namespace core {
class HandlerGuard;
class Prompter;
class Settings;
} // namespace core

namespace store {
class CurrentDatabase;
}

namespace classify {
class ListEditorWindow;
}

namespace handheld {
class ShoppingListWindow;
}

namespace shell {

class MainWindow;

// Connects the main window's entries of the list editor, the shopping
// ingredients and the handheld links (Download, Setup and Tools menus) to
// their windows and operations, each under the guard.
class HandheldWiring final
{
public:
    // `lists` are the program's lists (the recipe forms share them);
    // `releaseRecipe` lets go of the recipe the detail form holds.
    HandheldWiring(MainWindow& main, core::Settings& settings, core::Prompter& prompter,
                   core::HandlerGuard& guard, const core::AppState& state,
                   store::CurrentDatabase& database, classify::ClassificationLists& lists,
                   std::function<void()> releaseRecipe);
    ~HandheldWiring();
    HandheldWiring(const HandheldWiring&) = delete;
    HandheldWiring& operator=(const HandheldWiring&) = delete;

    classify::ListEditorWindow* listEditor() const { return m_listEditor.get(); }
    handheld::ShoppingListWindow* shoppingList() const { return m_shopping.get(); }
    const handheld::PalmContext& palmContext() const { return m_palm; }

private:
    void connectEntry(const char* name, const std::function<void()>& command);
    void handOff(classify::ListKind kind, int countPlusOne);
    void showNotice(bool shown);

    MainWindow& m_main;
    core::HandlerGuard& m_guard;
    core::AppState m_state;
    store::CurrentDatabase& m_database;
    classify::ClassificationLists& m_lists;
    std::function<void()> m_releaseRecipe;
    handheld::PalmContext m_palm;
    std::unique_ptr<classify::ListEditorWindow> m_listEditor;
    std::unique_ptr<handheld::ShoppingListWindow> m_shopping;
    QPlainTextEdit* m_notice = nullptr;
};

// The Palm welcome window of the first start, over the settings; false when the
// program is to end.
bool runPalmWelcome(core::Settings& settings, core::Prompter& prompter);

} // namespace shell
