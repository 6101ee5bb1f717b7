#pragma once

#include "core/AppState.h"

#include <QMainWindow>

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
class Connection;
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
    void load(const core::AppState& state, store::Connection& database, const QString& path,
              const QString& caption);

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

    core::Settings& m_settings;
    core::Prompter& m_prompter;
    core::AppState m_state;
    store::Connection* m_database = nullptr;
    QString m_path;
    std::map<QString, QAction*> m_actions;
    QTableView* m_grid = nullptr;
    QProgressBar* m_progress = nullptr;
    browser::ListingModel* m_listing = nullptr;
};

// Twips (1/1440 inch) to pixels at 96 dots per inch.
int twipsToPixels(int twips);

} // namespace shell
