#include "shell/MainWindow.h"

#include "browser/ListingModel.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "shell/MenuTable.h"
#include "shell/WebPages.h"
#include "core/ErrorReport.h"
#include "store/Connection.h"
#include "store/CurrentDatabase.h"
#include "store/RecipeDatabase.h"
#include "store/RecordSet.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace shell {

namespace {

// Entries that work in this version of the program; every other entry stays
// disabled until its feature is wired.
const QStringList kWorkingEntries = {
    QStringLiteral("mnuFileExit"), QStringLiteral("mnuHelpContents"),
    QStringLiteral("mnuNewdatabase"), QStringLiteral("mnuopen"),
    QStringLiteral("mnuMYRecipes"), QStringLiteral("mnuDefRec"),
    QStringLiteral("mnusupport"),  QStringLiteral("mnureg"),
    QStringLiteral("mnunewversion"),
};

} // namespace

int twipsToPixels(int twips)
{
    return twips / 15;
}

MainWindow::MainWindow(core::Settings& settings, core::Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), m_settings(settings), m_prompter(prompter)
{
    setObjectName(QStringLiteral("Query"));
    setWindowTitle(QStringLiteral("Saporia Zestra Companion"));
    createCentralArea();
    createMenus();
    connectActions();
}

MainWindow::~MainWindow() = default;

void MainWindow::createCentralArea()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* browse = new QGroupBox(QStringLiteral("Browse"), central);
    browse->setObjectName(QStringLiteral("fraBrowse"));
    auto* browseLayout = new QHBoxLayout(browse);
    auto* category = new QComboBox(browse);
    category->setObjectName(QStringLiteral("lstCategory"));
    auto* style = new QComboBox(browse);
    style->setObjectName(QStringLiteral("lstStyle"));
    auto* favourites = new QCheckBox(QStringLiteral("Favorites"), browse);
    auto* imported = new QCheckBox(QStringLiteral("Imported"), browse);
    for (QWidget* w : std::initializer_list<QWidget*>{category, style, favourites, imported}) {
        w->setEnabled(false);
        browseLayout->addWidget(w);
    }
    browseLayout->addStretch();
    layout->addWidget(browse);

    m_grid = new QTableView(central);
    m_grid->setObjectName(QStringLiteral("grdRecipes"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_listing = new browser::ListingModel(this);
    m_grid->setModel(m_listing);
    layout->addWidget(m_grid, 1);

    m_progress = new QProgressBar(central);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(14);
    m_progress->setValue(0);
    layout->addWidget(m_progress);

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

void MainWindow::connectActions()
{
    connect(action(QStringLiteral("mnuFileExit")), &QAction::triggered, this, &QWidget::close);
    const auto rebuild = [this] { ShowRecipes(); };
    connect(action(QStringLiteral("mnuNewdatabase")), &QAction::triggered, this, [this, rebuild] {
        guarded(QStringLiteral("mnuNewdatabase"), [&] {
            switchDatabase(int(m_database->createNewDatabase(m_prompter, rebuild)));
        });
    });
    connect(action(QStringLiteral("mnuopen")), &QAction::triggered, this, [this, rebuild] {
        guarded(QStringLiteral("mnuopen"), [&] {
            switchDatabase(int(m_database->openChosenDatabase(m_prompter, rebuild)));
        });
    });
    connect(action(QStringLiteral("mnuMYRecipes")), &QAction::triggered, this, [this, rebuild] {
        guarded(QStringLiteral("mnuMYRecipes"), [&] {
            switchDatabase(int(m_database->openMyRecipes(m_prompter, rebuild)));
        });
    });
    connect(action(QStringLiteral("mnuDefRec")), &QAction::triggered, this, [this] {
        guarded(QStringLiteral("mnuDefRec"),
                [&] { m_database->setDefaultDatabase(m_prompter, m_settings); });
    });
    connect(action(QStringLiteral("mnuHelpContents")), &QAction::triggered, this,
            &MainWindow::openHelp);
    connect(action(QStringLiteral("mnusupport")), &QAction::triggered, this,
            [this] { openPage(supportPage(m_settings.value(core::keys::WebSite))); });
    connect(action(QStringLiteral("mnunewversion")), &QAction::triggered, this,
            [this] { openPage(suggestionsPage(m_settings.value(core::keys::WebSite))); });
    connect(action(QStringLiteral("mnureg")), &QAction::triggered, this, [this] {
        openPage(registrationPage(m_settings.value(core::keys::WebSite), m_state.handheldKind));
    });
}

QAction* MainWindow::action(const QString& name) const
{
    const auto found = m_actions.find(name);
    return found == m_actions.end() ? nullptr : found->second;
}

void MainWindow::applyVisibility(core::HandheldKind kind)
{
    for (const auto& [name, action] : m_actions)
        action->setVisible(menuEntryVisible(name, kind));
}

void MainWindow::load(const core::AppState& state, store::CurrentDatabase& database)
{
    m_state = state;
    setGeometry(twipsToPixels(m_settings.intValue(core::keys::MainLeft)),
                twipsToPixels(m_settings.intValue(core::keys::MainTop)),
                twipsToPixels(m_settings.intValue(core::keys::MainWidth)),
                twipsToPixels(m_settings.intValue(core::keys::MainHeight)));
    applyVisibility(state.handheldKind);
    m_database = &database;
    setWindowTitle(database.caption());
    ShowRecipes();
}

void MainWindow::ShowRecipes()
{
    if (!m_database)
        return;
    store::Select select;
    select.table = store::kRecipeTable;
    select.columns = {QStringLiteral("Title"), QStringLiteral("RecipeID"),
                      QStringLiteral("Category")};
    select.where = QStringLiteral("Ignore = '0'");
    select.orderBy = QStringLiteral("Title");
    m_listing->setRecords(store::RecordSet(m_database->connection(), select),
                          {QStringLiteral("Title"), QStringLiteral("No."), QStringLiteral("Cat")});
    m_grid->setColumnWidth(0, 380);
    m_grid->setColumnWidth(1, 60);
}

void MainWindow::switchDatabase(int outcome)
{
    switch (store::DbOutcome(outcome)) {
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

void MainWindow::guarded(const QString& label, const std::function<void()>& command)
{
    try {
        command();
    } catch (const core::FatalError& error) {
        m_prompter.inform(error.text());
        QCoreApplication::exit(1);
    } catch (const std::exception& error) {
        try {
            core::raiseAt(label, error);
        } catch (const core::FatalError& report) {
            m_prompter.inform(report.text());
        }
        QCoreApplication::exit(1);
    }
}

void MainWindow::openHelp()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(m_state.installPath(QStringLiteral("companion.html"))));
}

void MainWindow::openPage(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing is never refused: the listing goes, then the window tells the
    // program to close its connections and end.
    m_listing->clear();
    m_database = nullptr;
    event->accept();
    emit closed();
}

} // namespace shell
