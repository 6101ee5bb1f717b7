#include "shell/ProgramHost.h"

#include "core/HandlerGuard.h"
#include "editor/DetailForm.h"
#include "editor/NewRecipeForm.h"
#include "editor/RecipeFormParts.h"
#include "shell/MainWindow.h"
#include "shell/QtPrompter.h"
#include "shell/SmartPasteLink.h"
#include "shell/SplashWindow.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QThread>

namespace shell {

ProgramHost::ProgramHost(core::Settings& settings, QtPrompter& prompter, core::HandlerGuard& guard)
    : m_settings(settings), m_prompter(prompter), m_guard(guard)
{
}

ProgramHost::~ProgramHost() = default;

void ProgramHost::showSplash(core::HandheldKind kind)
{
    m_splash = std::make_unique<SplashWindow>(kind);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_splash->move(screen->availableGeometry().center() - m_splash->rect().center());
    m_splash->show();
    m_splash->repaint();
    QApplication::processEvents();
}

void ProgramHost::processEvents()
{
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
}

void ProgramHost::closeSplash()
{
    m_splash.reset();
}

void ProgramHost::loadMainWindow(const core::AppState& state, store::CurrentDatabase& database)
{
    m_main = std::make_unique<MainWindow>(m_settings, m_prompter, m_guard);
    m_prompter.setParent(m_main.get());
    m_main->load(state, database);
}

void ProgramHost::loadLists(const core::AppState&)
{
    // The main window read the lists when it loaded; the forms share them.
    m_lists = m_main->lists();
}

void ProgramHost::createForms(store::CurrentDatabase& database, const core::AppState& state,
                              store::Connection* pictures)
{
    const editor::FormServices services{database, m_lists, state, m_prompter, m_guard, pictures};
    m_detail = std::make_unique<editor::DetailForm>(services);
    m_newRecipe = std::make_unique<editor::NewRecipeForm>(services);
    m_smartPaste = std::make_unique<SmartPasteLink>(*m_newRecipe, state, m_guard);
    m_main->setPictures(pictures);
    connectRecipeForms(*m_main, *m_detail, *m_newRecipe, m_guard);
}

void connectRecipeForms(MainWindow& main, editor::DetailForm& detail,
                        editor::NewRecipeForm& newRecipe, core::HandlerGuard& guard)
{
    // "&Add New Recipe": the main window makes way for the new-recipe form.
    if (QAction* add = main.action(QStringLiteral("mnunew"))) {
        add->setEnabled(true);
        QObject::connect(add, &QAction::triggered, &main,
                         guard.slot(QStringLiteral("mnunew"), [&main, &newRecipe] {
                             if (newRecipe.start())
                                 main.hide();
                         }));
    }
    QObject::connect(&newRecipe, &editor::NewRecipeForm::closed, &main,
                     guard.slot(QStringLiteral("frmNew_Unload"), [&main] {
                         main.show();
                         main.ShowRecipes();
                     }));
    QObject::connect(
        &detail, &editor::DetailForm::recipesChanged, &main,
        guard.slot(QStringLiteral("frmdetail_Update"), [&main] { main.ShowRecipes(); }));

    // The listing opens recipes in the detail form.
    QObject::connect(&main, &MainWindow::openRecipe, &detail,
                     guard.slot(QStringLiteral("ShowRecipeDetail"), [&detail](qint64 recipeId) {
                         if (!detail.ShowRecipeDetail(recipeId, true))
                             return;
                         detail.raise();
                         detail.activateWindow();
                     }));
    QObject::connect(
        &detail, &editor::DetailForm::closed, &main,
        guard.slot(QStringLiteral("frmdetail_Unload"), [&main] { main.recipeClosed(); }));
    QObject::connect(
        &main, &MainWindow::releaseOpenRecipe, &detail,
        guard.slot(QStringLiteral("frmdetail_Release"), [&detail] { detail.closeRecipe(); }));
}

void ProgramHost::showMainWindow()
{
    m_main->show();
}

bool ProgramHost::runPalmSetup()
{
    // Until the Palm set-up dialog exists, a Palm installation starts as a
    // standalone one does.
    return true;
}

} // namespace shell
