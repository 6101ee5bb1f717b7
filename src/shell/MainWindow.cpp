#include "shell/MainWindow.h"

#include "browser/BrowsePanel.h"
#include "browser/ListingLook.h"
#include "browser/RecipeGrid.h"
#include "core/ErrorReport.h"
#include "core/HandlerGuard.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "editor/RecipeView.h"
#include "exchange/ImportFlow.h"
#include "exchange/WebImportFlow.h"
#include "exchange/MasterCookExport.h"
#include "output/WebPicture.h"
#include "shell/MenuTable.h"
#include "shell/WebPages.h"
#include "store/CurrentDatabase.h"
#include "units/DatabaseConversion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

namespace shell {

namespace {

// Entries that work in this version of the program; every other entry stays
// disabled until its feature is wired. The pop-up's "&View this recipe" follows
// whether anything shows recipes (openRecipe connected).
const QStringList kWorkingEntries = {
    QStringLiteral("mnuFileExit"),       QStringLiteral("mnuHelpContents"),
    QStringLiteral("mnuNewdatabase"),    QStringLiteral("mnuopen"),
    QStringLiteral("mnuMYRecipes"),      QStringLiteral("mnuDefRec"),
    QStringLiteral("mnusupport"),        QStringLiteral("mnureg"),
    QStringLiteral("mnunewversion"),     QStringLiteral("mnuselectall"),
    QStringLiteral("mnuselectdall"),     QStringLiteral("mnudownloadrnd"),
    QStringLiteral("mnudeleteselected"), QStringLiteral("mnusetcat"),
    QStringLiteral("mnusetstyle"),       QStringLiteral("popdelete"),
    QStringLiteral("mnucopyselected"),   QStringLiteral("mnumoveselected"),
    QStringLiteral("mnucopyMY"),         QStringLiteral("mnumoveMY"),
    QStringLiteral("mnuIgnore"),         QStringLiteral("popcopy"),
    QStringLiteral("popMove"),           QStringLiteral("mnuImportMM"),
    QStringLiteral("mnuImportMC"),       QStringLiteral("mnuExportMC"),
    QStringLiteral("mnuMetric"),         QStringLiteral("mnuUS"),
    QStringLiteral("mnuImportWeb"),
};

// The hourglass over the window while a command runs.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Share of the listing's width for the mark, number and title columns.
constexpr int kColumnPercent[] = {5, 20, 75};

const QString kConvertingStatus = QStringLiteral("Converting Recipes");

// The progress of a long operation that also names itself in the status box
// while the bar runs.
class StatusProgress final : public core::Progress
{
public:
    StatusProgress(core::Progress& bar, QLabel* status, QString text)
        : m_bar(bar), m_status(status), m_text(std::move(text))
    {
    }

    void start(int maximum) override
    {
        m_bar.start(maximum);
        m_status->setText(m_text);
        m_status->show();
        m_status->window()->repaint();
    }
    void advance(int value) override { m_bar.advance(value); }
    void finish() override
    {
        m_status->hide();
        m_bar.finish();
    }

private:
    core::Progress& m_bar;
    QLabel* m_status;
    QString m_text;
};

} // namespace

int twipsToPixels(int twips)
{
    return twips / 15;
}

MainWindow::MainWindow(core::Settings& settings, core::Prompter& prompter,
                       core::HandlerGuard& guard, QWidget* parent)
    : QMainWindow(parent), m_settings(settings), m_prompter(prompter), m_guard(guard),
      m_browser(prompter)
{
    setObjectName(QStringLiteral("Query"));
    setWindowTitle(core::kProgramName);
    createCentralArea();
    createMenus();
    createGridMenu();
    connectActions();
    connectBrowser();
}

MainWindow::~MainWindow() = default;

void MainWindow::createCentralArea()
{
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);

    m_panel = new browser::BrowsePanel(central);
    m_panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_panel->setFixedWidth(200);
    layout->addWidget(m_panel);

    m_recipesFrame = new QGroupBox(QStringLiteral("Recipes"), central);
    m_recipesFrame->setObjectName(QStringLiteral("fraRecipes"));
    auto* recipes = new QVBoxLayout(m_recipesFrame);

    m_grid = new browser::RecipeGrid(m_recipesFrame);
    m_grid->setObjectName(QStringLiteral("MSHFlexGrid1"));
    // The columns take shares of the grid's width; a vertical scroll bar that came
    // and went with the row count would change that width, and the two would chase
    // each other for ever when the rows just fill the grid.
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The mark column's 5 % is narrower than a header's usual least width.
    m_grid->horizontalHeader()->setMinimumSectionSize(1);
    m_look = new browser::ListingLook(this);
    m_look->setSourceModel(m_browser.model());
    m_grid->setModel(m_look);
    m_grid->viewport()->installEventFilter(this);
    m_grid->hide();
    recipes->addWidget(m_grid, 1);

    m_status = new QLabel(m_recipesFrame);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setFrameShape(QFrame::Panel);
    m_status->setFrameShadow(QFrame::Sunken);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->hide();
    recipes->addWidget(m_status);

    m_progress = new browser::Tintbar(m_recipesFrame);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setFixedHeight(20);
    m_progress->setGradientColour(3);
    m_progress->hide();
    recipes->addWidget(m_progress);
    m_progressReport.emplace(m_progress);
    m_browser.setProgress(&*m_progressReport);

    layout->addWidget(m_recipesFrame, 1);
    setCentralWidget(central);
}

void MainWindow::createMenus()
{
    for (const MenuItem& top : mainMenus()) {
        QMenu* menu = menuBar()->addMenu(top.caption);
        menu->setObjectName(top.name);
        m_actions[top.name] = menu->menuAction();
        addItems(menu, top.children);
    }
}

void MainWindow::createGridMenu()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("mnupopup"));
    addItems(m_popup,
             {{QStringLiteral("popview"), QStringLiteral("&View this recipe"), {}},
              {QStringLiteral("popdelete"), QStringLiteral("&Delete this recipe"), {}},
              {QStringLiteral("popprint"), QStringLiteral("&Print this recipe"), {}},
              {QStringLiteral("popmail"), QStringLiteral("&Email this recipe"), {}},
              {QStringLiteral("popMove"), QStringLiteral("&Move to another Database"), {}},
              {QStringLiteral("popcopy"), QStringLiteral("&Copy to another Database"), {}}});
}

void MainWindow::addItems(QMenu* menu, const std::vector<MenuItem>& items)
{
    for (const MenuItem& item : items) {
        QAction* action = nullptr;
        if (item.isSeparator()) {
            action = menu->addSeparator();
        } else if (item.isSubMenu()) {
            QMenu* sub = menu->addMenu(item.caption);
            sub->setObjectName(item.name);
            action = sub->menuAction();
            addItems(sub, item.children);
        } else {
            action = menu->addAction(item.caption);
            action->setEnabled(kWorkingEntries.contains(item.name));
        }
        if (!item.name.isEmpty()) {
            action->setObjectName(item.name);
            m_actions[item.name] = action;
        }
    }
}

void MainWindow::connectCommand(const QString& name, const std::function<void()>& command)
{
    connect(action(name), &QAction::triggered, this, m_guard.slot(name, [command] {
        WaitCursor wait;
        command();
    }));
}

void MainWindow::connectEntry(const QString& name, const std::function<void()>& command)
{
    connect(action(name), &QAction::triggered, this, m_guard.slot(name, command));
}

void MainWindow::connectActions()
{
    connectEntry(QStringLiteral("mnuFileExit"), [this] { close(); });
    // The entries that may switch the database; their file dialogs show the
    // usual cursor.
    connectEntry(QStringLiteral("mnuNewdatabase"), [this] {
        switchDatabase([this](const store::RebuildListing& rebuild) {
            return m_database->createNewDatabase(m_prompter, rebuild);
        });
    });
    connectEntry(QStringLiteral("mnuopen"), [this] {
        switchDatabase([this](const store::RebuildListing& rebuild) {
            return m_database->openChosenDatabase(m_prompter, rebuild);
        });
    });
    connectEntry(QStringLiteral("mnuMYRecipes"), [this] {
        switchDatabase([this](const store::RebuildListing& rebuild) {
            return m_database->openMyRecipes(m_prompter, rebuild);
        });
    });
    connectEntry(QStringLiteral("mnuDefRec"),
                 [this] { m_database->setDefaultDatabase(m_prompter, m_settings); });
    connectEntry(QStringLiteral("mnuHelpContents"), [this] { openHelp(); });
    connectEntry(QStringLiteral("mnusupport"),
                 [this] { openPage(supportPage(m_settings.value(core::keys::WebSite))); });
    connectEntry(QStringLiteral("mnunewversion"),
                 [this] { openPage(suggestionsPage(m_settings.value(core::keys::WebSite))); });
    connectEntry(QStringLiteral("mnureg"), [this] {
        openPage(registrationPage(m_settings.value(core::keys::WebSite), m_state->handheldKind));
    });

    // Select and Process Recipes.
    connectCommand(QStringLiteral("mnuselectall"), [this] { m_browser.selectAllDisplayed(); });
    connectCommand(QStringLiteral("mnuselectdall"), [this] { m_browser.deselectAll(); });
    connectCommand(QStringLiteral("mnudownloadrnd"), [this] { m_browser.SelectMarkedPalm(); });
    connectCommand(QStringLiteral("mnudeleteselected"), [this] { m_browser.deleteSelected(); });
    connectCommand(QStringLiteral("mnusetcat"), [this] { m_browser.setCategoryForSelected(); });
    connectCommand(QStringLiteral("mnusetstyle"), [this] { m_browser.setStyleForSelected(); });

    // Copying and moving.
    connectCommand(QStringLiteral("mnucopyselected"), [this] { m_browser.copySelected(false); });
    connectCommand(QStringLiteral("mnumoveselected"), [this] { m_browser.copySelected(true); });
    connectCommand(QStringLiteral("mnucopyMY"), [this] { m_browser.copySelectedToMyRecipes(false); });
    connectCommand(QStringLiteral("mnumoveMY"), [this] { m_browser.copySelectedToMyRecipes(true); });
    connectEntry(QStringLiteral("mnuIgnore"), [this] {
        action(QStringLiteral("mnuIgnore"))
            ->setText(m_browser.toggleIgnoreDuplicates()
                          ? QStringLiteral("Do not Ignore Duplicates on Copy/Move")
                          : QStringLiteral("Ignore Duplicates on Copy/Move"));
    });

    // Exchange and conversion.
    connectCommand(QStringLiteral("mnuImportMM"),
                   [this] { importFlow()->start(exchange::ImportKind::MealMaster); });
    connectCommand(QStringLiteral("mnuImportMC"),
                   [this] { importFlow()->start(exchange::ImportKind::MasterCook); });
    // Recipes of web pages: the menu entry, and links or saved pages dropped here.
    auto* webImport =
        new exchange::WebImportFlow([this] { return importFlow()->environment(); }, this);
    webImport->acceptDropsOn(this);
    connectEntry(QStringLiteral("mnuImportWeb"), [webImport] { webImport->start(); });
    connectCommand(QStringLiteral("mnuExportMC"), [this] { exportMarked(); });
    connectCommand(QStringLiteral("mnuMetric"),
                   [this] { convertDatabase(units::UnitTarget::Metric); });
    connectCommand(QStringLiteral("mnuUS"), [this] { convertDatabase(units::UnitTarget::US); });

    // The pop-up's entries work on the recipe the right-click loaded.
    connectEntry(QStringLiteral("popview"), [this] {
        if (m_popupRecipe && canOpenRecipes())
            emit openRecipe(*m_popupRecipe);
    });
    connectEntry(QStringLiteral("popdelete"), [this] {
        if (m_popupRow)
            m_browser.deleteRecipe(*m_popupRow);
    });
    for (const bool move : {false, true}) {
        connectEntry(move ? QStringLiteral("popMove") : QStringLiteral("popcopy"), [this, move] {
            if (m_popupRow)
                m_browser.copyRecipe(*m_popupRow, move);
        });
    }
}

void MainWindow::connectBrowser()
{
    using browser::BrowsePanel;
    connect(&m_browser, &browser::RecipeBrowser::listingChanged, this, &MainWindow::showListing);

    connect(m_panel, &BrowsePanel::categoryPicked, this,
            m_guard.slot(QStringLiteral("lstCategory"), [this](const QString& text, int index) {
                m_panel->focusStyleList();
                m_browser.pickCategory(text, index);
            }));
    connect(m_panel, &BrowsePanel::stylePicked, this,
            m_guard.slot(QStringLiteral("lstStyle"), [this](const QString& text, int index) {
                m_browser.pickStyle(text, index);
            }));
    connect(m_panel, &BrowsePanel::categoryChosen, this,
            m_guard.slot(QStringLiteral("lstCategory"), [this](const QString& text) {
                m_panel->focusStyleList();
                handleGoto(m_browser.chooseCategory(text, m_panel->numberText()));
            }));
    connect(m_panel, &BrowsePanel::styleChosen, this,
            m_guard.slot(QStringLiteral("lstStyle"), [this](const QString& text) {
                handleGoto(m_browser.chooseStyle(text, m_panel->numberText()));
            }));
    connect(m_panel, &BrowsePanel::favoritesToggled, this,
            m_guard.slot(QStringLiteral("chkFavorite"),
                         [this](bool on) { m_browser.setFavorites(on); }));
    connect(
        m_panel, &BrowsePanel::importedToggled, this,
        m_guard.slot(QStringLiteral("chkImport"), [this](bool on) { m_browser.setImported(on); }));
    connect(m_panel, &BrowsePanel::searchModeChosen, this,
            m_guard.slot(QStringLiteral("Option1"),
                         [this](int mode) { m_browser.setSearchMode(store::SearchField(mode)); }));
    connect(m_panel, &BrowsePanel::gotoRequested, this,
            m_guard.slot(QStringLiteral("cmdGO"),
                         [this] { handleGoto(m_browser.gotoAction(m_panel->numberText())); }));
    connect(m_panel, &BrowsePanel::findRequested, this,
            m_guard.slot(QStringLiteral("cmdFind"), [this] {
                WaitCursor wait;
                m_panel->setWordText(m_browser.wordSearch(m_panel->wordText()));
            }));
    connect(m_panel, &BrowsePanel::resetRequested, this,
            m_guard.slot(QStringLiteral("cmdClearit"), [this] { resetFilters(); }));

    connect(m_grid, &browser::RecipeGrid::spacePressed, this,
            m_guard.slot(QStringLiteral("MSHFlexGrid1_KeyPress"),
                         [this](int row) { toggleMark(row); }));
    connect(m_grid, &browser::RecipeGrid::rowDoubleClicked, this,
            m_guard.slot(QStringLiteral("MSHFlexGrid1_DblClick"),
                         [this](int row) { openListedRecipe(row); }));
    connect(m_grid, &browser::RecipeGrid::rowRightPressed, this,
            m_guard.slot(QStringLiteral("PopUp OverView"),
                         [this](int row, int line, const QPoint& globalPos) {
                             showPopup(row, line, globalPos);
                         }));
}

QAction* MainWindow::action(const QString& name) const
{
    const auto found = m_actions.find(name);
    return found == m_actions.end() ? nullptr : found->second;
}

QTableView* MainWindow::listing() const
{
    return m_grid;
}

void MainWindow::applyVisibility(core::HandheldKind kind)
{
    for (const auto& [name, action] : m_actions)
        action->setVisible(menuEntryVisible(name, kind));
}

void MainWindow::load(const core::AppState& state, store::CurrentDatabase& database)
{
    m_state = &state;
    setGeometry(twipsToPixels(m_settings.intValue(core::keys::MainLeft)),
                twipsToPixels(m_settings.intValue(core::keys::MainTop)),
                twipsToPixels(m_settings.intValue(core::keys::MainWidth)),
                twipsToPixels(m_settings.intValue(core::keys::MainHeight)));
    applyVisibility(state.handheldKind);
    m_panel->resetSearchMode();
    m_browser.setSearchMode(store::SearchField::Title);
    m_browser.reset();
    m_browser.setAppState(&state);
    m_browser.setLists(&m_lists);
    m_database = &database;
    m_browser.setDatabase(&database);
    setWindowTitle(database.caption());
    ShowRecipes();
    if (!state.installFolder.isEmpty()) {
        classify::ClassificationLists lists;
        lists.load(state.installFolder);
        setLists(lists);
    }
}

void MainWindow::setLists(const classify::ClassificationLists& lists)
{
    m_lists = lists;
    m_panel->fillLists(m_lists);
}

void MainWindow::setPictures(store::Connection* pictures)
{
    m_pictures = pictures;
    m_browser.setPictures(pictures);
}

void MainWindow::ShowRecipes()
{
    m_browser.ShowRecipes();
}

void MainWindow::SelectMarkedPalm()
{
    m_browser.SelectMarkedPalm();
}

void MainWindow::recipeClosed()
{
    m_browser.recipeClosed();
    m_panel->clearNumber();
}

void MainWindow::resetFilters()
{
    m_panel->resetFilters();
    m_browser.reset();
}

bool MainWindow::canOpenRecipes() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&MainWindow::openRecipe));
}

void MainWindow::showListing()
{
    m_popupRow.reset();
    m_popupRecipe.reset();
    m_look->setKind(m_browser.listingKind());
    QPalette palette = m_grid->palette();
    palette.setColor(QPalette::Base, m_look->background());
    m_grid->setPalette(palette);
    m_grid->setVisible(m_browser.isShown());
    applyColumnWidths();
    if (m_browser.isShown() && m_look->rowCount() > 0)
        m_grid->goToRow(0);
}

void MainWindow::applyColumnWidths()
{
    const int width = m_grid->viewport()->width();
    QHeaderView* header = m_grid->horizontalHeader();
    for (int column = 0; column < 3 && column < header->count(); ++column)
        m_grid->setColumnWidth(column, width * kColumnPercent[column] / 100);
    for (int column = 3; column < header->count(); ++column)
        m_grid->setColumnWidth(column, header->defaultSectionSize());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        applyColumnWidths();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::handleGoto(const browser::GotoOutcome& outcome)
{
    switch (outcome.kind) {
    case browser::GotoOutcome::Listed:
        break;
    case browser::GotoOutcome::NotFound:
        m_panel->clearNumber();
        break;
    case browser::GotoOutcome::Opened:
        if (canOpenRecipes())
            emit openRecipe(outcome.recipeId);
        else
            m_browser.recipeClosed(); // nothing to show it in: the listing stays usable
        break;
    }
}

void MainWindow::openListedRecipe(int row)
{
    if (!canOpenRecipes())
        return;
    if (const std::optional<qint64> id = m_browser.listedRecipeNumber(row))
        emit openRecipe(*id);
}

void MainWindow::toggleMark(int row)
{
    if (row < 0)
        return;
    m_browser.toggleMark(row);
    const int last = m_look->rowCount() - 1;
    m_grid->goToRow(row < last ? row + 1 : row);
}

void MainWindow::showPopup(int row, int line, const QPoint& globalPos)
{
    m_popupRow = m_browser.model()->rowKey(row);
    m_popupRecipe = m_browser.listedRecipeNumber(row);
    const QPalette system = QApplication::palette();
    m_look->setRowColours(row, system.color(QPalette::Inactive, QPalette::Highlight),
                          system.color(QPalette::Base));
    action(QStringLiteral("popview"))->setEnabled(canOpenRecipes());
    m_popup->exec(globalPos);
    if (row < m_look->rowCount()) {
        m_grid->setCurrentIndex(m_look->index(row, 1));
        m_look->setRowColours(
            row, line % 2 == 1 ? browser::ListingLook::kPaleCyan : browser::ListingLook::kMint,
            system.color(QPalette::WindowText));
    }
}

exchange::ImportFlow* MainWindow::importFlow()
{
    if (!m_importFlow) {
        exchange::ImportEnvironment environment;
        environment.mainWindow = this;
        environment.prompter = &m_prompter;
        environment.database = m_database;
        environment.lists = &m_lists;
        environment.app = m_state;
        environment.refreshListing = [this] { ShowRecipes(); };
        environment.attachPicture = [this](qint64 recipeId,
                                           const QString& address) -> std::optional<QString> {
            if (!m_pictures)
                return QStringLiteral("The picture was not attached: pictures are not available.");
            return output::attachImportedPicture(*m_pictures, m_database->path(), recipeId,
                                                 address);
        };
        m_importFlow = new exchange::ImportFlow(environment, this);
        m_importFlow->setGuard(&m_guard);
    }
    return m_importFlow;
}

void MainWindow::exportMarked()
{
    exchange::ExportProgress progress;
    progress.started = [this](int total) { m_progressReport->start(total); };
    progress.written = [this](int written) { m_progressReport->advance(written); };
    progress.finished = [this] { m_progressReport->finish(); };
    exchange::exportMarkedRecipes(m_prompter, m_database->connection(),
                                  editor::ViewContext::from(*m_state, m_lists), m_state->installFolder,
                                  progress);
}

void MainWindow::convertDatabase(units::UnitTarget target)
{
    emit releaseOpenRecipe();
    StatusProgress progress(*m_progressReport, m_status, kConvertingStatus);
    units::ConvertMetricUS(m_database->connection(), target, m_prompter, &progress);
    ShowRecipes();
}

void MainWindow::switchDatabase(const DatabaseChoice& choice)
{
    const QString before = m_database->path();
    const store::DbOutcome outcome = choice([this, &before] {
        // A recipe of the database left behind is let go: the detail form
        // closes rather than write to a database that is no longer current.
        if (m_database->path() != before)
            emit releaseOpenRecipe();
        resetFilters();
        ShowRecipes();
    });
    switch (outcome) {
    case store::DbOutcome::Done:
        setWindowTitle(m_database->caption());
        break;
    case store::DbOutcome::Unchanged:
        break;
    case store::DbOutcome::EndProgram:
        close();
        break;
    }
}

void MainWindow::openHelp()
{
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(m_state->installPath(QStringLiteral("companion.html"))));
}

void MainWindow::openPage(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing is never refused: the listing goes, then the window tells the
    // program to close its connections and end.
    event->accept();
    m_guard.run(QStringLiteral("Form_Unload"), [this] {
        m_browser.setDatabase(nullptr);
        m_database = nullptr;
        emit closed();
    });
}

} // namespace shell
