/*
 * Builds the main window and carries user actions to the recipe browser and back. Menus come from
 * tables, and their entry names key the map that connects commands and sets visibility. Menu
 * commands, panel choices and grid events mostly run under the guard and call the browser, whose
 * listingChanged signal brings the window to showListing. The constructor builds and connects
 * without data; load hands in the state and the database, which commands read when they run.
 * Showing a recipe is left to whatever is connected to openRecipe. Converting, switching databases
 * and closing first ask mayReleaseRecipe.
 */
#include "shell/MainWindow.h"

#include "browser/BrowsePanel.h"
#include "browser/DatabaseSwitch.h"
#include "browser/ListingLook.h"
#include "browser/Messages.h"
#include "browser/RecipeGrid.h"
#include "core/ErrorReport.h"
#include "core/HandlerGuard.h"
#include "core/ProgramFiles.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "core/Twips.h"
#include "editor/RecipeView.h"
#include "exchange/ImportFlow.h"
#include "exchange/WebImportFlow.h"
#include "exchange/MasterCookExport.h"
#include "output/WebPicture.h"
#include "shell/MenuTable.h"
#include "shell/ToolCommands.h"
#include "shell/WebPages.h"
#include "shell/WindowPlacement.h"
#include "store/CurrentDatabase.h"
#include "units/DatabaseConversion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

namespace shell {

namespace {

// The hourglass over the window while a command runs.
class WaitCursor
{
public:
    // Qt keeps override cursors on a stack, so each push needs one pop. Tying the pair to a scope
    // keeps them matched on early returns and exceptions; a copy would pop twice, which is why
    // copying is deleted.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The listing's mark and number columns keep their width, whatever the
// window's; the title column takes the rest.
constexpr int kMarkColumnWidth = 28;
constexpr int kNumberColumnWidth = 72;

// The help file is shown by the desktop's browser; without one the user is
// told where it is.
const QString kNoHelpViewer = QStringLiteral(
    "No program is set up to show the help. The help file is:\n%1\nOpen it with a web browser.");
const QString kHelpMissing = QStringLiteral("The help file %1 is missing.");
const QString kExported = QStringLiteral("%1 recipes exported to %2");
const QString kImported = QStringLiteral("%1 recipes imported");

const QString kConvertingStatus = QStringLiteral("Converting Recipes");

// The progress of a long operation that also names itself in the status box
// while the bar runs.
class StatusProgress final : public core::Progress
{
public:
    // Keeps a reference to the bar and a bare pointer to the label and owns neither, so both must
    // outlive it. convertDatabase makes one on the stack around a single conversion.
    StatusProgress(core::Progress& bar, QLabel* status, QString text)
        : m_bar(bar), m_status(status), m_text(std::move(text))
    {
    }

    // repaint() draws at once instead of queueing an update. The work that follows holds the event
    // loop, and without it the label might not appear until the work is over.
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

MainWindow::MainWindow(core::Settings& settings, core::Prompter& prompter,
                       core::HandlerGuard& guard, QWidget* parent)
    : QMainWindow(parent), m_settings(settings), m_prompter(prompter), m_guard(guard),
      m_browser(prompter)
{
    // The order of these calls matters: connectActions looks entries up in the map that
    // createMenus and createGridMenu fill, and connectBrowser connects to the panel and grid that
    // createCentralArea makes.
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
    // The left panel keeps its width; wide enough for its longest label.
    m_panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Takes the larger of 200 pixels and the panel's own wish: a hint of 180 gives 200, a hint of
    // 260 gives 260.
    m_panel->setFixedWidth(std::max(200, m_panel->sizeHint().width()));
    layout->addWidget(m_panel);

    m_recipesFrame = new QGroupBox(QStringLiteral("Recipes"), central);
    m_recipesFrame->setObjectName(QStringLiteral("fraRecipes"));
    auto* recipes = new QVBoxLayout(m_recipesFrame);

    m_grid = new browser::RecipeGrid(m_recipesFrame);
    m_grid->setObjectName(QStringLiteral("MSHFlexGrid1"));
    // The title column takes what the others leave; a vertical scroll bar that
    // came and went with the row count would change that, and the two would
    // chase each other for ever when the rows just fill the grid.
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Qt does not let a section be narrower than the header's minimum, and the style's default may
    // exceed the 28 pixels of the mark column.
    m_grid->horizontalHeader()->setMinimumSectionSize(1);
    // The look stands between the browser's model and the grid. Row numbers coming from the grid
    // are passed straight to the browser elsewhere, so the look has to keep the rows in the order
    // of its source.
    m_look = new browser::ListingLook(this);
    m_look->setSourceModel(m_browser.model());
    m_grid->setModel(m_look);
    m_grid->hide();
    recipes->addWidget(m_grid, 1);

    m_noMatch = new QLabel(browser::text::kNoRecipesMatch, m_recipesFrame);
    m_noMatch->setObjectName(QStringLiteral("lblNoMatch"));
    m_noMatch->setAlignment(Qt::AlignCenter);
    m_noMatch->hide();
    recipes->addWidget(m_noMatch, 1);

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
    // The browser is given the address of the object inside the optional. Emplacing or resetting
    // it again later would leave the browser with a dangling pointer.
    m_progressReport.emplace(m_progress);
    m_browser.setProgress(&*m_progressReport);

    layout->addWidget(m_recipesFrame, 1);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
}

void MainWindow::createMenus()
{
    for (const MenuItem& top : mainMenus()) {
        QMenu* menu = menuBar()->addMenu(top.caption);
        menu->setObjectName(top.name);
        // Top menus go into the same map as their entries, so applyVisibility can hide a whole
        // menu by its name.
        m_actions[top.name] = menu->menuAction();
        addItems(menu, top.children);
    }
}

void MainWindow::createGridMenu()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("mnupopup"));
    addItems(m_popup, gridMenu());
}

// Walks the menu table recursively, so sub-menus may nest to any depth. The main menus and the
// grid's pop-up share this code and the one name map, so a name used twice would leave the later
// action in the map.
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
            // Whether an entry can be used is decided here, once, by its name; whether it is seen
            // is decided apart from that in applyVisibility.
            action->setEnabled(menuEntryWorks(item.name));
            if (!item.shortcut.isEmpty())
                action->setShortcut(QKeySequence(item.shortcut));
        }
        // An item without a name, such as a plain separator, stays out of the map and so cannot be
        // hidden or connected by name. A named separator can be hidden along with its neighbours.
        if (!item.name.isEmpty()) {
            action->setObjectName(item.name);
            m_actions[item.name] = action;
        }
    }
}

void MainWindow::connectActions()
{
    for (Command& command : commandTable()) {
        // The name is noted before the lookup, so the list of command names also holds one that
        // has no menu entry.
        m_commandNames << command.name;
        QAction* entry = action(command.name);
        if (!entry) {
            // A name the menu table does not know; the command table's test fails on it.
            qWarning("No menu entry %s", qPrintable(command.name));
            continue;
        }
        // Only the function is moved out of the command; its name is still needed below as the
        // guard's label.
        std::function<void()> run = std::move(command.run);
        if (command.hourglass)
            run = [inner = std::move(run)] {
                // The cursor object lives inside the function handed to the guard, so the usual
                // cursor is back before control returns there, also when inner throws. A message
                // shown by the guard then does not appear under the hourglass.
                WaitCursor wait;
                inner();
            };
        connect(entry, &QAction::triggered, this, m_guard.slot(command.name, run));
    }
    if (QAction* ignore = action(QStringLiteral("mnuIgnore")))
        ignore->setText(browser::text::ignoreDuplicatesCaption(m_browser.ignoresDuplicates()));

    // Ctrl+F goes to the "Find Recipes" box; the menus have no find entry.
    auto* find = new QAction(this);
    find->setObjectName(QStringLiteral("actFind"));
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, [this] { m_panel->focusWordBox(); });
    // A shortcut works only for an action that belongs to a widget. This one is in no menu, so it
    // is added to the window itself.
    addAction(find);

    // Recipes of web pages: links or saved pages dropped on the window too.
    m_webImport = new exchange::WebImportFlow([this] { return importFlow()->environment(); }, this);
    m_webImport->acceptDropsOn(this);
    connect(m_webImport, &exchange::WebImportFlow::filesDropped, this, &MainWindow::openFiles);
}

// Pairs entry names with functions for connectActions. The functions capture the window and read
// m_state and m_database when they run, which is why the table can be built before load has set
// either.
std::vector<MainWindow::Command> MainWindow::commandTable()
{
    // The entries that may switch the database show their file dialogs with the
    // usual cursor; the batches show the hourglass.
    const bool plain = false;
    const bool hourglass = true;
    // Turns a database operation into a menu command. The operation receives the rebuild callback
    // that switchDatabase supplies, so asking about the open recipe, renewing the listing and
    // setting the title are the same for new, open and My Recipes.
    const auto database = [this](auto choose) {
        return [this, choose] {
            switchDatabase(
                [this, choose](const store::RebuildListing& rebuild) { return choose(rebuild); });
        };
    };
    // Held as a function, not as a value, so that the address is read from the settings at each
    // use and a changed setting counts without rebuilding the table.
    const auto site = [this] { return m_settings.value(core::keys::WebSite); };
    return {
        // File.
        {QStringLiteral("mnuNewdatabase"), plain, database([this](const store::RebuildListing& r) {
             return browser::createNewDatabase(*m_database, m_prompter, r);
         })},
        {QStringLiteral("mnuopen"), plain, database([this](const store::RebuildListing& r) {
             return browser::openChosenDatabase(*m_database, m_prompter, r);
         })},
        {QStringLiteral("mnuMYRecipes"), plain, database([this](const store::RebuildListing& r) {
             return browser::openMyRecipes(*m_database, m_prompter, r);
         })},
        {QStringLiteral("mnuDefRec"), plain,
         [this] { browser::setDefaultDatabase(*m_database, m_prompter, m_settings); }},
        {QStringLiteral("mnureg"), plain,
         [this, site] { openPage(registrationPage(site(), m_state->handheldKind)); }},
        {QStringLiteral("mnunewversion"), plain, [this, site] { openPage(suggestionsPage(site())); }},
        {QStringLiteral("mnuUpdate"), plain,
         [this] { showUpdateCheck(this, m_settings, *m_state, m_prompter, &m_guard); }},
        {QStringLiteral("mnuFileExit"), plain, [this] { close(); }},
        {QStringLiteral("mnuToolsOptions"), plain,
         [this] {
             // The listing is shown again from the dialog's own buttons, inside
             // its event loop: a failure there ends in the report too.
             showOptions(this, m_settings, *m_state, m_prompter, [this] {
                 m_guard.run(QStringLiteral("ShowRecipes"), [this] { ShowRecipes(); });
             });
         }},
        {QStringLiteral("mnuConversion"), plain, [this] { showConversionTables(this, *m_state); }},
        {QStringLiteral("mnuHelpAbout"), plain,
         [this] { showAbout(this, *m_state, m_database->connection(), m_prompter); }},

        // Select and Process Recipes.
        {QStringLiteral("mnuselectall"), hourglass, [this] { m_browser.selectAllDisplayed(); }},
        {QStringLiteral("mnuselectdall"), hourglass, [this] { m_browser.deselectAll(); }},
        {QStringLiteral("mnudownloadrnd"), hourglass, [this] { m_browser.SelectMarkedPalm(); }},
        {QStringLiteral("mnudeleteselected"), hourglass, [this] { m_browser.deleteSelected(); }},
        {QStringLiteral("mnusetcat"), hourglass, [this] { m_browser.setCategoryForSelected(); }},
        {QStringLiteral("mnusetstyle"), hourglass, [this] { m_browser.setStyleForSelected(); }},
        {QStringLiteral("mnucopyselected"), hourglass, [this] { m_browser.copySelected(false); }},
        {QStringLiteral("mnumoveselected"), hourglass, [this] { m_browser.copySelected(true); }},
        {QStringLiteral("mnucopyMY"), hourglass,
         [this] { m_browser.copySelectedToMyRecipes(false); }},
        {QStringLiteral("mnumoveMY"), hourglass,
         [this] { m_browser.copySelectedToMyRecipes(true); }},
        {QStringLiteral("mnuExportMC"), hourglass, [this] { exportMarked(); }},
        {QStringLiteral("mnuIgnore"), plain,
         [this] {
             // toggleIgnoreDuplicates returns the new state, and the caption is made from it, so
             // the two cannot drift apart. The lookup needs no null check, as this function is
             // connected only when the entry exists.
             action(QStringLiteral("mnuIgnore"))
                 ->setText(browser::text::ignoreDuplicatesCaption(m_browser.toggleIgnoreDuplicates()));
         }},

        // Tools.
        {QStringLiteral("mnuMetric"), hourglass, [this] { convertDatabase(units::UnitTarget::Metric); }},
        {QStringLiteral("mnuUS"), hourglass, [this] { convertDatabase(units::UnitTarget::US); }},
        {QStringLiteral("mnuImportMM"), hourglass,
         [this] { importFlow()->start(exchange::ImportKind::MealMaster); }},
        {QStringLiteral("mnuImportMC"), hourglass,
         [this] { importFlow()->start(exchange::ImportKind::MasterCook); }},
        {QStringLiteral("mnuImportWeb"), plain, [this] { m_webImport->start(); }},

        // Help.
        {QStringLiteral("mnuHelpContents"), plain, [this] { openHelp(); }},
        {QStringLiteral("mnusupport"), plain, [this, site] { openPage(supportPage(site())); }},

        // The pop-up's entries work on the recipe the right-click loaded.
        {QStringLiteral("popview"), plain,
         [this] {
             // The id is empty when the clicked row gave no recipe number, and then nothing opens.
             // The view entry works by recipe number, while the three below it work by the row
             // key.
             if (m_popupRecipe && canOpenRecipes())
                 emit openRecipe(*m_popupRecipe);
         }},
        {QStringLiteral("popdelete"), plain,
         [this] {
             if (m_popupRow)
                 m_browser.deleteRecipe(*m_popupRow);
         }},
        {QStringLiteral("popcopy"), plain,
         [this] {
             if (m_popupRow)
                 m_browser.copyRecipe(*m_popupRow, false);
         }},
        {QStringLiteral("popMove"), plain,
         [this] {
             if (m_popupRow)
                 m_browser.copyRecipe(*m_popupRow, true);
         }},
    };
}

void MainWindow::connectBrowser()
{
    using browser::BrowsePanel;
    // Filters, searches and marks do not touch the grid from their handlers for new results; a
    // changed listing comes back through this signal, and showListing brings the widgets in line.
    connect(&m_browser, &browser::RecipeBrowser::listingChanged, this, &MainWindow::showListing);
    connect(&m_browser, &browser::RecipeBrowser::statusLine, this, &MainWindow::showStatus);

    // Picked and chosen are two separate signals. Picking passes the text and its index on to the
    // browser; choosing also hands over the number box's text and yields an outcome for
    // handleGoto. Both move the focus on to the style list first.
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
    // The option's number is cast straight to the enum, so the panel's numbering of its search
    // options must match the values of store::SearchField.
    connect(m_panel, &BrowsePanel::searchModeChosen, this,
            m_guard.slot(QStringLiteral("Option1"),
                         [this](int mode) { m_browser.setSearchMode(store::SearchField(mode)); }));
    connect(m_panel, &BrowsePanel::gotoRequested, this,
            m_guard.slot(QStringLiteral("cmdGO"),
                         [this] { handleGoto(m_browser.gotoAction(m_panel->numberText())); }));
    connect(m_panel, &BrowsePanel::findRequested, this,
            m_guard.slot(QStringLiteral("cmdFind"), [this] {
                // The table's hourglass flag covers menu commands only, so this handler sets the
                // cursor itself. The text that wordSearch returns replaces what the user typed in
                // the box.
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
    connect(m_grid, &browser::RecipeGrid::rowActivated, this,
            m_guard.slot(QStringLiteral("MSHFlexGrid1_KeyDown"),
                         [this](int row) { openListedRecipe(row); }));
    // Delete in the list starts "&Delete Selected Recipes", with its question.
    connect(m_grid, &browser::RecipeGrid::deletePressed, this, [this] {
        // Triggering the menu entry gives the key the same guard and hourglass as the menu, so no
        // guard is needed here. A disabled entry turns the key off as well.
        if (QAction* entry = action(QStringLiteral("mnudeleteselected")); entry && entry->isEnabled())
            entry->trigger();
    });
    connect(m_grid, &browser::RecipeGrid::rowRightPressed, this,
            m_guard.slot(QStringLiteral("PopUp OverView"),
                         [this](int row, int line, const QPoint& globalPos) {
                             showPopup(row, line, globalPos);
                         }));
}

// Gives null for a name the map does not hold. Entries come from the menu tables, so renaming one
// there also means changing the names looked up in this file.
QAction* MainWindow::action(const QString& name) const
{
    const auto found = m_actions.find(name);
    return found == m_actions.end() ? nullptr : found->second;
}

QTableView* MainWindow::listing() const
{
    return m_grid;
}

// Sets every named action afresh from the kind of handheld, so calling it again with another kind
// brings back entries hidden before.
void MainWindow::applyVisibility(core::HandheldKind kind)
{
    for (const auto& [name, action] : m_actions)
        action->setVisible(menuEntryVisible(name, kind));
}

// Both arguments are kept as pointers and must outlive their use here. The search mode and filters
// are reset and the state and lists handed over before the database is, so the first ShowRecipes
// starts from a known state. The classification lists are read last, into a local object; without
// an install folder the present ones stay.
void MainWindow::load(core::AppState& state, store::CurrentDatabase& database)
{
    m_state = &state;
    restorePlace();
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

void MainWindow::restorePlace()
{
    using namespace core::keys;
    const QRect stored(core::twipsToPixels(m_settings.intValue(MainLeft)),
                       core::twipsToPixels(m_settings.intValue(MainTop)),
                       core::twipsToPixels(m_settings.intValue(MainWidth)),
                       core::twipsToPixels(m_settings.intValue(MainHeight)));
    // The numbers alone cannot tell a missing setting from a stored one, so the keys are checked.
    // Width and height decide; a missing left or top does not make the place count as unstored.
    const bool wasStored = m_settings.contains(MainWidth) && m_settings.contains(MainHeight);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Without any screen an empty rectangle is passed on instead of reading through a null
    // pointer.
    setGeometry(startingPlace(stored, wasStored, screen ? screen->availableGeometry() : QRect()));
}

void MainWindow::savePlace()
{
    using namespace core::keys;
    // A maximised window keeps the place it goes back to.
    const QRect place = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    // A rectangle without positive width and height is not written, which leaves the place stored
    // earlier as it was.
    if (!place.isValid())
        return;
    m_settings.setValue(MainLeft, QString::number(core::pixelsToTwips(place.left())));
    m_settings.setValue(MainTop, QString::number(core::pixelsToTwips(place.top())));
    m_settings.setValue(MainWidth, QString::number(core::pixelsToTwips(place.width())));
    m_settings.setValue(MainHeight, QString::number(core::pixelsToTwips(place.height())));
}

void MainWindow::showStatus(const QString& text)
{
    statusBar()->showMessage(text);
}

void MainWindow::setLists(const classify::ClassificationLists& lists)
{
    // Assigns into the member instead of replacing it: the browser and the import flow hold its
    // address, so they see the new lists without being told.
    m_lists = lists;
    m_panel->fillLists(m_lists);
}

// The connection is not owned here and may be null. The import flow's picture function reads
// m_pictures at the time of the call, so a later change also reaches a flow that is already built.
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

// Meant to be called while handleGoto is emitting openRecipe, the one time m_gotoOpening has a
// value. The browser then takes back the refused goto, and the number box shows the browser's
// number if it is above 0, or is cleared. A refusal after a double click finds no value and
// changes nothing.
void MainWindow::recipeNotOpened()
{
    if (!m_gotoOpening)
        return;
    m_browser.gotoRefused(*m_gotoOpening);
    const int shown = m_browser.gotoNumber();
    if (shown > 0)
        m_panel->setNumberText(QString::number(shown));
    else
        m_panel->clearNumber();
}

void MainWindow::resetFilters()
{
    // Panel and browser hold the filters separately, the one as controls and the other as search
    // state, so both are reset together.
    m_panel->resetFilters();
    m_browser.reset();
}

// True while at least one receiver is connected to openRecipe. With none, double clicks do
// nothing, the pop-up's view entry is disabled and a goto is taken back.
bool MainWindow::canOpenRecipes() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&MainWindow::openRecipe));
}

void MainWindow::showListing()
{
    // The remembered row key and recipe belong to the listing being replaced; kept on, they could
    // make a pop-up command act on a different recipe.
    m_popupRow.reset();
    m_popupRecipe.reset();
    m_look->setKind(m_browser.listingKind());
    QPalette palette = m_grid->palette();
    palette.setColor(QPalette::Base, m_look->background());
    m_grid->setPalette(palette);
    // The grid and the no-match label follow two separate answers of the browser, so both can be
    // hidden, as they are when the window is built.
    m_grid->setVisible(m_browser.isShown());
    m_noMatch->setVisible(m_browser.foundNothing());
    applyColumnWidths();
    if (m_browser.isShown() && m_look->rowCount() > 0)
        m_grid->goToRow(0);
}

void MainWindow::applyColumnWidths()
{
    // Column 0 is the grid's fixed column, never seen; the mark and the number
    // keep their width and the title stretches. A browse listing by category
    // carries the raw category code behind the title, for the exact filter
    // only: it is not shown. The searched field of a word search is shown at
    // the usual width.
    QHeaderView* header = m_grid->horizontalHeader();
    // With fewer than three columns there is no column 2 to stretch, as with a model that has not
    // been filled yet.
    if (header->count() < 3)
        return;
    // Puts all columns back to Interactive first, since a stretched section takes its width from
    // the header and not from setColumnWidth. Column 2 is then stretched anew.
    header->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->setColumnWidth(0, kMarkColumnWidth);
    m_grid->setColumnWidth(1, kNumberColumnWidth);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    // With four columns, column 3 is hidden in a Browse listing and shown in the other kinds. Qt
    // remembers a width set on a hidden section, so it is right when the column is shown again.
    for (int column = 3; column < header->count(); ++column) {
        m_grid->setColumnHidden(column, m_browser.listingKind() == browser::ListingKind::Browse);
        m_grid->setColumnWidth(column, header->defaultSectionSize());
    }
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
        if (canOpenRecipes()) {
            // Set just around the emit, so that recipeNotOpened can tell a goto from other ways of
            // opening. This relies on the receiver answering before emit returns, as a direct
            // connection does; a queued one would answer too late.
            m_gotoOpening = outcome;
            emit openRecipe(outcome.recipeId);
            m_gotoOpening.reset();
        } else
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
    // A negative row means there is no row to mark.
    if (row < 0)
        return;
    m_browser.toggleMark(row);
    // Moves on to the next row so that repeated presses mark one recipe after another. With 5 rows
    // last is 4: from row 2 it goes to 3, and from row 4 it stays.
    const int last = m_look->rowCount() - 1;
    m_grid->goToRow(row < last ? row + 1 : row);
}

void MainWindow::showPopup(int row, int line, const QPoint& globalPos)
{
    // Both are set before the menu opens because its commands take no arguments and read them.
    // Either may be empty, and the commands check for that.
    m_popupRow = m_browser.model()->rowKey(row);
    m_popupRecipe = m_browser.listedRecipeNumber(row);
    const QPalette system = QApplication::palette();
    m_look->setRowColours(row, system.color(QPalette::Inactive, QPalette::Highlight),
                          system.color(QPalette::Base));
    action(QStringLiteral("popview"))->setEnabled(canOpenRecipes());
    // exec returns when the menu has closed, and the chosen command has run by then. It may have
    // deleted or moved the recipe, so the row is compared with the new row count before it is
    // touched.
    m_popup->exec(globalPos);
    if (row < m_look->rowCount()) {
        m_grid->setCurrentIndex(m_look->index(row, 1));
        // Puts the striped colours back by the line number: an odd line such as 3 gets pale cyan,
        // an even one such as 4 gets mint.
        m_look->setRowColours(
            row, line % 2 == 1 ? browser::ListingLook::kPaleCyan : browser::ListingLook::kMint,
            system.color(QPalette::WindowText));
    }
}

// Made on first use and then kept. The environment takes the database and state pointers as they
// are at that moment, so the first call has to come after load.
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
        connect(m_importFlow, &exchange::ImportFlow::recipesImported, this,
                [this](int count, bool markedImported) { showImported(count, markedImported); });
        connect(m_importFlow, &exchange::ImportFlow::done, this, [this] {
            // The flag is cleared before openNextFile runs, so a flag set for the next file is not
            // wiped afterwards. An import started from the menu leaves it false and does not move
            // the queue on.
            if (std::exchange(m_importingFile, false))
                openNextFile();
        });
    }
    return m_importFlow;
}

void MainWindow::showImported(int count, bool markedImported)
{
    // Recipes marked as imported are listed only with "Imported" ticked: the
    // listing the window comes back with shows them, whatever the filters were.
    if (markedImported) {
        // The reset comes first because it would undo a tick set before it. Panel and browser are
        // then both switched to imported recipes.
        resetFilters();
        m_panel->setImported(true);
        m_browser.setImported(true);
    }
    showStatus(kImported.arg(count));
}

void MainWindow::exportMarked()
{
    // Filled by the export and read only when the outcome is Written; other outcomes leave the
    // status line alone. A count of 12 and a path ending in soups.txt give "12 recipes exported to
    // soups.txt".
    exchange::ExportSummary written;
    if (exchange::exportMarkedRecipes(m_prompter, m_database->connection(),
                                      editor::ViewContext::from(*m_state, m_lists),
                                      m_state->installFolder, &*m_progressReport,
                                      &written) == exchange::ExportOutcome::Written)
        showStatus(kExported.arg(written.count).arg(QFileInfo(written.path).fileName()));
}

bool MainWindow::mayReleaseRecipe()
{
    // With no question installed nothing can object, so the answer is yes.
    return !m_releaseQuestion || m_releaseQuestion();
}

void MainWindow::convertDatabase(units::UnitTarget target)
{
    if (!mayReleaseRecipe())
        return;
    // The detail form lets go of its recipe before the conversion rewrites the database, so it
    // does not go on holding values from before. The listing is read again afterwards for the same
    // reason.
    emit releaseOpenRecipe();
    StatusProgress progress(*m_progressReport, m_status, kConvertingStatus);
    units::ConvertMetricUS(m_database->connection(), target, m_prompter, &progress);
    ShowRecipes();
}

void MainWindow::switchDatabase(const DatabaseChoice& choice)
{
    if (!mayReleaseRecipe())
        return;
    // The path is noted before the choice runs, as this is how the callback sees whether the
    // database changed. Choosing the same file again keeps the open recipe but still resets the
    // filters and renews the listing. The callback refers to this local variable, so it must not
    // be called after switchDatabase has returned.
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
        // The program must end: the open recipe goes without a question.
        emit releaseOpenRecipe();
        // close() passes through closeEvent, so the window's place is saved and closed() is
        // emitted on this way out too.
        close();
        break;
    }
}

void MainWindow::openHelp()
{
    // The program's own manual, with its pictures; the install folder's copy
    // when the program's data is not found.
    const QString file = QDir::toNativeSeparators(core::manualFile(m_state->installFolder));
    if (!QFileInfo::exists(file)) {
        m_prompter.inform(kHelpMissing.arg(file), {}, core::Icon::Warning);
        return;
    }
    // The desktop's opener tells by its exit code whether a program showed the
    // file; the file's place is said when none could.
    auto* opener = new QProcess(this);
    // Runs after openHelp has returned and its guard with it, so it holds its own copy of the file
    // name and enters the guard anew.
    const auto tell = [this, file] {
        m_guard.run(QStringLiteral("mnuHelpContents"),
                    [&] { m_prompter.inform(kNoHelpViewer.arg(file), {}, core::Icon::Information); });
    };
    // A program that starts ends here, whether it exits or crashes, and the process object is
    // deleted once, through deleteLater because its own signal is still being delivered.
    connect(opener, &QProcess::finished, this,
            [opener, tell](int exitCode, QProcess::ExitStatus status) {
                if (status != QProcess::NormalExit || exitCode != 0)
                    tell();
                opener->deleteLater();
            });
    // A program that cannot be started sends no finished signal, so this case is told and cleaned
    // up here. Other errors are left alone: a crash is followed by finished, and acting on both
    // would show the message twice.
    connect(opener, &QProcess::errorOccurred, this, [opener, tell](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            tell();
            opener->deleteLater();
        }
    });
    // start() does not wait for the program. The file name goes as one argument without a shell,
    // so spaces in the path need no quoting.
    opener->start(QStringLiteral("xdg-open"), {file});
}

void MainWindow::openPage(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Unsaved changes in the detail form are asked about first; Cancel keeps
    // the program running. Then the listing goes, and the window tells the
    // program to close its connections and end.
    bool mayClose = true;
    m_guard.run(QStringLiteral("Form_QueryUnload"), [&] { mayClose = mayReleaseRecipe(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    event->accept();
    // The place is saved before closed() is emitted, since its receivers may begin to shut the
    // program down.
    savePlace();
    m_guard.run(QStringLiteral("Form_Unload"), [this] {
        // The browser lets go of the database first, then the window does, and only then are
        // others told. Receivers of closed() can thus close the connection while nothing here
        // still points to it.
        m_browser.setDatabase(nullptr);
        m_database = nullptr;
        emit closed();
    });
}

} // namespace shell
