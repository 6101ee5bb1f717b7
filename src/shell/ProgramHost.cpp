#include "shell/ProgramHost.h"

#include "shell/MainWindow.h"
#include "shell/QtPrompter.h"
#include "shell/SplashWindow.h"
#include "editor/DetailForm.h"
#include "editor/NewRecipeForm.h"
#include "editor/RecipeFormParts.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QThread>

namespace shell {

ProgramHost::ProgramHost(core::Settings& settings, QtPrompter& prompter)
    : m_settings(settings), m_prompter(prompter)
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
    m_main = std::make_unique<MainWindow>(m_settings, m_prompter);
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
    const editor::FormServices services{database, m_lists, state, m_prompter, pictures};
    m_detail = std::make_unique<editor::DetailForm>(services);
    m_newRecipe = std::make_unique<editor::NewRecipeForm>(services);
    MainWindow* main = m_main.get();

    // "&Add New Recipe": the main window makes way for the new-recipe form.
    if (QAction* add = main->action(QStringLiteral("mnunew"))) {
        add->setEnabled(true);
        QObject::connect(add, &QAction::triggered, main, [this, main] {
            if (m_newRecipe->start())
                main->hide();
        });
    }
    QObject::connect(m_newRecipe.get(), &editor::NewRecipeForm::closed, main, [main] {
        main->show();
        main->ShowRecipes();
    });
    QObject::connect(m_detail.get(), &editor::DetailForm::recipesChanged, main,
                     [main] { main->ShowRecipes(); });

    // The listing opens recipes in the detail form.
    main->setPictures(pictures);
    QObject::connect(main, &MainWindow::openRecipe, m_detail.get(), [this](qint64 recipeId) {
        m_detail->ShowRecipeDetail(recipeId, true);
        m_detail->raise();
        m_detail->activateWindow();
    });
    QObject::connect(m_detail.get(), &editor::DetailForm::closed, main, &MainWindow::recipeClosed);
    QObject::connect(main, &MainWindow::releaseOpenRecipe, m_detail.get(), [this] {
        m_detail->releaseRecipe();
        m_detail->hide();
    });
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
