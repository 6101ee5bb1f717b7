#pragma once

#include "browser/RecipeBrowser.h"
#include "browser/Tintbar.h"
#include "classify/ClassificationLists.h"
#include "core/AppState.h"
#include "store/CurrentDatabase.h"
#include "units/Conversion.h"

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QTableView;

namespace core {
class HandlerGuard;
class Prompter;
class Settings;
} // namespace core

namespace browser {
class BrowsePanel;
class ListingLook;
class RecipeGrid;
} // namespace browser

namespace exchange {
class ImportFlow;
class WebImportFlow;
} // namespace exchange

namespace shell {

struct MenuItem;

// The main window `Query`: the menu bar, the browse and search frames on the
// left, the "Recipes" frame with the listing grid and the progress bar on the
// right, and the grid's pop-up menu. What the controls do is the recipe
// browser's; the window passes the events on and shows the outcome.
class MainWindow final : public QMainWindow
{
    Q_OBJECT

public:
    // Every event the window handles runs under `guard`.
    MainWindow(core::Settings& settings, core::Prompter& prompter, core::HandlerGuard& guard,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // The load step: placement, menus for the handheld kind, search mode and
    // pending re-classification reset, caption, first listing, then the category
    // and style lists from the install folder. The state is the program's own,
    // kept by the caller for the window's life and read at each use; the
    // Options dialog writes its display settings into it.
    void load(core::AppState& state, store::CurrentDatabase& database);

    // The menu entry, pop-up entry, sub-menu or named separator of that name; nullptr if none.
    QAction* action(const QString& name) const;
    QTableView* listing() const;
    browser::Tintbar* progressBar() const { return m_progress; }
    browser::BrowsePanel* browsePanel() const { return m_panel; }
    browser::RecipeBrowser& recipeBrowser() { return m_browser; }

    // The lists the browse frame shows and translates with; set again after the
    // lists were edited.
    void setLists(const classify::ClassificationLists& lists);
    const classify::ClassificationLists& lists() const { return m_lists; }
    // The program's pictures connection, for the pictures of deleted recipes.
    void setPictures(store::Connection* pictures);

    // The recipe the pop-up menu was last opened on.
    std::optional<qint64> popupRecipe() const { return m_popupRecipe; }

    // The menu entries the window's command table connects, by name.
    const QStringList& commandNames() const { return m_commandNames; }

    // Files opened with the program (its command line) or dropped on the
    // window, one after the other: recipe files are offered for import into
    // the current database, a recipe database is opened as the current one,
    // a saved web page's recipe is imported.
    void openFiles(const QStringList& paths);

    // Lists the recipes of the current database by the browse filters.
    void ShowRecipes();
    // "Select Random Recipes".
    void SelectMarkedPalm();

    // Asked before the open recipe is let go by this window: the program ends,
    // another database becomes current, or every recipe is converted; false
    // leaves everything as it is. The program asks the detail form about
    // unsaved changes here.
    void setReleaseQuestion(std::function<bool()> question)
    {
        m_releaseQuestion = std::move(question);
    }

public slots:
    // The detail form closed or updated a recipe opened by number.
    void recipeClosed();
    // The detail form did not take the recipe `openRecipe` asked for and still
    // shows the one it had: a go-to that asked for it is undone.
    void recipeNotOpened();
    // One line in the status bar: how an operation ended ("12 recipes copied to
    // Party.mdb"). The recipe forms report their saves here too.
    void showStatus(const QString& text);

signals:
    void closed();
    // A listed recipe, or the recipe of the number box, is to be shown in the
    // detail form. Entries that open recipes are enabled once this is connected.
    void openRecipe(qint64 recipeId);
    // Whatever recipe the detail form holds is to be let go (a whole-database
    // conversion rewrites every recipe).
    void releaseOpenRecipe();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // One menu command: the entry's name, whether it shows the hourglass, and
    // what it does. Every entry the window carries out is in one table.
    struct Command
    {
        QString name;
        bool hourglass = false;
        std::function<void()> run;
    };
    std::vector<Command> commandTable();
    void createCentralArea();
    void createMenus();
    void createGridMenu();
    void addItems(QMenu* menu, const std::vector<MenuItem>& items);
    void connectActions();
    void connectBrowser();
    // The window's place and size: from the settings at load, back at exit.
    void restorePlace();
    void savePlace();
    void showImported(int count, bool markedImported);
    void applyVisibility(core::HandheldKind kind);
    void openNextFile();
    void openHelp();
    void openPage(const QUrl& url);
    // Runs a File-menu choice that may switch the database, with the listing's
    // rebuild it calls, and shows the outcome.
    using DatabaseChoice = std::function<store::DbOutcome(const store::RebuildListing&)>;
    void switchDatabase(const DatabaseChoice& choice);
    exchange::ImportFlow* importFlow();
    void exportMarked();
    // Asks the release question, when there is one.
    bool mayReleaseRecipe();
    void convertDatabase(units::UnitTarget target);
    void resetFilters();
    void showListing();
    void applyColumnWidths();
    void handleGoto(const browser::GotoOutcome& outcome);
    void openListedRecipe(int row);
    void toggleMark(int row);
    void showPopup(int row, int line, const QPoint& globalPos);
    bool canOpenRecipes() const;
    core::Settings& m_settings;
    core::Prompter& m_prompter;
    core::HandlerGuard& m_guard;
    core::AppState* m_state = nullptr; // the program's state, from load on; Options changes it
    store::CurrentDatabase* m_database = nullptr;
    classify::ClassificationLists m_lists;
    browser::RecipeBrowser m_browser;
    store::Connection* m_pictures = nullptr; // none when pictures are not available
    std::map<QString, QAction*> m_actions;

    browser::BrowsePanel* m_panel = nullptr;
    QGroupBox* m_recipesFrame = nullptr;
    browser::RecipeGrid* m_grid = nullptr;
    browser::ListingLook* m_look = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_noMatch = nullptr;
    browser::Tintbar* m_progress = nullptr;
    std::optional<browser::TintbarProgress> m_progressReport;
    exchange::ImportFlow* m_importFlow = nullptr;
    exchange::WebImportFlow* m_webImport = nullptr;
    QStringList m_commandNames;
    QStringList m_filesToOpen;
    bool m_importingFile = false; // an opened file's import window is up
    QMenu* m_popup = nullptr;

    // The recipe the last right-click loaded, for the pop-up entries.
    std::optional<qint64> m_popupRow;
    std::optional<qint64> m_popupRecipe;
    std::function<bool()> m_releaseQuestion;
    // The go-to whose recipe is being opened, while `openRecipe` runs.
    std::optional<browser::GotoOutcome> m_gotoOpening;
};

} // namespace shell
