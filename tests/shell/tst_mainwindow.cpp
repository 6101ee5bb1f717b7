#include "browser/BrowsePanel.h"
#include "browser/Tintbar.h"
#include "core/ErrorReport.h"
#include "core/HandlerGuard.h"
#include "core/Settings.h"
#include "editor/DetailForm.h"
#include "editor/EditorMessages.h"
#include "editor/NewRecipeForm.h"
#include "shell/MainWindow.h"
#include "shell/ProgramHost.h"
#include "store/Connection.h"
#include "store/CurrentDatabase.h"
#include "store/RecipeDatabase.h"
#include "support/IsolatedSettings.h"
#include "support/RecipeRows.h"
#include "support/ScriptedPrompter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

using namespace shell;

namespace {

const QString kPassword = QStringLiteral("quince");

// An install folder with the two list files and a recipe database of `count`
// recipes titled "Recipe 0001" ... (category 21), opened in a loaded main window.
class Fixture
{
public:
    explicit Fixture(int count = 0, core::HandheldKind kind = core::HandheldKind::Standalone)
    {
        writeFile(QStringLiteral("category.txt"), "Appetizers,1\r\nSoups,2\r\nDesserts,5\r\n");
        writeFile(QStringLiteral("style.txt"), "American,2\r\nItalian,5\r\nNONE,30\r\n");
        const QString db = m_dir.filePath(QStringLiteral("Recipes.mdb"));
        store::CreateDatabaseFile(db, kPassword);
        store::CreateRecipeTable(db, kind, kPassword);
        {
            store::Connection connection = store::Connection::open(db, kPassword);
            store::Transaction transaction(connection);
            for (int id = 1; id <= count; ++id)
                add(connection, id, QStringLiteral("Recipe %1").arg(id, 4, 10, QLatin1Char('0')));
            transaction.commit();
        }
        m_state.installFolder = m_dir.path() + QLatin1Char('/');
        m_state.handheldKind = kind;
        m_current = std::make_unique<store::CurrentDatabase>(m_state);
        m_current->openDefault(db);
        window = std::make_unique<MainWindow>(m_settings, prompter, guard);
        window->load(m_state, *m_current);
    }

    // The recipe forms, connected to the main window as the program connects them.
    void addForms()
    {
        const editor::FormServices services{*m_current, window->lists(), m_state,
                                            prompter,   guard,           nullptr};
        detail = std::make_unique<editor::DetailForm>(services);
        newRecipe = std::make_unique<editor::NewRecipeForm>(services);
        connectRecipeForms(*window, *detail, *newRecipe, guard);
    }

    // Another recipe database in the install folder, with one recipe.
    QString otherDatabase(const QString& name)
    {
        const QString file = m_dir.filePath(name);
        store::CreateDatabaseFile(file, kPassword);
        store::CreateRecipeTable(file, m_state.handheldKind, kPassword);
        store::Connection connection = store::Connection::open(file, kPassword);
        add(connection, 77, QStringLiteral("Elsewhere"));
        return file;
    }

    // The error reports shown so far.
    QStringList reports() const
    {
        QStringList out;
        for (const QString& text : prompter.texts())
            if (text.startsWith(QLatin1String("An error has occurred in ")))
                out << text;
        return out;
    }

    static void add(store::Connection& connection, int id, const QString& title,
                    const QString& category = QStringLiteral("21"))
    {
        insertRecipe(connection, {{QStringLiteral("RecipeID"), id},
                                  {QStringLiteral("Title"), title},
                                  {QStringLiteral("Category"), category},
                                  {QStringLiteral("Style"), QStringLiteral("50")},
                                  {QStringLiteral("Ignore"), QStringLiteral("0")},
                                  {QStringLiteral("DL"), QStringLiteral(" ")}});
    }

    store::Connection& db() { return m_current->connection(); }
    QTableView* grid() { return window->listing(); }
    QAbstractItemModel* model() { return grid()->model(); }
    browser::BrowsePanel* panel() { return window->browsePanel(); }
    template <typename T> T* find(const char* name)
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }

    QString mark(int id)
    {
        return db()
            .scalar(QStringLiteral("SELECT DL FROM CRecipe WHERE RecipeID = ?"), {id})
            .toString();
    }

    QList<qint64> listed()
    {
        QList<qint64> ids;
        for (int row = 0; row < model()->rowCount(); ++row)
            ids << model()->index(row, 1).data().toLongLong();
        return ids;
    }

    ScriptedPrompter prompter;
    QList<int> programEnds;
    core::HandlerGuard guard{prompter, [this](int code) { programEnds << code; }};
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<editor::DetailForm> detail;
    std::unique_ptr<editor::NewRecipeForm> newRecipe;

private:
    void writeFile(const QString& name, const char* text)
    {
        QFile file(m_dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }

    IsolatedSettings m_isolated;
    QTemporaryDir m_dir;
    core::Settings m_settings;
    core::AppState m_state;
    std::unique_ptr<store::CurrentDatabase> m_current;
};

// Runs `step` on the pop-up menu once it is open, then closes it.
void whenPopupOpens(std::function<void(QMenu*)> step)
{
    QTimer::singleShot(0, [step] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu) {
            step(menu);
            menu->close();
        }
    });
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void visibleEntriesByHandheldKind_data();
    void visibleEntriesByHandheldKind();
    void listsTheRecipesByTitleWithTheBrowseLook();
    void gridColumnsTakeTheirShareOfTheWidth();
    void listsFilledInFileOrderAndResetShowsThePrompts();
    void pickingACategoryListsIt();
    void spaceMarksAndMovesDown();
    void spaceOnTheLastRowKeepsIt();
    void rightClickOnTheLowerHalfOfAScrolledRow();
    void selectAllAfterASearchMarksExactlyTheListedRecipes();
    void gotoOpensByNumberOrTellsNotFound();
    void doubleClickOpensTheListedRecipe();
    void setCategoryWaitsForTheNextPick();
    void progressBarShowsDuringABatch();
    void copyAndMoveMarkedRecipes();
    void failureInsideAHandlerIsReportedOnce_data();
    void failureInsideAHandlerIsReportedOnce();
    void switchingDatabaseClosesTheDetailForm();
    void conversionShowsItsStatus();
};

void TestMainWindow::visibleEntriesByHandheldKind_data()
{
    QTest::addColumn<QString>("pda");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");

    const QStringList always = {"mnuFile",       "mnuNewdatabase",  "mnuopen",     "mnuDefRec",
                                "mnunew",        "mnuFileExit",     "mnuSetup",    "mnucat",
                                "mnustyle",      "mnuToolsOptions", "mnuProcess",  "mnuExportMC",
                                "mnuConversion", "mnuImport",       "mnuHelpAbout"};
    QTest::newRow("Pocket PC") << "2"
                               << always + QStringList{"mnuDownload",    "mnuresync",
                                                       "mnuInstall_PPC", "mnuInstall_PPC2003",
                                                       "mnumoveMY",      "mnucopyMY",
                                                       "mnuMYRecipes",   "mnuIgnore",
                                                       "sep21",          "sep31"}
                               << QStringList{"mnuswpalm", "mnuSHingred",  "mnuMetricUS",
                                              "mnuDSNDEL", "mnuCreateDSN", "mnuHotUser"};
    const QStringList palmShown =
        always + QStringList{"mnuDownload",  "mnuswpalm",    "mnuSHingred", "mnuMetricUS",
                             "mnuDSNDEL",    "mnuCreateDSN", "mnuHotUser",  "mnumoveMY",
                             "mnuMYRecipes", "sep21"};
    const QStringList palmHidden = {"mnuresync", "mnuInstall_PPC", "mnuInstall_PPC2003"};
    QTest::newRow("Palm") << "1" << palmShown << palmHidden;
    QTest::newRow("PDA 7 as Palm") << "7" << palmShown << palmHidden;
    QTest::newRow("Standalone") << "3" << always
                                << QStringList{"mnuDownload",  "mnuresync",    "mnuswpalm",
                                               "mnuSHingred",  "mnuMetricUS",  "mnuDSNDEL",
                                               "mnuCreateDSN", "mnuHotUser",   "mnumoveMY",
                                               "mnucopyMY",    "mnuMYRecipes", "mnuIgnore",
                                               "sep21",        "sep31"};
}

void TestMainWindow::visibleEntriesByHandheldKind()
{
    QFETCH(QString, pda);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);

    Fixture f(0, core::handheldKindFromSetting(pda));
    for (const QString& name : shown) {
        QVERIFY2(f.window->action(name), qPrintable(name));
        QVERIFY2(f.window->action(name)->isVisible(), qPrintable(name + " should be shown"));
    }
    for (const QString& name : hidden) {
        QVERIFY2(f.window->action(name), qPrintable(name));
        QVERIFY2(!f.window->action(name)->isVisible(), qPrintable(name + " should be hidden"));
    }
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Saporia Zestra Companion (Recipes.mdb)"));
    QCOMPARE(f.window->action(QStringLiteral("mnuFileExit"))->text(), QStringLiteral("E&xit"));
    // Entries whose features are not wired yet are disabled, never pretending to work.
    QVERIFY(!f.window->action(QStringLiteral("mnuprintselected"))->isEnabled());
    QVERIFY(f.window->action(QStringLiteral("mnuselectall"))->isEnabled());
    // An empty database: a beep and no grid.
    QVERIFY(f.grid()->isHidden());
    QCOMPARE(f.prompter.shown.size(), size_t(1));
    QCOMPARE(f.prompter.shown[0].kind, QStringLiteral("beep"));
}

void TestMainWindow::listsTheRecipesByTitleWithTheBrowseLook()
{
    Fixture f;
    store::Connection& db = f.db();
    Fixture::add(db, 1, QStringLiteral("Zucchini bake"));
    Fixture::add(db, 2, QStringLiteral("apple crumble"));
    Fixture::add(db, 3, QStringLiteral("Borscht"));
    Fixture::add(db, 4, QStringLiteral("No category"), QString());
    f.window->ShowRecipes();

    QVERIFY(!f.grid()->isHidden());
    QCOMPARE(f.listed(), (QList<qint64>{2, 3, 1}));
    QAbstractItemModel* model = f.model();
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("ID"));
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(),
             QStringLiteral("   Use spacebar to select recipes"));
    QVERIFY(model->headerData(2, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    QCOMPARE(model->headerData(2, Qt::Horizontal, Qt::FontRole).value<QFont>().pointSize(), 10);
    QCOMPARE(model->index(0, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 224, 192));
    QCOMPARE(model->index(1, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(192, 255, 192));
    QCOMPARE(f.grid()->verticalHeader()->defaultSectionSize(), 20);
    QCOMPARE(f.grid()->currentIndex().row(), 0);

    // A word search paints the grid's own background pale cyan and heads the title plainly.
    f.panel()->setWordText(QStringLiteral("  BORSCHT "));
    QTest::mouseClick(f.find<QToolButton>("cmdFind"), Qt::LeftButton);
    QCOMPARE(f.panel()->wordText(), QStringLiteral("BORSCHT"));
    QCOMPARE(f.listed(), QList<qint64>{3});
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(),
             QStringLiteral("Use spacebar to select recipes"));
    QCOMPARE(f.grid()->palette().color(QPalette::Base), QColor(192, 255, 255));
}

void TestMainWindow::gridColumnsTakeTheirShareOfTheWidth()
{
    Fixture f(3);
    f.window->resize(800, 600);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    const int width = f.grid()->viewport()->width();
    QCOMPARE(f.grid()->columnWidth(0), width * 5 / 100);
    QCOMPARE(f.grid()->columnWidth(1), width * 20 / 100);
    QCOMPARE(f.grid()->columnWidth(2), width * 75 / 100);

    // At the window's default size (8625 x 8000 twips) the three columns still fit.
    f.window->resize(575, 533);
    QTest::qWait(20);
    QVERIFY(!f.grid()->horizontalScrollBar()->isVisible());
    QCOMPARE(f.grid()->columnWidth(0), f.grid()->viewport()->width() * 5 / 100);
}

void TestMainWindow::listsFilledInFileOrderAndResetShowsThePrompts()
{
    Fixture f(2);
    QComboBox* categories = f.panel()->categoryList();
    QCOMPARE(categories->count(), 3);
    QCOMPARE(categories->itemText(0), QStringLiteral("Appetizers"));
    QCOMPARE(categories->itemText(2), QStringLiteral("Desserts"));
    QCOMPARE(categories->currentText(), QStringLiteral("Select Category"));
    QCOMPARE(f.panel()->styleList()->currentText(), QStringLiteral("Select Style"));

    categories->setCurrentIndex(1);
    f.find<QCheckBox>("chkImport")->setChecked(true);
    emit categories->activated(1);
    QVERIFY(f.grid()->isHidden()); // nothing imported in Soups

    QTest::mouseClick(f.find<QPushButton>("cmdClearit"), Qt::LeftButton);
    QCOMPARE(categories->currentText(), QStringLiteral("Select Category"));
    QVERIFY(!f.find<QCheckBox>("chkImport")->isChecked());
    QVERIFY(f.grid()->isHidden()); // Reset does not rebuild
    QTest::mouseClick(f.find<QPushButton>("cmdsearch"), Qt::LeftButton);
    QCOMPARE(f.listed(), (QList<qint64>{1, 2}));
}

void TestMainWindow::pickingACategoryListsIt()
{
    Fixture f;
    Fixture::add(f.db(), 1, QStringLiteral("Starter"));
    Fixture::add(f.db(), 2, QStringLiteral("Soup"), QStringLiteral("22"));
    QComboBox* categories = f.panel()->categoryList();
    categories->setCurrentIndex(1);
    emit categories->activated(1);
    QCOMPARE(f.listed(), QList<qint64>{2});
    QCOMPARE(f.model()->columnCount(), 4);
    // A double click takes the list's text as it stands, typed or picked.
    categories->setEditText(QStringLiteral("appetizers"));
    QTest::mouseDClick(categories->lineEdit(), Qt::LeftButton);
    QCOMPARE(f.listed(), QList<qint64>{1});
}

void TestMainWindow::spaceMarksAndMovesDown()
{
    Fixture f(3);
    f.grid()->setFocus();
    QTest::keyClick(f.grid(), Qt::Key_Space);
    QCOMPARE(f.mark(1), QStringLiteral("+"));
    QCOMPARE(f.model()->index(0, 0).data().toString(), QStringLiteral("+"));
    QCOMPARE(f.grid()->currentIndex().row(), 1);
    QTest::keyClick(f.grid(), Qt::Key_A); // other keys do nothing
    QCOMPARE(f.mark(2), QStringLiteral(" "));
    QTest::keyClick(f.grid(), Qt::Key_Up);
    QTest::keyClick(f.grid(), Qt::Key_Space);
    QCOMPARE(f.mark(1), QStringLiteral(" "));
}

void TestMainWindow::spaceOnTheLastRowKeepsIt()
{
    Fixture f(60);
    f.window->resize(700, 500);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QTableView* grid = f.grid();
    grid->setCurrentIndex(f.model()->index(59, 1));
    QTest::keyClick(grid, Qt::Key_Space);
    QCOMPARE(f.mark(60), QStringLiteral("+"));
    QCOMPARE(grid->currentIndex().row(), 59);
    QVERIFY(grid->selectionModel()->isRowSelected(59, {}));

    // From a row at the bottom of the screen the next row scrolls to the top.
    grid->scrollToTop();
    const int lastVisible = grid->rowAt(grid->viewport()->height() - 1);
    grid->setCurrentIndex(f.model()->index(lastVisible, 1));
    QTest::keyClick(grid, Qt::Key_Space);
    QCOMPARE(grid->currentIndex().row(), lastVisible + 1);
    QCOMPARE(grid->rowAt(0), lastVisible + 1);
}

void TestMainWindow::rightClickOnTheLowerHalfOfAScrolledRow()
{
    Fixture f(80);
    f.window->resize(700, 500);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QTableView* grid = f.grid();
    grid->verticalScrollBar()->setValue(30);
    const int top = grid->rowAt(0);
    QVERIFY(top > 0);
    const int row = top + 2;
    const QRect cell = grid->visualRect(f.model()->index(row, 2));

    // Before anything shows recipes, the pop-up cannot view one.
    bool viewEnabled = true;
    whenPopupOpens([&](QMenu*) { viewEnabled = f.window->action("popview")->isEnabled(); });
    QTest::mousePress(grid->viewport(), Qt::RightButton, {},
                      QPoint(cell.center().x(), cell.bottom() - 2));
    QVERIFY(!viewEnabled);

    QSignalSpy opened(f.window.get(), &MainWindow::openRecipe);
    whenPopupOpens([&](QMenu*) { f.window->action("popview")->trigger(); });
    QTest::mousePress(grid->viewport(), Qt::RightButton, {},
                      QPoint(cell.center().x(), cell.bottom() - 2));
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.first().first().toLongLong(), qint64(row + 1));
    QCOMPARE(grid->currentIndex().row(), row);
    // Afterwards the row keeps the colour of its line on screen (line 3: odd).
    QCOMPARE(f.model()->index(row, 2).data(Qt::BackgroundRole).value<QColor>(),
             QColor(192, 255, 255));

    // "&Delete this recipe" asks and deletes the right-clicked recipe.
    f.prompter.confirms = {true};
    whenPopupOpens([&](QMenu*) { f.window->action("popdelete")->trigger(); });
    QTest::mousePress(grid->viewport(), Qt::RightButton, {},
                      QPoint(cell.center().x(), cell.bottom() - 2));
    QCOMPARE(f.db().scalar("SELECT count(*) FROM CRecipe WHERE RecipeID = ?", {row + 1}).toInt(),
             0);
    QCOMPARE(f.model()->rowCount(), 79);
}

void TestMainWindow::selectAllAfterASearchMarksExactlyTheListedRecipes()
{
    Fixture f(30);
    f.db().execute(
        QStringLiteral("UPDATE CRecipe SET Title = 'Lemon ' || Title WHERE RecipeID % 3 = 0"));
    f.panel()->setWordText(QStringLiteral("lemon"));
    QTest::mouseClick(f.find<QToolButton>("cmdFind"), Qt::LeftButton);
    QCOMPARE(f.model()->rowCount(), 10);
    f.window->action(QStringLiteral("mnuselectall"))->trigger();
    for (int id = 1; id <= 30; ++id)
        QCOMPARE(f.mark(id), id % 3 == 0 ? QStringLiteral("+") : QStringLiteral(" "));
    QCOMPARE(f.model()->rowCount(), 30); // rebuilt by the browse filters

    f.window->action(QStringLiteral("mnuselectdall"))->trigger();
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM CRecipe WHERE DL = '+'")).toInt(),
             0);
}

void TestMainWindow::gotoOpensByNumberOrTellsNotFound()
{
    Fixture f(20);
    auto* number = f.find<QLineEdit>("txtRecipeNo");
    auto* go = f.find<QToolButton>("cmdGO");

    number->setText(QStringLiteral("12.4"));
    QTest::mouseClick(go, Qt::LeftButton);
    f.window->ShowRecipes();
    QVERIFY(!f.grid()->isHidden()); // nothing shows recipes yet: the listing stays usable

    QSignalSpy opened(f.window.get(), &MainWindow::openRecipe);
    QTest::mouseClick(go, Qt::LeftButton);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.first().first().toLongLong(), qint64(12));
    f.window->ShowRecipes();
    QVERIFY(f.grid()->isHidden()); // a recipe opened by number is on show
    f.window->recipeClosed();
    QCOMPARE(number->text(), QString());
    f.window->ShowRecipes();
    QVERIFY(!f.grid()->isHidden());

    number->setText(QStringLiteral("999"));
    QTest::mouseClick(go, Qt::LeftButton);
    QCOMPARE(f.prompter.texts().last(), QStringLiteral("Recipe not Found"));
    QCOMPARE(number->text(), QString());
    QCOMPARE(opened.count(), 1);
}

void TestMainWindow::doubleClickOpensTheListedRecipe()
{
    Fixture f(5);
    f.window->resize(700, 500);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QSignalSpy opened(f.window.get(), &MainWindow::openRecipe);
    const QRect cell = f.grid()->visualRect(f.model()->index(3, 2));
    QTest::mouseDClick(f.grid()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.first().first().toLongLong(), qint64(4));
}

void TestMainWindow::setCategoryWaitsForTheNextPick()
{
    Fixture f(4);
    f.db().execute(QStringLiteral("UPDATE CRecipe SET DL = '+' WHERE RecipeID IN (2, 3)"));
    f.prompter.confirms = {true};
    f.window->action(QStringLiteral("mnusetcat"))->trigger();
    QCOMPARE(
        f.db().scalar(QStringLiteral("SELECT count(*) FROM CRecipe WHERE Category = '25'")).toInt(),
        0);
    QComboBox* categories = f.panel()->categoryList();
    categories->setCurrentIndex(2);
    emit categories->activated(2); // Desserts, item 5
    QCOMPARE(f.listed(), (QList<qint64>{2, 3}));
    QVERIFY(f.window->progressBar()->isHidden());
}

void TestMainWindow::progressBarShowsDuringABatch()
{
    // Records the bar's maximum when it shows and its value when it hides.
    struct Watch : QObject
    {
        browser::Tintbar* bar = nullptr;
        int shows = 0;
        int maximumShown = 0;
        int valueHidden = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Show) {
                ++shows;
                maximumShown = bar->max();
            } else if (event->type() == QEvent::Hide) {
                valueHidden = bar->value();
            }
            return false;
        }
    } watch;

    Fixture f(50);
    f.window->show();
    browser::Tintbar* bar = f.window->progressBar();
    QCOMPARE(bar->objectName(), QStringLiteral("ProgressBar1"));
    QVERIFY(bar->isHidden());
    watch.bar = bar;
    bar->installEventFilter(&watch);
    f.db().execute(QStringLiteral("UPDATE CRecipe SET DL = '+'"));
    f.prompter.confirms = {true};
    f.window->action(QStringLiteral("mnudeleteselected"))->trigger();
    QCOMPARE(watch.shows, 1);
    QCOMPARE(watch.maximumShown, 50);
    QCOMPARE(watch.valueHidden, 50);
    QVERIFY(bar->isHidden());
    QVERIFY(f.grid()->isHidden()); // every recipe is gone
}




void TestMainWindow::copyAndMoveMarkedRecipes()
{
    Fixture f(5);
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("Party.mdb"));
    store::CreateDatabaseFile(target, kPassword);
    store::CreateRecipeTable(target, core::HandheldKind::Standalone, kPassword);
    const auto count = [&] {
        return store::Connection::open(target, kPassword)
            .scalar(QStringLiteral("SELECT count(*) FROM CRecipe"))
            .toInt();
    };
    f.db().execute(QStringLiteral("UPDATE CRecipe SET DL = '+' WHERE RecipeID <= 3"));

    f.prompter.confirms = {true};
    f.prompter.files = {target};
    f.window->action(QStringLiteral("mnucopyselected"))->trigger();
    QCOMPARE(count(), 3);
    QCOMPARE(f.model()->rowCount(), 5);

    // The same recipes again are duplicates until the switch is on.
    QAction* ignore = f.window->action(QStringLiteral("mnuIgnore"));
    for (int click = 0; click < 3; ++click)
        ignore->trigger();
    QCOMPARE(ignore->text(), QStringLiteral("Do not Ignore Duplicates on Copy/Move"));
    f.prompter.confirms = {true};
    f.prompter.files = {target};
    f.window->action(QStringLiteral("mnumoveselected"))->trigger();
    QCOMPARE(count(), 6);
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM CRecipe")).toInt(), 2);
    QCOMPARE(f.model()->rowCount(), 2); // the listing was rebuilt after the move

    // Answering No changes nothing.
    f.db().execute(QStringLiteral("UPDATE CRecipe SET DL = '+'"));
    f.prompter.confirms = {false};
    f.window->action(QStringLiteral("mnumoveselected"))->trigger();
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM CRecipe")).toInt(), 2);
    ignore->trigger();
    QCOMPARE(ignore->text(), QStringLiteral("Ignore Duplicates on Copy/Move"));
}

// How a handler is made to fail: the step that triggers it, after the failure
// was scripted.
enum class Handler
{
    GridDoubleClick,
    ViewThisRecipe,
    NewRecipeFormCloses,
    DetailFormDeletes,
    GridSpace,
    MenuCommand,
    CategoryPick,
};
Q_DECLARE_METATYPE(Handler)

void TestMainWindow::failureInsideAHandlerIsReportedOnce_data()
{
    QTest::addColumn<Handler>("handler");
    QTest::addColumn<int>("recipes");
    QTest::addColumn<QString>("label");
    QTest::addColumn<long>("number");

    const long scripted = ScriptedPrompter::kScriptedFailure;
    const long engine = -1; // whatever number the engine gives
    // Loading the recipe fails: its own place label.
    QTest::newRow("grid double click")
        << Handler::GridDoubleClick << 3 << "OverviewFlexGrid1" << engine;
    QTest::newRow("View this recipe")
        << Handler::ViewThisRecipe << 3 << "OverviewFlexGrid1" << engine;
    // The listing rebuilt after a form closes fails.
    QTest::newRow("new-recipe form closes")
        << Handler::NewRecipeFormCloses << 0 << "frmNew_Unload" << scripted;
    QTest::newRow("detail form deletes")
        << Handler::DetailFormDeletes << 1 << "frmdetail_Update" << scripted;
    QTest::newRow("space in the grid")
        << Handler::GridSpace << 3 << "MSHFlexGrid1_KeyPress" << engine;
    QTest::newRow("menu command") << Handler::MenuCommand << 3 << "mnudeleteselected" << scripted;
    QTest::newRow("category pick") << Handler::CategoryPick << 0 << "lstCategory" << scripted;
}

void TestMainWindow::failureInsideAHandlerIsReportedOnce()
{
    QFETCH(Handler, handler);
    QFETCH(int, recipes);
    QFETCH(QString, label);
    QFETCH(long, number);

    Fixture f(recipes);
    f.addForms();
    f.window->resize(700, 500);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QTableView* grid = f.grid();
    const auto rowCentre = [&](int row) {
        return grid->visualRect(f.model()->index(row, 2)).center();
    };
    // Reading a recipe fails once the listing is built: its ingredients are gone.
    const auto breakRecipes = [&] {
        f.db().execute(
            QStringLiteral("ALTER TABLE CRecipe RENAME COLUMN Ingredients TO Ingredients_gone"));
    };

    switch (handler) {
    case Handler::GridDoubleClick:
        breakRecipes();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rowCentre(1));
        break;
    case Handler::ViewThisRecipe:
        breakRecipes();
        whenPopupOpens([&](QMenu*) { f.window->action("popview")->trigger(); });
        QTest::mousePress(grid->viewport(), Qt::RightButton, {}, rowCentre(1));
        break;
    case Handler::NewRecipeFormCloses:
        f.window->action(QStringLiteral("mnunew"))->trigger();
        QVERIFY(f.newRecipe->isVisible());
        QVERIFY(!f.window->isVisible());
        f.prompter.failAt = QStringLiteral("beep"); // the empty listing beeps
        QTest::mouseClick(f.newRecipe->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        break;
    case Handler::DetailFormDeletes:
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rowCentre(0));
        QVERIFY(f.detail->isVisible());
        f.prompter.confirms = {true};
        f.prompter.failAt = QStringLiteral("beep"); // the listing is empty afterwards
        QTest::mouseClick(f.detail->findChild<QPushButton*>("Delete"), Qt::LeftButton);
        QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM CRecipe")).toInt(), 0);
        break;
    case Handler::GridSpace:
        f.db().execute(QStringLiteral("PRAGMA query_only = ON"));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Space);
        f.db().execute(QStringLiteral("PRAGMA query_only = OFF"));
        QCOMPARE(f.mark(1), QStringLiteral(" "));
        break;
    case Handler::MenuCommand:
        f.prompter.failAt = QStringLiteral("confirm");
        f.window->action(QStringLiteral("mnudeleteselected"))->trigger();
        break;
    case Handler::CategoryPick:
        f.prompter.failAt = QStringLiteral("beep");
        emit f.panel()->categoryList()->activated(1);
        break;
    }

    // One report, at the expected place, and the program ends.
    const QStringList reports = f.reports();
    QCOMPARE(reports.size(), 1);
    QString expected =
        QStringLiteral("An error has occurred in ") + label + QStringLiteral(":\r\n\r\nError ");
    if (number >= 0)
        expected += QString::number(number) + QLatin1Char(':');
    QVERIFY2(reports[0].startsWith(expected), qPrintable(reports[0]));
    QCOMPARE(f.programEnds, QList<int>{1});
    QVERIFY(!f.detail->isVisible()); // no handler went on to show a recipe

    // Nothing runs after the report: another command neither works nor reports.
    const size_t shown = f.prompter.shown.size();
    f.db().execute(QStringLiteral("UPDATE CRecipe SET DL = '+'"));
    f.window->action(QStringLiteral("mnuselectdall"))->trigger();
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM CRecipe WHERE DL = '+'")).toInt(),
             f.db().scalar(QStringLiteral("SELECT count(*) FROM CRecipe")).toInt());
    QCOMPARE(f.prompter.shown.size(), shown);
    QCOMPARE(f.programEnds, QList<int>{1});
}

void TestMainWindow::switchingDatabaseClosesTheDetailForm()
{
    Fixture f(3);
    f.addForms();
    const QString party = f.otherDatabase(QStringLiteral("Party.mdb"));
    auto* number = f.find<QLineEdit>("txtRecipeNo");
    auto* go = f.find<QToolButton>("cmdGO");

    // A recipe opened by number, the form on show.
    number->setText(QStringLiteral("2"));
    QTest::mouseClick(go, Qt::LeftButton);
    QVERIFY(f.detail->isVisible());
    QVERIFY(f.detail->recipe());

    f.prompter.files = {party};
    f.window->action(QStringLiteral("mnuopen"))->trigger();
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Saporia Zestra Companion (Party)"));
    QVERIFY(!f.detail->isVisible());
    QVERIFY(!f.detail->recipe());
    QCOMPARE(number->text(), QString());
    QCOMPARE(f.listed(), QList<qint64>{77}); // the new database is listed at once

    // The form no longer writes what it shows; it says why.
    f.prompter.shown.clear();
    QVERIFY(!f.detail->Update_Click());
    QCOMPARE(f.prompter.texts(), QStringList{editor::messages::RecipeNotOpen});
    QCOMPARE(store::Connection::open(party, kPassword)
                 .scalar(QStringLiteral("SELECT count(*) FROM CRecipe"))
                 .toInt(),
             1);

    // A refused file leaves the database, and a recipe open in the form, as they were.
    number->setText(QStringLiteral("77"));
    QTest::mouseClick(go, Qt::LeftButton);
    QVERIFY(f.detail->isVisible());
    f.prompter.files = {f.otherDatabase(QStringLiteral("SHINGRED.MDB"))};
    f.window->action(QStringLiteral("mnuopen"))->trigger();
    QVERIFY(f.detail->isVisible());
    QVERIFY(f.detail->recipe());
    QVERIFY(f.programEnds.isEmpty());
}

void TestMainWindow::conversionShowsItsStatus()
{
    Fixture f(3, core::HandheldKind::Palm);
    f.db().execute(QStringLiteral("UPDATE CRecipe SET Ingredients = '20~c flour~'"));
    f.window->show();
    auto* status = f.find<QLabel>("lblStatus");
    QVERIFY(status);
    QVERIFY(status->isHidden());

    // What the status box says when it shows, and whether the bar runs then.
    struct Watch : QObject
    {
        QLabel* status = nullptr;
        browser::Tintbar* bar = nullptr;
        QStringList shown;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Show)
                shown << status->text() + (bar->isVisible() ? " (bar running)" : "");
            return false;
        }
    } watch;
    watch.status = status;
    watch.bar = f.window->progressBar();
    status->installEventFilter(&watch);

    f.prompter.confirms = {true};
    f.window->action(QStringLiteral("mnuMetric"))->trigger();
    QCOMPARE(watch.shown, QStringList{"Converting Recipes (bar running)"});
    QVERIFY(status->isHidden());
    QCOMPARE(f.prompter.texts().last(), QStringLiteral("Conversion Complete"));

    // Declined: nothing shows.
    f.prompter.confirms = {false};
    f.window->action(QStringLiteral("mnuUS"))->trigger();
    QCOMPARE(watch.shown.size(), 1);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
