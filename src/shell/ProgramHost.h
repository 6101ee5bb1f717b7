#pragma once

#include "shell/Startup.h"

#include "classify/ClassificationLists.h"

#include <memory>
#include <optional>

namespace core {
class HandlerGuard;
}

namespace editor {
class DetailForm;
class NewRecipeForm;
} // namespace editor

namespace shell {

class HandheldWiring;
class MainWindow;
class NutritionLibrary;
class QtPrompter;
class ScreenKeeper;
class SmartPasteLink;
class SplashWindow;

// The start-up sequence's windows in the running program.
class ProgramHost final : public StartupHost
{
public:
    // Every event of the program's windows runs under `guard`.
    ProgramHost(core::Settings& settings, QtPrompter& prompter, core::HandlerGuard& guard);
    ~ProgramHost() override;

    void showSplash(core::HandheldKind kind) override;
    void processEvents() override;
    void closeSplash() override;
    void loadMainWindow(core::AppState& state, store::CurrentDatabase& database) override;
    void loadLists(const core::AppState& state) override;
    void showMainWindow() override;
    bool runPalmSetup() override;

    MainWindow* mainWindow() const { return m_main.get(); }
    editor::DetailForm* detailForm() const { return m_detail.get(); }
    editor::NewRecipeForm* newRecipeForm() const { return m_newRecipe.get(); }
    HandheldWiring* handheld() const { return m_handheld.get(); }

    // Creates the recipe forms once the start-up has opened every database, and
    // connects them to the main window.
    void createForms(store::CurrentDatabase& database, const core::AppState& state,
                     store::Connection* pictures);

private:
    // Printing and mailing from the pop-up menu and the Process Recipes menu.
    void connectOutputs(store::CurrentDatabase& database);

    core::Settings& m_settings;
    QtPrompter& m_prompter;
    core::HandlerGuard& m_guard;
    std::unique_ptr<SplashWindow> m_splash;
    std::unique_ptr<MainWindow> m_main;
    std::unique_ptr<ScreenKeeper> m_screenKeeper;
    classify::ClassificationLists m_lists;
    std::unique_ptr<NutritionLibrary> m_nutrition; // outlives the forms that use it
    std::unique_ptr<editor::DetailForm> m_detail;
    std::unique_ptr<editor::NewRecipeForm> m_newRecipe;
    std::unique_ptr<SmartPasteLink> m_smartPaste;
    std::unique_ptr<HandheldWiring> m_handheld;
};

// Connects the recipe forms and the main window, each connection under the
// guard: "&Add New Recipe" shows the new-recipe form; the listing's recipes open
// in the detail form; a form that closes gives the main window back, and one
// that changed recipes has the listing rebuilt; a recipe the detail form holds
// is let go when the main window says so (another database, a conversion).
void connectRecipeForms(MainWindow& main, editor::DetailForm& detail,
                        editor::NewRecipeForm& newRecipe, core::HandlerGuard& guard);

} // namespace shell
