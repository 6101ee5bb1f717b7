/*
 * Builds the program's windows one step at a time and ties them together. The start-up sequence
 * shows and closes the splash, loads the main window and then its lists; `createForms` follows,
 * because the forms take their lists from `m_lists` and the main window from `m_main`. From there
 * control runs through Qt signals: menu entries and the listing lead into the recipe forms, and
 * the forms' signals bring the main window back and refresh it. Printing and mailing load a recipe
 * into the one detail form first, so each such path asks that form to release its current recipe
 * beforehand.
 */
#include "shell/ProgramHost.h"

#include "core/HandlerGuard.h"
#include "editor/DetailForm.h"
#include "editor/NewRecipeForm.h"
#include "editor/RecipeFormParts.h"
#include "shell/HandheldWiring.h"
#include "shell/MainWindow.h"
#include "shell/NutritionLibrary.h"
#include "shell/QtPrompter.h"
#include "shell/SmartPasteLink.h"
#include "shell/SplashWindow.h"
#include "shell/WindowPlacement.h"
#include "browser/Messages.h"
#include "browser/Tintbar.h"
#include "core/Settings.h"
#include "exchange/MasterCookExport.h"
#include "output/OutputWindows.h"
#include "output/RecipePrinter.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QThread>
#include <functional>

namespace shell {

ProgramHost::ProgramHost(core::Settings& settings, QtPrompter& prompter, core::HandlerGuard& guard)
    : m_settings(settings), m_prompter(prompter), m_guard(guard)
{
}

// Defined here, where the window types are complete, as `unique_ptr` needs to delete them. Members
// go in reverse order of declaration: the handheld wiring and paste link before the forms they
// refer to, the forms before the main window.
ProgramHost::~ProgramHost() = default;

void ProgramHost::showSplash(core::HandheldKind kind)
{
    m_splash = std::make_unique<SplashWindow>(kind);
    // `rect()` starts at 0,0, so its centre is half the window's size. On a 1920x1040 area at 0,0
    // the 520x300 splash moves to 959-259, 519-149, that is 700,370. Without a primary screen the
    // position is left to the window system.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_splash->move(screen->availableGeometry().center() - m_splash->rect().center());
    m_splash->show();
    // The event loop is not running yet, so the splash is painted at once and the pending window
    // events are handled by hand.
    m_splash->repaint();
    QApplication::processEvents();
}

void ProgramHost::processEvents()
{
    // Called in a loop while the splash is up: it handles events for up to 20 ms, then sleeps 10
    // ms so that the wait does not keep a processor busy.
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
}

void ProgramHost::closeSplash()
{
    // Also right when there is no splash: resetting an empty pointer does nothing.
    m_splash.reset();
}

void ProgramHost::loadMainWindow(core::AppState& state, store::CurrentDatabase& database)
{
    m_main = std::make_unique<MainWindow>(m_settings, m_prompter, m_guard);
    // Set before `load`, so that a question raised while loading already has the main window as
    // its parent.
    m_prompter.setParent(m_main.get());
    m_main->load(state, database);
    // Every window the program opens from here on stays on the screen.
    m_screenKeeper = std::make_unique<ScreenKeeper>(m_main.get());
    // A filter on the application object sees events before the windows they are meant for. Qt
    // removes the filter when the keeper is destroyed.
    qApp->installEventFilter(m_screenKeeper.get());
}

void ProgramHost::loadLists(const core::AppState&)
{
    // The main window read the lists when it loaded; the forms share them.
    m_lists = m_main->lists();
}

// Needs `loadMainWindow` and `loadLists` to have run, and is meant to run once: the main window's
// actions would otherwise keep their first connections and get second ones. `pictures` may be
// null.
void ProgramHost::createForms(store::CurrentDatabase& database, const core::AppState& state,
                              store::Connection* pictures)
{
    const editor::FormServices services{database, m_lists, state,  m_prompter,
                                        m_guard,  pictures, m_main.get()};
    m_detail = std::make_unique<editor::DetailForm>(services);
    // The detail form shows pictures, prints and mails through the output
    // windows; they belong to the form and go with it.
    m_detail->setOutputs(*new output::OutputWindows(state.picturesAvailable ? pictures : nullptr,
                                                    m_prompter, m_detail.get()));
    m_nutrition = std::make_unique<NutritionLibrary>();
    m_detail->setNutritionCalculator(*m_nutrition);
    m_newRecipe = std::make_unique<editor::NewRecipeForm>(services);
    // Holds a reference to the new-recipe form, so it can only be made after it.
    m_smartPaste = std::make_unique<SmartPasteLink>(*m_newRecipe, state, m_prompter, m_guard);
    m_main->setPictures(pictures);
    connectRecipeForms(*m_main, *m_detail, *m_newRecipe, m_guard);
    connectOutputs(database);
    // The callback looks up `m_detail` when it is called, so it reaches whichever detail form the
    // host holds then.
    m_handheld = std::make_unique<HandheldWiring>(*m_main, m_settings, m_prompter, m_guard, state,
                                                  database, m_lists,
                                                  [this] { m_detail->closeRecipe(); });
}

// The handlers keep references to the three windows, so both forms must live for as long as the
// main window can still trigger anything.
void connectRecipeForms(MainWindow& main, editor::DetailForm& detail,
                        editor::NewRecipeForm& newRecipe, core::HandlerGuard& guard)
{
    // "&Add New Recipe": the main window makes way for the new-recipe form.
    if (QAction* add = main.action(QStringLiteral("mnunew"))) {
        add->setEnabled(true);
        QObject::connect(add, &QAction::triggered, &main,
                         guard.slot(QStringLiteral("mnunew"), [&main, &newRecipe] {
                             // The main window hides only when the form really started. It is the
                             // form's `closed` signal that shows it again, so hiding it after a
                             // refused start would leave nothing to bring it back.
                             if (newRecipe.start())
                                 main.hide();
                         }));
    }
    QObject::connect(&newRecipe, &editor::NewRecipeForm::closed, &main,
                     guard.slot(QStringLiteral("frmNew_Unload"), [&main] {
                         main.show();
                         main.ShowRecipes();
                     }));
    // Each saved recipe leaves a line in the main window's status bar.
    QObject::connect(&newRecipe, &editor::NewRecipeForm::saved, &main, [&main](qint64 recipeId) {
        main.showStatus(QStringLiteral("Recipe %1 saved").arg(recipeId));
    });
    QObject::connect(
        &detail, &editor::DetailForm::recipesChanged, &main,
        guard.slot(QStringLiteral("frmdetail_Update"), [&main] { main.ShowRecipes(); }));

    // The listing opens recipes in the detail form.
    QObject::connect(
        &main, &MainWindow::openRecipe, &detail,
        guard.slot(QStringLiteral("ShowRecipeDetail"), [&main, &detail](qint64 recipeId) {
            // A recipe that does not open is reported back at once; one that does is answered
            // later, through `closed` and `recipeClosed`.
            if (!detail.openFromListing(recipeId))
                main.recipeNotOpened();
        }));
    QObject::connect(
        &detail, &editor::DetailForm::closed, &main,
        guard.slot(QStringLiteral("frmdetail_Unload"), [&main] { main.recipeClosed(); }));
    // Ending the program, another database or converting this one lets the
    // open recipe go too: unsaved changes are asked about first.
    main.setReleaseQuestion([&detail] { return detail.mayReleaseRecipe(); });
    // This handler asks nothing itself: the question about unsaved changes is the separate
    // callback set above.
    QObject::connect(
        &main, &MainWindow::releaseOpenRecipe, &detail,
        guard.slot(QStringLiteral("frmdetail_Release"), [&detail] { detail.closeRecipe(); }));
}

void ProgramHost::connectOutputs(store::CurrentDatabase& database)
{
    MainWindow* main = m_main.get();
    // The name serves twice, to find the menu entry and to label the guarded slot. An entry the
    // main window does not have is skipped. The connection keeps its own copy of `run`, so the
    // local lambdas may end with this function.
    const auto enable = [this, main](const char* name, const std::function<void()>& run) {
        if (QAction* entry = main->action(QString::fromLatin1(name))) {
            entry->setEnabled(true);
            QObject::connect(entry, &QAction::triggered, main,
                             m_guard.slot(QString::fromLatin1(name), run));
        }
    };
    // The pop-up's entries print or mail the recipe the menu was opened on.
    // Unsaved changes in the shown form are asked about before a recipe is
    // loaded over them.
    enable("popprint", [this, main] {
        // The order of the tests matters: no recipe under the pop-up means no question, and a
        // refused release stops before `ShowRecipeDetail` replaces what the form holds.
        if (const auto id = main->popupRecipe();
            id && m_detail->mayReleaseRecipe() && m_detail->ShowRecipeDetail(*id, false)) {
            m_detail->setBatchFlag(0);
            m_detail->Print_Click();
        }
    });
    enable("popmail", [this, main] {
        if (const auto id = main->popupRecipe();
            id && m_detail->mayReleaseRecipe() && m_detail->ShowRecipeDetail(*id, false)) {
            m_detail->setBatchFlag(0);
            m_detail->Mail_Click();
        }
    });
    // The batches load every marked recipe into the hidden detail form.
    const auto eachMarked = [this, main, &database](const QString& question, const QString& title,
                                                    const std::function<void()>& perRecipe) {
        // True means that the loop ran, false that the user declined, nothing was marked or the
        // open recipe was not released. The callers print or open the mail only on true.
        if (!m_prompter.confirm(browser::text::batchConfirmation(question), title,
                                core::Icon::Question))
            return false;
        // The ids are read once, after the confirmation, and the batch works through that list. An
        // empty list returns before the question about unsaved changes is put.
        const QList<qint64> ids = exchange::markedRecipeIds(database.connection());
        if (ids.isEmpty() || !m_detail->mayReleaseRecipe())
            return false;
        browser::Tintbar* bar = main->progressBar();
        bar->setMax(int(ids.size()));
        bar->setValue(0);
        bar->show();
        int done = 0;
        for (const qint64 id : ids) {
            if (m_detail->ShowRecipeDetail(id, false))
                perRecipe();
            // The bar also advances for a recipe that did not load, so it ends full. With three
            // ids of which the second fails, `perRecipe` runs twice and the bar still goes 1, 2,
            // 3.
            bar->setValue(++done);
        }
        bar->hide();
        return true;
    };
    // The loop only collects the recipes; they go to the printer code together, in a single call.
    enable("mnuprintselected", [this, eachMarked] {
        QList<editor::PrintedRecipe> recipes;
        if (eachMarked(QStringLiteral("This option will print all recipes with a  +  next to them."),
                       QStringLiteral("Print all Selected Recipes"),
                       [&] { recipes << m_detail->printedRecipe(); }))
            m_detail->outputs().print(recipes);
    });
    enable("mnumailselected", [this, eachMarked] {
        // Set before the loop because `Mail_Click` runs once per recipe inside it; the mail itself
        // is opened once, afterwards. The flag goes back to 0 below even when the batch was
        // declined.
        m_detail->setBatchFlag(1);
        if (eachMarked(
                QStringLiteral("This option will e-mail all recipes with a  +  next to them."),
                {}, [&] { m_detail->Mail_Click(); }))
            m_detail->outputs().openMail(m_settings.intValue(core::keys::HTMLMail) == 1);
        m_detail->setBatchFlag(0);
    });
}

void ProgramHost::showMainWindow()
{
    m_main->show();
}

bool ProgramHost::runPalmSetup()
{
    // False makes the first-time flow end the program without showing the main window.
    return runPalmWelcome(m_settings, m_prompter);
}

} // namespace shell
