#pragma once

#include "core/AppState.h"

#include <QMainWindow>

#include <functional>
#include <map>

class QAction;
class QMenu;
class QProgressBar;
class QTableView;

namespace core {
class Prompter;
class Settings;
} // namespace core

namespace store {
class CurrentDatabase;
}

namespace browser {
class ListingModel;
}

namespace shell {

struct MenuItem;

// The main window `Query`: the menu bar, the browse frame, the listing grid and
// the progress bar.
class MainWindow final : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow(core::Settings& settings, core::Prompter& prompter, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The load step: placement, menus for the handheld kind, caption, first listing.
    void load(const core::AppState& state, store::CurrentDatabase& database);

    // The menu entry, sub-menu or named separator of that name; nullptr if none.
    QAction* action(const QString& name) const;
    QTableView* listing() const { return m_grid; }
    QProgressBar* progressBar() const { return m_progress; }

    // Lists the recipes of the current database.
    void ShowRecipes();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createCentralArea();
    void createMenus();
    void addItems(QMenu* menu, const std::vector<MenuItem>& items);
    void connectActions();
    void applyVisibility(core::HandheldKind kind);
    void openHelp();
    void openPage(const QUrl& url);
    void switchDatabase(int outcome);
    // Runs a menu command; an unexpected failure becomes the one error report,
    // after which the program ends.
    void guarded(const QString& label, const std::function<void()>& command);

    core::Settings& m_settings;
    core::Prompter& m_prompter;
    core::AppState m_state;
    store::CurrentDatabase* m_database = nullptr;
    std::map<QString, QAction*> m_actions;
    QTableView* m_grid = nullptr;
    QProgressBar* m_progress = nullptr;
    browser::ListingModel* m_listing = nullptr;
};

// Twips (1/1440 inch) to pixels at 96 dots per inch.
int twipsToPixels(int twips);

} // namespace shell
