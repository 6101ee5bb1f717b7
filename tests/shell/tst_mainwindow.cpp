/*
 * Drives the real main window, and in some tests the recipe forms and tool dialogs, over small
 * databases in a temporary install folder. A Fixture builds files, program state, database and
 * loaded window in that order; a test then acts through menu entries, keys, mouse events or
 * emitted signals. Answers to prompts are queued in the scripted prompter beforehand, and a
 * question without a queued answer counts as No. Results are read from the grid's model, the
 * status bar, the prompter's record or the database itself. The handler guard is given a callback
 * that notes the exit code, so a test can see that the program would have ended.
 */
#include "browser/BrowsePanel.h"
#include "browser/Messages.h"
#include "browser/Tintbar.h"
#include "core/ErrorReport.h"
#include "core/HandlerGuard.h"
#include "core/Settings.h"
#include "editor/DetailForm.h"
#include "editor/EditorMessages.h"
#include "editor/NewRecipeForm.h"
#include "shell/MainWindow.h"
#include "shell/MenuTable.h"
#include "shell/ProgramHost.h"
#include "store/Connection.h"
#include "store/CurrentDatabase.h"
#include "store/RecipeDatabase.h"
#include "units/IngredientGrid.h"
#include "support/IsolatedSettings.h"
#include "support/RecipeRows.h"
#include "support/ScriptedPrompter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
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

// Used for the recipe databases made here and for the separate connections that look into them
// afterwards.
const QString kPassword = QStringLiteral("quince");

// An install folder with the two list files and a recipe database of `count`
// recipes titled "Recipe 0001" ... (category 21), opened in a loaded main window.
class Fixture
{
public:
    explicit Fixture(int count = 0, core::HandheldKind kind = core::HandheldKind::Standalone)
    {
        // Written before the window loads, which fills its lists from these files. The stored
        // category code is the number here plus 20: Appetizers 1 is "21", Soups 2 is "22",
        // Desserts 5 is "25".
        writeFile(QStringLiteral("category.txt"), "Appetizers,1\r\nSoups,2\r\nDesserts,5\r\n");
        writeFile(QStringLiteral("style.txt"), "American,2\r\nItalian,5\r\nNONE,30\r\n");
        const QString db = m_dir.filePath(QStringLiteral("Recipes.mdb"));
        store::CreateDatabaseFile(db, kPassword);
        store::CreateRecipeTable(db, kind, kPassword);
        {
            // The inner block ends this connection before the window's own is opened on the same
            // file. One transaction holds all the inserts.
            store::Connection connection = store::Connection::open(db, kPassword);
            store::Transaction transaction(connection);
            for (int id = 1; id <= count; ++id)
                add(connection, id, QStringLiteral("Recipe %1").arg(id, 4, 10, QLatin1Char('0')));
            transaction.commit();
        }
        // The state is filled in before the database object and the window are given it. The
        // folder carries its closing slash.
        m_state.installFolder = m_dir.path() + QLatin1Char('/');
        m_state.handheldKind = kind;
        m_current = std::make_unique<store::CurrentDatabase>(m_state);
        m_current->openDefault(db);
        window = std::make_unique<MainWindow>(m_settings, prompter, guard);
        // Loading lists the recipes at once. With a count of 0 this already leaves one beep in the
        // prompter's record.
        window->load(m_state, *m_current);
    }

    // The recipe forms, connected to the main window as the program connects them.
    void addForms()
    {
        // Needs the loaded window, whose lists the forms use. Tests that only count the openRecipe
        // signal do without the forms.
        const editor::FormServices services{*m_current, window->lists(), m_state,
                                            prompter,   guard,           nullptr};
        detail = std::make_unique<editor::DetailForm>(services);
        newRecipe = std::make_unique<editor::NewRecipeForm>(services);
        connectRecipeForms(*window, *detail, *newRecipe, guard);
    }

    // A fresh main window over the same database and settings, as at a new start.
    void reload()
    {
        // The new window is complete before the assignment destroys the old one. Connections made
        // by addForms() belonged to the old window and are not made again.
        window = std::make_unique<MainWindow>(m_settings, prompter, guard);
        window->load(m_state, *m_current);
    }

    core::Settings& settings() { return m_settings; }

    // The path of a file in the install folder.
    QString otherFile(const QString& name) const { return m_dir.filePath(name); }

    // Another recipe database in the install folder, with one recipe.
    QString otherDatabase(const QString& name)
    {
        // The single recipe has number 77, which the numbered fixture recipes of these tests do
        // not reach, so a listing of just 77 proves which database is open.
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
        // Picks the error reports out by their opening words, leaving beeps, questions and notices
        // aside.
        QStringList out;
        for (const QString& text : prompter.texts())
            if (text.startsWith(QLatin1String("An error has occurred in ")))
                out << text;
        return out;
    }

    // Static, so that it can fill any connection and not just the fixture's. The blank in DL means
    // not marked; a marked recipe has "+". The default category is Appetizers.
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
    core::AppState& state() { return m_state; }
    QTableView* grid() { return window->listing(); }
    QAbstractItemModel* model() { return grid()->model(); }
    browser::BrowsePanel* panel() { return window->browsePanel(); }
    // Gives null when the window has no child of that type and name. Names are case-sensitive.
    template <typename T> T* find(const char* name)
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }

    // Reads the mark from the database, not from the grid, so it shows what was really stored.
    QString mark(int id)
    {
        return db()
            .scalar(QStringLiteral("SELECT DL FROM CRecipe WHERE RecipeID = ?"), {id})
            .toString();
    }

    // The recipe numbers in row order, taken from column 1. Comparing the list checks the sorting
    // as well as the selection.
    QList<qint64> listed()
    {
        QList<qint64> ids;
        for (int row = 0; row < model()->rowCount(); ++row)
            ids << model()->index(row, 1).data().toLongLong();
        return ids;
    }

    // Declared ahead of the guard and the windows, which are built with a reference to it.
    ScriptedPrompter prompter;
    QList<int> programEnds;
    // The callback stands in for ending the program: it notes the exit code and returns, so the
    // test goes on and can check what runs afterwards.
    core::HandlerGuard guard{prompter, [this](int code) { programEnds << code; }};
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<editor::DetailForm> detail;
    std::unique_ptr<editor::NewRecipeForm> newRecipe;

private:
    // The local QFile closes on return, so the text is on disk before anything reads it.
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
    // Has to be called before the mouse press that opens the menu, because the press returns only
    // after the menu has closed; the timer fires inside the menu's own event loop. The step is
    // copied since this function has returned by then. If no menu is open the step is skipped, so
    // tests check an effect of it.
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
    void gridColumnsKeepTheirWidthAndTheTitleTakesTheRest();
    void commandTableMatchesTheMenuTable();
    void openRefusesAFileThatIsNoRecipeDatabase();
    void categoryListingShowsOnlyItsColumns();
    void noMatchShowsInPlaceOfTheGrid();
    void missingChoicesAreSaid();
    void destructiveQuestionsDefaultToNo_data();
    void destructiveQuestionsDefaultToNo();
    void keysOpenAndDeleteAndShortcutsShow();
    void placeIsRestoredAndWrittenBack();
    void operationsEndWithAStatusLine();
    void importedRecipesAreListedAfterTheImport();
    void listsFilledInFileOrderAndResetShowsThePrompts();
    void pickingACategoryListsIt();
    void spaceMarksAndMovesDown();
    void spaceOnTheLastRowKeepsIt();
    void rightClickOnTheLowerHalfOfAScrolledRow();
    void selectAllAfterASearchMarksExactlyTheListedRecipes();
    void gotoOpensByNumberOrTellsNotFound();
    void doubleClickOpensTheListedRecipe();
    void doubleClickOverUnsavedEditsAsksFirst();
    void gotoCancelledOverUnsavedEditsKeepsTheShownRecipe();
    void exitOverUnsavedEditsAsksFirst_data();
    void exitOverUnsavedEditsAsksFirst();
    void setCategoryWaitsForTheNextPick();
    void progressBarShowsDuringABatch();
    void copyAndMoveMarkedRecipes();
    void failureInsideAHandlerIsReportedOnce_data();
    void failureInsideAHandlerIsReportedOnce();
    void switchingDatabaseClosesTheDetailForm();
    void conversionShowsItsStatus();
    void everyWindowReadsTheOneProgramState();
    void savedRecipeIsToldInTheStatusBar();
    void toolDialogsOpenModalOverTheWindow();
    void optionsApplyReachesTheListingAndTheForms();
    void oddStoredRecipesListShowAndSave_data();
    void oddStoredRecipesListShowAndSave();
    void openedFilesAreImportedOrOpenedInTurn();
    void droppedRecipeFileIsOfferedForImport();
};

// One row per PDA setting: entries that must be visible and entries that must exist but be hidden.
// Separators are looked up by name like the commands.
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
    // Shared by the rows for "1" and "7", which must give the same menu.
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

    // Starts from the setting's text, so the translation of "7" to a handheld kind is tested along
    // with the menu.
    Fixture f(0, core::handheldKindFromSetting(pda));
    for (const QString& name : shown) {
        // Stops the test with the entry's name before the pointer is used on the next line.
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
    // The beep of the empty listing is the only record, so loading the window asked and said
    // nothing else.
    QCOMPARE(f.prompter.shown.size(), size_t(1));
    QCOMPARE(f.prompter.shown[0].kind, QStringLiteral("beep"));
}

// Starts with an empty database and inserts behind the window's back; the rows appear only when
// ShowRecipes() runs the query again.
void TestMainWindow::listsTheRecipesByTitleWithTheBrowseLook()
{
    Fixture f;
    store::Connection& db = f.db();
    Fixture::add(db, 1, QStringLiteral("Zucchini bake"));
    Fixture::add(db, 2, QStringLiteral("apple crumble"));
    Fixture::add(db, 3, QStringLiteral("Borscht"));
    // Must not be listed: recipe 4 has an empty category.
    Fixture::add(db, 4, QStringLiteral("No category"), QString());
    f.window->ShowRecipes();

    QVERIFY(!f.grid()->isHidden());
    // Sorted without regard to case: apple (2), Borscht (3), Zucchini (1). A plain byte order
    // would put the lower-case "apple" last.
    QCOMPARE(f.listed(), (QList<qint64>{2, 3, 1}));
    QAbstractItemModel* model = f.model();
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("ID"));
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(),
             QStringLiteral("   Use spacebar to select recipes"));
    QVERIFY(model->headerData(2, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    QCOMPARE(model->headerData(2, Qt::Horizontal, Qt::FontRole).value<QFont>().pointSize(), 10);
    // Neighbouring rows have different colours; row 0 and row 1 together show the alternation.
    QCOMPARE(model->index(0, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 224, 192));
    QCOMPARE(model->index(1, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(192, 255, 192));
    QCOMPARE(f.grid()->verticalHeader()->defaultSectionSize(), 20);
    QCOMPARE(f.grid()->currentIndex().row(), 0);

    // A word search paints the grid's own background pale cyan and heads the title plainly.
    f.panel()->setWordText(QStringLiteral("  BORSCHT "));
    QTest::mouseClick(f.find<QToolButton>("cmdFind"), Qt::LeftButton);
    // The find box is trimmed by the search, and the upper-case word still finds "Borscht".
    QCOMPARE(f.panel()->wordText(), QStringLiteral("BORSCHT"));
    QCOMPARE(f.listed(), QList<qint64>{3});
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(),
             QStringLiteral("Use spacebar to select recipes"));
    QCOMPARE(f.grid()->palette().color(QPalette::Base), QColor(192, 255, 255));
}

void TestMainWindow::gridColumnsKeepTheirWidthAndTheTitleTakesTheRest()
{
    Fixture f(3);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // Measured before the first resize, as the panel must keep this width at each size.
    const int panelWidth = f.panel()->width();
    // At the default size (8625 x 8000 twips), wide, and narrow again.
    for (const QSize size : {QSize(575, 533), QSize(1200, 800), QSize(640, 480)}) {
        f.window->resize(size);
        // Lets the pending resize and layout events run; the column widths are settled only after
        // them.
        QTest::qWait(20);
        QCOMPARE(f.grid()->columnWidth(0), 28);
        QCOMPARE(f.grid()->columnWidth(1), 72);
        // Three columns that add up to exactly the viewport's width leave nothing to scroll
        // sideways. With 28 and 72 fixed, the title column must take all the change.
        QCOMPARE(f.grid()->columnWidth(0) + f.grid()->columnWidth(1) + f.grid()->columnWidth(2),
                 f.grid()->viewport()->width());
        QVERIFY(!f.grid()->horizontalScrollBar()->isVisible());
        QCOMPARE(f.panel()->width(), panelWidth);
    }
}

// Compares the commands the window connects with the menu table in both directions, so a name
// present on one side alone is caught.
void TestMainWindow::commandTableMatchesTheMenuTable()
{
    Fixture f;
    // Every command the window connects names an entry of the menu table (a
    // misspelt name would leave its entry dead), and has its action.
    QVERIFY(!f.window->commandNames().isEmpty());
    for (const QString& name : f.window->commandNames()) {
        QVERIFY2(findCommand(name), qPrintable(name + " is not in the menu table"));
        QVERIFY2(f.window->action(name), qPrintable(name));
    }
    // Every entry that works is connected by the table, and enabled where shown.
    for (const QString& name : workingEntries()) {
        QVERIFY2(f.window->commandNames().contains(name), qPrintable(name + " is not connected"));
        QAction* entry = f.window->action(name);
        // An entry hidden for this handheld kind may stay disabled. Only a visible one has to
        // work.
        QVERIFY2(entry->isEnabled() || !entry->isVisible(), qPrintable(name));
    }
    // The pop-up menu is the table's, in its order.
    auto* popup = f.window->findChild<QMenu*>(QStringLiteral("mnupopup"));
    QVERIFY(popup);
    QStringList names;
    for (QAction* entry : popup->actions())
        names << entry->objectName();
    QStringList expected;
    for (const MenuItem& item : gridMenu())
        expected << item.name;
    // Comparing whole lists checks the order and any extra entry, not just that the names are
    // there.
    QCOMPARE(names, expected);
    QCOMPARE(popup->actions().first()->text(), QStringLiteral("&View this recipe"));
    QCOMPARE(f.window->action(QStringLiteral("mnuIgnore"))->text(),
             QStringLiteral("&Ignore Duplicates on Copy/Move"));
}

void TestMainWindow::openRefusesAFileThatIsNoRecipeDatabase()
{
    Fixture f(2);
    // Another program's database (no recipe table), a text file, a missing file.
    const QString nutrition = f.otherFile(QStringLiteral("nutrition.mdb"));
    {
        // A real database file, but with another password and without the recipe table.
        store::CreateDatabaseFile(nutrition, QStringLiteral("b4sils"));
    }
    const QString text = f.otherFile(QStringLiteral("notes.mdb"));
    {
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("shopping: eggs, flour\n");
    }
    for (const QString& chosen : {nutrition, text, f.otherFile(QStringLiteral("Gone.mdb"))}) {
        // Cleared on each pass, so that the positions checked below belong to the file chosen in
        // this pass.
        f.prompter.shown.clear();
        f.prompter.files = {chosen};
        f.window->action(QStringLiteral("mnuopen"))->trigger();
        // Makes sure there is a second entry before it is indexed; the refusal is expected there.
        QVERIFY2(f.prompter.shown.size() >= 2, qPrintable(chosen));
        QCOMPARE(f.prompter.shown[1].kind, QStringLiteral("inform"));
        QCOMPARE(f.prompter.shown[1].text,
                 QStringLiteral("This is not a valid Saporia Recipe Database!"));
        QCOMPARE(f.prompter.shown[1].title, QStringLiteral("Invalid Database"));
        // The title names the database in use, so this shows that a refused file did not replace
        // it.
        QCOMPARE(f.window->windowTitle(),
                 QStringLiteral("Saporia Zestra Companion (Recipes.mdb)"));
        QCOMPARE(f.listed(), (QList<qint64>{1, 2})); // the current database goes on
        QVERIFY(f.programEnds.isEmpty());
        QVERIFY(f.window->isEnabled());
    }
    // The dialog does not offer the program's own files.
    for (const char* name : {"pictures.mdb", "nutrition.mdb", "conversion.mdb", "SHINGRED.MDB"})
        QVERIFY2(f.prompter.hiddenFiles.contains(QLatin1String(name), Qt::CaseInsensitive), name);
    // The user's own MyRecipes.mdb has to stay selectable in the dialog.
    QVERIFY(!f.prompter.hiddenFiles.contains(QStringLiteral("MyRecipes.mdb"), Qt::CaseInsensitive));
}

void TestMainWindow::categoryListingShowsOnlyItsColumns()
{
    Fixture f(3);
    f.window->resize(700, 500);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    emit f.panel()->categoryList()->activated(0); // Appetizers, code 21
    QCOMPARE(f.listed(), (QList<qint64>{1, 2, 3}));
    // The query carries the category code for its filter; it is not shown.
    QVERIFY(f.model()->columnCount() >= 3);
    // Columns 0 to 2 hold mark, number and title. Anything further is there for the query and must
    // not be seen.
    for (int column = 3; column < f.model()->columnCount(); ++column)
        QVERIFY(f.grid()->isColumnHidden(column));
    QVERIFY(!f.grid()->horizontalScrollBar()->isVisible());

    // A search of the ingredients shows the searched text beside the title.
    f.db().execute(QStringLiteral("UPDATE CRecipe SET Ingredients = '20~c flour~'"));
    // A click, unlike setting the state in code, also runs whatever is connected to the button's
    // clicked signal.
    f.find<QRadioButton>("Option1_1")->click();
    f.panel()->setWordText(QStringLiteral("flour"));
    QTest::mouseClick(f.find<QToolButton>("cmdFind"), Qt::LeftButton);
    // The same fourth position that was hidden for the category listing is visible here, so the
    // hiding has to be undone between listings.
    QCOMPARE(f.model()->columnCount(), 4);
    QVERIFY(!f.grid()->isColumnHidden(3));
}

void TestMainWindow::noMatchShowsInPlaceOfTheGrid()
{
    Fixture f(2);
    // Needed for the isVisible() checks below: a child counts as visible only when its window is
    // shown, whereas isHidden() tells whether it was hidden itself.
    f.window->show();
    auto* noMatch = f.find<QLabel>("lblNoMatch");
    QVERIFY(noMatch);
    QVERIFY(noMatch->isHidden());
    QVERIFY(!f.grid()->isHidden());

    f.prompter.shown.clear();
    f.panel()->setWordText(QStringLiteral("nothing like this"));
    QTest::mouseClick(f.find<QToolButton>("cmdFind"), Qt::LeftButton);
    QVERIFY(f.grid()->isHidden());
    // The label and the grid take turns. Each listing has to switch both, or the two would show
    // together or not at all.
    QVERIFY(noMatch->isVisible());
    QCOMPARE(noMatch->text(), QStringLiteral("No recipes match"));
    QCOMPARE(f.prompter.shown.back().kind, QStringLiteral("beep"));

    // A listing with rows takes its place again.
    f.window->ShowRecipes();
    QVERIFY(!f.grid()->isHidden());
    QVERIFY(noMatch->isHidden());

    // Favourites only: none.
    f.find<QCheckBox>("chkFavorite")->setChecked(true);
    f.window->ShowRecipes();
    QVERIFY(noMatch->isVisible());
    // A recipe opened by number leaves the grid empty without saying so.
    f.find<QCheckBox>("chkFavorite")->setChecked(false);
    f.find<QLineEdit>("txtRecipeNo")->setText(QStringLiteral("1"));
    // No form is attached in this test, so the spy is what receives the request to open the
    // recipe.
    QSignalSpy opened(f.window.get(), &MainWindow::openRecipe);
    QTest::mouseClick(f.find<QToolButton>("cmdGO"), Qt::LeftButton);
    QCOMPARE(opened.count(), 1);
    f.window->ShowRecipes();
    // The grid is hidden as for a search without a match, but here because a recipe opened by
    // number is on show. The label staying hidden tells the two states apart.
    QVERIFY(f.grid()->isHidden());
    QVERIFY(noMatch->isHidden());
}

// Walks through actions that lack something they need and expects a message that says what is
// missing.
void TestMainWindow::missingChoicesAreSaid()
{
    Fixture f(3);
    // Set Category / Set Style with nothing marked: said before any question.
    for (const char* entry : {"mnusetcat", "mnusetstyle"}) {
        f.prompter.shown.clear();
        f.window->action(QLatin1String(entry))->trigger();
        // Exactly one entry, and it is a notice: no question came before it.
        QCOMPARE(f.prompter.shown.size(), size_t(1));
        QCOMPARE(f.prompter.shown[0].kind, QStringLiteral("inform"));
        QCOMPARE(f.prompter.shown[0].text, browser::text::kNothingMarked);
    }
    // Goto with text that is no number.
    f.prompter.shown.clear();
    QSignalSpy opened(f.window.get(), &MainWindow::openRecipe);
    f.find<QLineEdit>("txtRecipeNo")->setText(QStringLiteral("pie"));
    QTest::mouseClick(f.find<QToolButton>("cmdGO"), Qt::LeftButton);
    QCOMPARE(f.prompter.texts(),
             QStringList{"\"pie\" is not a recipe number. Type the number of the recipe to open."});
    // Text that is not a number must end at the message and open nothing.
    QCOMPARE(opened.count(), 0);
    // An empty box lists by the filters, as before.
    f.prompter.shown.clear();
    f.find<QLineEdit>("txtRecipeNo")->clear();
    QTest::mouseClick(f.find<QToolButton>("cmdGO"), Qt::LeftButton);
    QVERIFY(f.prompter.shown.empty());
    // With the number box empty, GO works as an ordinary listing by the current filters.
    QCOMPARE(f.listed(), (QList<qint64>{1, 2, 3}));
    // Display Help without the help file says where it should be.
    f.window->action(QStringLiteral("mnuHelpContents"))->trigger();
    QVERIFY(f.prompter.texts().last().startsWith(QStringLiteral("The help file ")));
    QVERIFY(f.prompter.texts().last().contains(QStringLiteral("companion.html")));
}

void TestMainWindow::destructiveQuestionsDefaultToNo_data()
{
    // An entry that removes recipes from the current database has No as its default button;
    // copying and setting a category leave them there and do not.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("noByDefault");
    QTest::newRow("delete marked") << "mnudeleteselected" << true;
    QTest::newRow("delete this recipe") << "popdelete" << true;
    QTest::newRow("move marked") << "mnumoveselected" << true;
    QTest::newRow("move to MyRecipes") << "mnumoveMY" << true;
    QTest::newRow("copy marked") << "mnucopyselected" << false;
    QTest::newRow("set category") << "mnusetcat" << false;
}

void TestMainWindow::destructiveQuestionsDefaultToNo()
{
    QFETCH(QString, entry);
    QFETCH(bool, noByDefault);
    // A Pocket PC installation, because the entry for moving to MyRecipes is hidden in a
    // standalone one.
    Fixture f(3, core::HandheldKind::PocketPC);
    // One marked recipe is needed to get as far as the question. With none marked the user is told
    // so instead.
    f.db().execute(QStringLiteral("UPDATE CRecipe SET DL = '+' WHERE RecipeID = 2"));
    f.window->resize(700, 500);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.prompter.shown.clear();
    // Entries of the pop-up menu act on the row that was right-clicked, so they are triggered from
    // inside the open menu.
    if (entry.startsWith(QLatin1String("pop"))) {
        whenPopupOpens([&](QMenu*) { f.window->action(entry)->trigger(); });
        QTest::mousePress(f.grid()->viewport(), Qt::RightButton, {},
                          f.grid()->visualRect(f.model()->index(1, 2)).center());
    } else {
        f.window->action(entry)->trigger();
    }
    QVERIFY(!f.prompter.shown.empty());
    QCOMPARE(f.prompter.shown[0].kind, QStringLiteral("confirm"));
    QCOMPARE(f.prompter.shown[0].noByDefault, noByDefault);
    // Unanswered (No): nothing changed.
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM CRecipe")).toInt(), 3);
}

// Covers the keyboard: Return and Delete in the grid, the menu shortcuts, and Ctrl+F for the find
// box.
void TestMainWindow::keysOpenAndDeleteAndShortcutsShow()
{
    Fixture f(3);
    f.window->resize(700, 500);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QSignalSpy opened(f.window.get(), &MainWindow::openRecipe);
    f.grid()->setFocus();
    // Row 1 holds recipe 2, since titles and numbers run in the same order.
    f.grid()->setCurrentIndex(f.model()->index(1, 1));
    QTest::keyClick(f.grid(), Qt::Key_Return);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.first().first().toLongLong(), qint64(2));

    // Delete in the list asks about the marked recipes.
    f.db().execute(QStringLiteral("UPDATE CRecipe SET DL = '+' WHERE RecipeID = 3"));
    f.prompter.shown.clear();
    f.prompter.confirms = {true};
    QTest::keyClick(f.grid(), Qt::Key_Delete);
    QCOMPARE(f.prompter.shown[0].title, QStringLiteral("Delete all Selected Recipes"));
    // The unmarked recipes remain, and the listing has been rebuilt without the deleted one.
    QCOMPARE(f.listed(), (QList<qint64>{1, 2}));

    const QList<QPair<QString, QString>> shortcuts = {{"mnunew", "Ctrl+N"},
                                                      {"mnuopen", "Ctrl+O"},
                                                      {"mnuprintselected", "Ctrl+P"},
                                                      {"mnuFileExit", "Ctrl+Q"}};
    for (const auto& [name, keys] : shortcuts)
        QCOMPARE(f.window->action(name)->shortcut(), QKeySequence(keys));
    // Ctrl+F goes to the find box.
    QTest::keyClick(f.window.get(), Qt::Key_F, Qt::ControlModifier);
    // Needs the window to be shown, as a hidden window's child cannot hold the keyboard focus.
    QCOMPARE(QApplication::focusWidget(), f.find<QLineEdit>("txtWord"));
}

void TestMainWindow::placeIsRestoredAndWrittenBack()
{
    Fixture f;
    // A stored place is used as it is (twips, 15 to the pixel).
    f.settings().setValue(core::keys::MainLeft, QStringLiteral("1500"));
    f.settings().setValue(core::keys::MainTop, QStringLiteral("1500"));
    f.settings().setValue(core::keys::MainWidth, QStringLiteral("6000"));
    f.settings().setValue(core::keys::MainHeight, QStringLiteral("4500"));
    // The place is read when a window is built and loaded, so the stored values take effect only
    // with a new one.
    f.reload();
    // At 15 twips to the pixel, 1500 becomes 100, 6000 becomes 400 and 4500 becomes 300.
    QCOMPARE(f.window->geometry(), QRect(100, 100, 400, 300));
    // Moved and resized, it is written back at exit.
    f.window->show();
    f.window->setGeometry(QRect(50, 40, 640, 540));
    // Closing writes the place back in twips: 50 gives 750, 40 gives 600, 640 gives 9600 and 540
    // gives 8100.
    f.window->close();
    QCOMPARE(f.settings().value(core::keys::MainLeft), QStringLiteral("750"));
    QCOMPARE(f.settings().value(core::keys::MainTop), QStringLiteral("600"));
    QCOMPARE(f.settings().value(core::keys::MainWidth), QStringLiteral("9600"));
    QCOMPARE(f.settings().value(core::keys::MainHeight), QStringLiteral("8100"));
}

void TestMainWindow::operationsEndWithAStatusLine()
{
    Fixture f(4);
    // Taken once, as the status bar stays the same while its message is replaced after each
    // operation.
    QStatusBar* status = f.window->statusBar();
    f.db().execute(QStringLiteral("UPDATE CRecipe SET DL = '+' WHERE RecipeID IN (2, 3)"));
    f.prompter.confirms = {true};
    f.window->action(QStringLiteral("mnusetcat"))->trigger();
    QCOMPARE(status->currentMessage(),
             QStringLiteral("Now pick the category for the 2 marked recipes in the category list."));
    // The index is the position in the list. Desserts is third, so it is 2, not the number 5 from
    // its file.
    emit f.panel()->categoryList()->activated(2); // Desserts
    QCOMPARE(status->currentMessage(), QStringLiteral("Category of 2 recipes set to Desserts"));

    // Answers the question for how many recipes to pick.
    f.prompter.inputs = {QStringLiteral("3")};
    f.window->action(QStringLiteral("mnudownloadrnd"))->trigger();
    QCOMPARE(status->currentMessage(), QStringLiteral("3 random recipes selected"));

    f.prompter.confirms = {true};
    f.window->action(QStringLiteral("mnudeleteselected"))->trigger();
    // The count is 3, so the random pick must not add to the marks that recipes 2 and 3 had
    // before.
    QCOMPARE(status->currentMessage(), QStringLiteral("3 recipes deleted"));
}

void TestMainWindow::listsFilledInFileOrderAndResetShowsThePrompts()
{
    Fixture f(2);
    QComboBox* categories = f.panel()->categoryList();
    // One item per line of the category file. The prompt "Select Category" is the box's text and
    // not an item.
    QCOMPARE(categories->count(), 3);
    QCOMPARE(categories->itemText(0), QStringLiteral("Appetizers"));
    QCOMPARE(categories->itemText(2), QStringLiteral("Desserts"));
    QCOMPARE(categories->currentText(), QStringLiteral("Select Category"));
    QCOMPARE(f.panel()->styleList()->currentText(), QStringLiteral("Select Style"));

    categories->setCurrentIndex(1);
    f.find<QCheckBox>("chkImport")->setChecked(true);
    // Setting the index in code does not emit activated(), which Qt sends for a user's choice, so
    // the test emits it itself.
    emit categories->activated(1);
    QVERIFY(f.grid()->isHidden()); // nothing imported in Soups

    QTest::mouseClick(f.find<QPushButton>("cmdClearit"), Qt::LeftButton);
    // Reset brings back the prompts and unticks the filters, but the grid stays as it was until
    // the search button is pressed.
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
    // Stored under "22", the code for Soups, while recipe 1 has the fixture's default "21".
    Fixture::add(f.db(), 2, QStringLiteral("Soup"), QStringLiteral("22"));
    QComboBox* categories = f.panel()->categoryList();
    categories->setCurrentIndex(1);
    emit categories->activated(1);
    QCOMPARE(f.listed(), QList<qint64>{2});
    QCOMPARE(f.model()->columnCount(), 4);
    // A double click takes the list's text as it stands, typed or picked.
    categories->setEditText(QStringLiteral("appetizers"));
    // The text was set in lower case, so finding recipe 1 shows that the name matches "Appetizers"
    // regardless of case.
    QTest::mouseDClick(categories->lineEdit(), Qt::LeftButton);
    QCOMPARE(f.listed(), QList<qint64>{1});
}

// Space switches the mark of the current row and moves on, which lets a user mark a run of recipes
// with repeated presses.
void TestMainWindow::spaceMarksAndMovesDown()
{
    Fixture f(3);
    f.grid()->setFocus();
    QTest::keyClick(f.grid(), Qt::Key_Space);
    QCOMPARE(f.mark(1), QStringLiteral("+"));
    // The grid must show the new mark as well as the database, so both are checked.
    QCOMPARE(f.model()->index(0, 0).data().toString(), QStringLiteral("+"));
    QCOMPARE(f.grid()->currentIndex().row(), 1);
    QTest::keyClick(f.grid(), Qt::Key_A); // other keys do nothing
    QCOMPARE(f.mark(2), QStringLiteral(" "));
    // Goes back to the row just marked. A second space there takes the mark off again.
    QTest::keyClick(f.grid(), Qt::Key_Up);
    QTest::keyClick(f.grid(), Qt::Key_Space);
    QCOMPARE(f.mark(1), QStringLiteral(" "));
}

void TestMainWindow::spaceOnTheLastRowKeepsIt()
{
    // Rows are 20 pixels high, so 60 of them need 1200 pixels and cannot fit a window 500 high;
    // scrolling is certain.
    Fixture f(60);
    f.window->resize(700, 500);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QTableView* grid = f.grid();
    grid->setCurrentIndex(f.model()->index(59, 1));
    QTest::keyClick(grid, Qt::Key_Space);
    QCOMPARE(f.mark(60), QStringLiteral("+"));
    // There is no row below to move to. The mark is still set, and the current row and its
    // selection stay.
    QCOMPARE(grid->currentIndex().row(), 59);
    QVERIFY(grid->selectionModel()->isRowSelected(59, {}));

    // From a row at the bottom of the screen the next row scrolls to the top.
    grid->scrollToTop();
    // The row at the lowest pixel of the viewport, which may be only partly visible.
    const int lastVisible = grid->rowAt(grid->viewport()->height() - 1);
    grid->setCurrentIndex(f.model()->index(lastVisible, 1));
    QTest::keyClick(grid, Qt::Key_Space);
    QCOMPARE(grid->currentIndex().row(), lastVisible + 1);
    // The new current row is the first one on screen, so the next page of recipes lies open below
    // it.
    QCOMPARE(grid->rowAt(0), lastVisible + 1);
}

// Finding the clicked row has to allow for the scroll position, and has to work for any point of
// the row's height.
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
    // The third line on screen. Its index in the listing is larger than its position, so mixing up
    // the two would show.
    const int row = top + 2;
    const QRect cell = grid->visualRect(f.model()->index(row, 2));

    // Before anything shows recipes, the pop-up cannot view one.
    bool viewEnabled = true;
    // The flag starts as true, so the check below fails as well if the menu never opened.
    whenPopupOpens([&](QMenu*) { viewEnabled = f.window->action("popview")->isEnabled(); });
    QTest::mousePress(grid->viewport(), Qt::RightButton, {},
                      QPoint(cell.center().x(), cell.bottom() - 2));
    QVERIFY(!viewEnabled);

    QSignalSpy opened(f.window.get(), &MainWindow::openRecipe);
    // With the spy now connected to openRecipe, the entry that was disabled before can be used.
    whenPopupOpens([&](QMenu*) { f.window->action("popview")->trigger(); });
    QTest::mousePress(grid->viewport(), Qt::RightButton, {},
                      QPoint(cell.center().x(), cell.bottom() - 2));
    QCOMPARE(opened.count(), 1);
    // Row numbers start at 0 and recipe numbers at 1, so row r holds recipe r + 1.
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
    // The listing was rebuilt after the deletion: 80 less the one recipe.
    QCOMPARE(f.model()->rowCount(), 79);
}

// "Select all" has to follow the search results on show and must not fall back to the browse
// filters, which would mark every recipe.
void TestMainWindow::selectAllAfterASearchMarksExactlyTheListedRecipes()
{
    Fixture f(30);
    f.db().execute(
        QStringLiteral("UPDATE CRecipe SET Title = 'Lemon ' || Title WHERE RecipeID % 3 = 0"));
    f.panel()->setWordText(QStringLiteral("lemon"));
    QTest::mouseClick(f.find<QToolButton>("cmdFind"), Qt::LeftButton);
    // The renamed ones are 3, 6 and so on up to 30, which makes ten.
    QCOMPARE(f.model()->rowCount(), 10);
    f.window->action(QStringLiteral("mnuselectall"))->trigger();
    // Looks at all 30 recipes, so a mark on one that was not listed is caught too.
    for (int id = 1; id <= 30; ++id)
        QCOMPARE(f.mark(id), id % 3 == 0 ? QStringLiteral("+") : QStringLiteral(" "));
    QCOMPARE(f.model()->rowCount(), 30); // rebuilt by the browse filters

    f.window->action(QStringLiteral("mnuselectdall"))->trigger();
    // Counts over the whole table, because marks outside the current listing must be gone as well.
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM CRecipe WHERE DL = '+'")).toInt(),
             0);
}

void TestMainWindow::gotoOpensByNumberOrTellsNotFound()
{
    Fixture f(20);
    auto* number = f.find<QLineEdit>("txtRecipeNo");
    auto* go = f.find<QToolButton>("cmdGO");

    // A number with decimals is taken as a whole one: "12.4" opens recipe 12.
    number->setText(QStringLiteral("12.4"));
    QTest::mouseClick(go, Qt::LeftButton);
    f.window->ShowRecipes();
    QVERIFY(!f.grid()->isHidden()); // nothing shows recipes yet: the listing stays usable

    QSignalSpy opened(f.window.get(), &MainWindow::openRecipe);
    // The same click as before, but the spy now receives openRecipe, so the recipe counts as
    // opened.
    QTest::mouseClick(go, Qt::LeftButton);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.first().first().toLongLong(), qint64(12));
    f.window->ShowRecipes();
    QVERIFY(f.grid()->isHidden()); // a recipe opened by number is on show
    // Tells the window that the recipe is no longer shown. This empties the number box and lets
    // the next listing fill the grid again.
    f.window->recipeClosed();
    QCOMPARE(number->text(), QString());
    f.window->ShowRecipes();
    QVERIFY(!f.grid()->isHidden());

    number->setText(QStringLiteral("999"));
    QTest::mouseClick(go, Qt::LeftButton);
    QCOMPARE(f.prompter.texts().last(), QStringLiteral("Recipe not Found"));
    QCOMPARE(number->text(), QString());
    // Still the one request from before: a number that is not in the database opens nothing, and
    // its text is removed from the box.
    QCOMPARE(opened.count(), 1);
}

void TestMainWindow::doubleClickOpensTheListedRecipe()
{
    Fixture f(5);
    f.window->resize(700, 500);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QSignalSpy opened(f.window.get(), &MainWindow::openRecipe);
    // The fourth row, index 3, holds recipe 4. The window has to be exposed first for the cell to
    // have its real place.
    const QRect cell = f.grid()->visualRect(f.model()->index(3, 2));
    QTest::mouseDClick(f.grid()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.first().first().toLongLong(), qint64(4));
}

// The listing opens another recipe in the detail form only after the question
// about the edits the form holds; Cancel keeps the edited recipe in the form.
void TestMainWindow::doubleClickOverUnsavedEditsAsksFirst()
{
    Fixture f(5);
    f.addForms();
    f.window->resize(700, 500);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // Works out the cell's place at the time of each click, as the listing may have been rebuilt
    // since the last one.
    const auto doubleClick = [&f](int row) {
        const QRect cell = f.grid()->visualRect(f.model()->index(row, 2));
        QTest::mouseDClick(f.grid()->viewport(), Qt::LeftButton, {}, cell.center());
    };
    doubleClick(1);
    QCOMPARE(f.detail->recipe()->recipeId, qint64(2));
    auto* prepTime = f.detail->findChild<QLineEdit*>(QStringLiteral("txtPrepTime"));
    // Changing the field's text is enough for the form to count as edited.
    prepTime->setText(QStringLiteral("2 hours"));

    f.prompter.replies = {core::Reply::Cancel};
    doubleClick(3);
    // The listing was not empty and the first opening asked nothing, so the question about the
    // edits is the only record.
    QCOMPARE(f.prompter.shown.size(), size_t(1));
    QCOMPARE(f.prompter.shown.front().text, QStringLiteral("Save changes to Recipe 0002?"));
    QCOMPARE(f.detail->recipe()->recipeId, qint64(2));
    QCOMPARE(prepTime->text(), QStringLiteral("2 hours"));

    // Yes saves recipe 2 and only then opens recipe 4. The query below reads recipe 2 to show that
    // the edit was stored.
    f.prompter.replies = {core::Reply::Yes};
    doubleClick(3);
    QCOMPARE(f.detail->recipe()->recipeId, qint64(4));
    QVERIFY(f.detail->isVisible());
    QCOMPARE(
        f.db().scalar(QStringLiteral("SELECT PrepTime FROM CRecipe WHERE RecipeID = 2")).toString(),
        QStringLiteral("2 hours"));
}

// Go to another number over unsaved edits asks first; Cancel leaves the browser
// on the recipe the form still shows, whether that one came by number or from
// the listing.
void TestMainWindow::gotoCancelledOverUnsavedEditsKeepsTheShownRecipe()
{
    Fixture f(5);
    f.addForms();
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    auto* number = f.find<QLineEdit>("txtRecipeNo");
    auto* go = f.find<QToolButton>("cmdGO");
    // Types the number and presses GO, as a user would, so the box's own text takes part in the
    // test.
    const auto gotoNumber = [&](const char* text) {
        number->setText(QString::fromLatin1(text));
        QTest::mouseClick(go, Qt::LeftButton);
    };
    // The field belongs to the form and is filled again for each recipe, so one pointer serves the
    // whole test.
    auto* prepTime = f.detail->findChild<QLineEdit*>(QStringLiteral("txtPrepTime"));

    // Recipe 2 opened by number, then edited.
    gotoNumber("2");
    QCOMPARE(f.detail->recipe()->recipeId, qint64(2));
    prepTime->setText(QStringLiteral("2 hours"));
    f.prompter.replies = {core::Reply::Cancel};
    gotoNumber("4");
    QCOMPARE(f.prompter.texts(), QStringList{"Save changes to Recipe 0002?"});
    QCOMPARE(f.detail->recipe()->recipeId, qint64(2));
    // The attempt to go to 4 is taken back completely: the browser's number and the text in the
    // box are both 2 again.
    QCOMPARE(f.window->recipeBrowser().gotoNumber(), 2);
    QCOMPARE(number->text(), QStringLiteral("2"));
    // In this state row 0 stands for the recipe opened by number, which is 2, and not for the
    // first one of the listing.
    QCOMPARE(f.window->recipeBrowser().listedRecipeNumber(0), std::optional<qint64>(2));

    // Recipe 3 opened from the listing, then edited.
    f.prompter.replies = {core::Reply::No};
    // No drops the edits. Closing the recipe also sets the browser's number back to 0, which means
    // none.
    f.detail->closeRecipe();
    QCOMPARE(f.window->recipeBrowser().gotoNumber(), 0);
    QVERIFY(f.detail->openFromListing(3));
    prepTime->setText(QStringLiteral("3 hours"));
    f.prompter.shown.clear();
    f.prompter.replies = {core::Reply::Cancel};
    gotoNumber("5");
    QCOMPARE(f.prompter.texts(), QStringList{"Save changes to Recipe 0003?"});
    QCOMPARE(f.detail->recipe()->recipeId, qint64(3));
    // Recipe 3 came from the listing, so after Cancel there is no number to go back to: 0, and an
    // empty box.
    QCOMPARE(f.window->recipeBrowser().gotoNumber(), 0);
    QCOMPARE(number->text(), QString());
    f.window->ShowRecipes();
    // A leftover number would keep the grid empty, so the full listing proves that none was kept.
    QCOMPARE(f.listed(), (QList<qint64>{1, 2, 3, 4, 5}));
}

void TestMainWindow::exitOverUnsavedEditsAsksFirst_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("reply");
    // Three commands with two replies each make six rows. The reply travels as an int and is cast
    // back in the test.
    for (const char* command : {"mnuFileExit", "mnuopen", "mnuMetric"}) {
        QTest::addRow("%s, Save", command) << QString::fromLatin1(command) << int(core::Reply::Yes);
        QTest::addRow("%s, Cancel", command)
            << QString::fromLatin1(command) << int(core::Reply::Cancel);
    }
}

// Ending the program, opening another database or converting this one with
// unsaved edits in the detail form asks the question Close asks; Cancel keeps
// everything as it was, edits included, Save stores them first.
void TestMainWindow::exitOverUnsavedEditsAsksFirst()
{
    QFETCH(QString, command);
    QFETCH(int, reply);
    Fixture f(3);
    f.addForms();
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QSignalSpy closed(f.window.get(), &MainWindow::closed);
    QVERIFY(f.detail->ShowRecipeDetail(2, true));
    auto* prepTime = f.detail->findChild<QLineEdit*>(QStringLiteral("txtPrepTime"));
    prepTime->setText(QStringLiteral("1 h"));
    const QString title = f.window->windowTitle();
    // Kept now, because after "mnuopen" the fixture's connection belongs to another file.
    const QString original = f.db().path();

    f.prompter.replies = {core::Reply(reply)};
    // Used by the "mnuopen" rows alone; the other commands ask for no file.
    f.prompter.files = {f.otherDatabase(QStringLiteral("Party.mdb"))};
    f.window->action(command)->trigger();
    // The question about the edits comes first, before a file is chosen or a conversion is
    // confirmed.
    QCOMPARE(f.prompter.shown.front().text, QStringLiteral("Save changes to Recipe 0002?"));
    // A separate connection to the original file sees what was really saved, whichever database is
    // current by now.
    const QString stored = store::Connection::open(original, kPassword)
                               .scalar(QStringLiteral("SELECT PrepTime FROM CRecipe WHERE "
                                                      "RecipeID = 2"))
                               .toString();
    if (core::Reply(reply) == core::Reply::Cancel) {
        QCOMPARE(f.prompter.shown.size(), size_t(1));
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.window->windowTitle(), title);
        QVERIFY(f.detail->isVisible());
        QCOMPARE(prepTime->text(), QStringLiteral("1 h"));
        // The column was never filled, so its text reads as empty: the edit has not reached the
        // database.
        QCOMPARE(stored, QString());
        QCOMPARE(closed.count(), 0);
    } else {
        QCOMPARE(stored, QStringLiteral("1 h"));
        QVERIFY(!f.detail->isVisible());
        // Only Exit closes the main window. The other two commands go on with the program running.
        QCOMPARE(closed.count(), command == QLatin1String("mnuFileExit") ? 1 : 0);
        if (command == QLatin1String("mnuopen")) // and the chosen database is opened
            QCOMPARE(f.window->windowTitle(),
                     QStringLiteral("Saporia Zestra Companion (Party.mdb)"));
    }
}

// Setting a category takes two steps: the menu command only arms it, and the next pick in the list
// does the work instead of listing that category.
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
    // The listing now shows Desserts, which holds just the two recipes that were marked.
    QCOMPARE(f.listed(), (QList<qint64>{2, 3}));
    QVERIFY(f.window->progressBar()->isHidden());
}

void TestMainWindow::progressBarShowsDuringABatch()
{
    // Records the bar's maximum when it shows and its value when it hides.
    struct Watch : QObject
    {
        // Set before the filter is installed, since the first event seen already reads it.
        browser::Tintbar* bar = nullptr;
        int shows = 0;
        int maximumShown = 0;
        int valueHidden = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Show) {
                ++shows;
                // Read at the moment of showing, so the maximum has to be set before the bar
                // becomes visible.
                maximumShown = bar->max();
            } else if (event->type() == QEvent::Hide) {
                // The last value before the bar disappears. It equals the maximum only if each
                // recipe of the batch was counted.
                valueHidden = bar->value();
            }
            // Passes the event on. Returning true would keep it from the bar.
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
    // The bar comes up once for the whole batch, not once per recipe.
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
    // Opens the target anew on each call, so it counts what the copy has stored and keeps no
    // connection open meanwhile.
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
    // Copying leaves the source as it was. The three marks stay too, and the next copy relies on
    // them.
    QCOMPARE(f.model()->rowCount(), 5);
    QCOMPARE(f.window->statusBar()->currentMessage(), QStringLiteral("3 recipes copied to Party.mdb"));
    f.prompter.confirms = {true};
    f.prompter.files = {target};
    f.window->action(QStringLiteral("mnucopyselected"))->trigger();
    // Nothing was added the second time. The status line accounts for the three that were left
    // out.
    QCOMPARE(count(), 3);
    QCOMPARE(f.window->statusBar()->currentMessage(),
             QStringLiteral("0 recipes copied to Party.mdb, 3 skipped as duplicates"));

    // The same recipes again are duplicates until the switch is on.
    QAction* ignore = f.window->action(QStringLiteral("mnuIgnore"));
    // Each trigger turns the switch over: on, off, on. An odd number leaves it on, and the entry's
    // text then offers to turn it off.
    for (int click = 0; click < 3; ++click)
        ignore->trigger();
    QCOMPARE(ignore->text(), QStringLiteral("Do not Ignore Duplicates on Copy/Move"));
    f.prompter.confirms = {true};
    f.prompter.files = {target};
    f.window->action(QStringLiteral("mnumoveselected"))->trigger();
    // With the switch on, the same three recipes are stored a second time: 3 + 3 = 6. Being a
    // move, it also takes them out of the source, 5 - 3 = 2.
    QCOMPARE(count(), 6);
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM CRecipe")).toInt(), 2);
    QCOMPARE(f.model()->rowCount(), 2); // the listing was rebuilt after the move
    QCOMPARE(f.window->statusBar()->currentMessage(), QStringLiteral("3 recipes moved to Party.mdb"));

    // Answering No changes nothing.
    f.db().execute(QStringLiteral("UPDATE CRecipe SET DL = '+'"));
    f.prompter.confirms = {false};
    f.window->action(QStringLiteral("mnumoveselected"))->trigger();
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM CRecipe")).toInt(), 2);
    // Puts the switch back and checks that the first text returns.
    ignore->trigger();
    QCOMPARE(ignore->text(), QStringLiteral("&Ignore Duplicates on Copy/Move"));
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
// Makes the enumeration known to Qt's type system, which the test table needs for a column of this
// type.
Q_DECLARE_METATYPE(Handler)

void TestMainWindow::failureInsideAHandlerIsReportedOnce_data()
{
    QTest::addColumn<Handler>("handler");
    QTest::addColumn<int>("recipes");
    QTest::addColumn<QString>("label");
    QTest::addColumn<long>("number");

    // The number carried by failures that the prompter is told to raise, so reports of those can
    // be checked in full.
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
    // No recipes here, because the failure is hung on the beep, and an empty listing is what
    // beeps. The row where the detail form deletes has one recipe for the same reason.
    QTest::newRow("category pick") << Handler::CategoryPick << 0 << "lstCategory" << scripted;
}

// Makes one handler fail, then checks that the failure gives one report with the right label, ends
// the program once, and stops later commands.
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
        // The main window is hidden while the new-recipe form is open. Closing the form is what
        // brings the listing up again.
        QVERIFY(!f.window->isVisible());
        f.prompter.failAt = QStringLiteral("beep"); // the empty listing beeps
        // Command1 closes the form, the listing is rebuilt, and with no recipes it beeps, which is
        // where the failure was set.
        QTest::mouseClick(f.newRecipe->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        break;
    case Handler::DetailFormDeletes:
        // The recipe is opened while everything still works. The failure is set only afterwards,
        // so it strikes in the listing that follows the deletion.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rowCentre(0));
        QVERIFY(f.detail->isVisible());
        f.prompter.confirms = {true};
        f.prompter.failAt = QStringLiteral("beep"); // the listing is empty afterwards
        QTest::mouseClick(f.detail->findChild<QPushButton*>("Delete"), Qt::LeftButton);
        // The deletion was finished before the failure, so the recipe is gone in spite of the
        // error report.
        QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM CRecipe")).toInt(), 0);
        break;
    case Handler::GridSpace:
        // The engine refuses the mark's write (a read-only file would be told, not reported).
        f.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON main.CRecipe "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Space);
        // Removed before the checks at the end, which update the same table directly and would be
        // refused as well.
        f.db().execute(QStringLiteral("DROP TRIGGER temp.refuse"));
        // ABORT undoes the statement, so the recipe is still unmarked.
        QCOMPARE(f.mark(1), QStringLiteral(" "));
        break;
    case Handler::MenuCommand:
        // Fails at the question itself, before anything has been deleted.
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
    // Where the engine chooses the number, the comparison ends after "Error "; for a scripted
    // failure the number and its colon must match too.
    if (number >= 0)
        expected += QString::number(number) + QLatin1Char(':');
    QVERIFY2(reports[0].startsWith(expected), qPrintable(reports[0]));
    // One call with exit code 1. A handler wrapped in another must not end the program a second
    // time.
    QCOMPARE(f.programEnds, QList<int>{1});
    QVERIFY(!f.detail->isVisible()); // no handler went on to show a recipe

    // Nothing runs after the report: another command neither works nor reports.
    const size_t shown = f.prompter.shown.size();
    f.db().execute(QStringLiteral("UPDATE CRecipe SET DL = '+'"));
    f.window->action(QStringLiteral("mnuselectdall"))->trigger();
    // Every recipe still has the mark set just above, so the command did nothing. Where no recipes
    // are left, both counts are 0.
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM CRecipe WHERE DL = '+'")).toInt(),
             f.db().scalar(QStringLiteral("SELECT count(*) FROM CRecipe")).toInt());
    QCOMPARE(f.prompter.shown.size(), shown);
    QCOMPARE(f.programEnds, QList<int>{1});
}

// A recipe number is valid only in its own database, so a form left open across the switch could
// write to the wrong recipe.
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
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Saporia Zestra Companion (Party.mdb)"));
    // The form is hidden and also lets go of its recipe, and the number box is emptied: nothing
    // still refers to the old database.
    QVERIFY(!f.detail->isVisible());
    QVERIFY(!f.detail->recipe());
    QCOMPARE(number->text(), QString());
    QCOMPARE(f.listed(), QList<qint64>{77}); // the new database is listed at once

    // The form no longer writes what it shows; it says why.
    f.prompter.shown.clear();
    QVERIFY(!f.detail->Update_Click());
    QCOMPARE(f.prompter.texts(), QStringList{editor::messages::RecipeNotOpen});
    // The new database still has its one recipe, so the refused update added nothing.
    QCOMPARE(store::Connection::open(party, kPassword)
                 .scalar(QStringLiteral("SELECT count(*) FROM CRecipe"))
                 .toInt(),
             1);

    // A refused file leaves the database, and a recipe open in the form, as they were.
    number->setText(QStringLiteral("77"));
    QTest::mouseClick(go, Qt::LeftButton);
    QVERIFY(f.detail->isVisible());
    // A complete recipe database with the right password. It is refused for its name, which
    // belongs to one of the program's own files.
    f.prompter.files = {f.otherDatabase(QStringLiteral("SHINGRED.MDB"))};
    f.window->action(QStringLiteral("mnuopen"))->trigger();
    QVERIFY(f.detail->isVisible());
    QVERIFY(f.detail->recipe());
    QVERIFY(f.programEnds.isEmpty());
}

void TestMainWindow::conversionShowsItsStatus()
{
    // A Palm installation, since the conversion menu is hidden in a standalone one.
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
            // Notes the text at the moment of showing, so the text must be set and the bar running
            // before the status box appears.
            if (event->type() == QEvent::Show)
                shown << status->text() + (bar->isVisible() ? " (bar running)" : "");
            return false;
        }
    } watch;
    watch.status = status;
    // Both pointers are set before the filter goes in, because its first event uses them.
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
    // Still the single entry from the first conversion: declining showed no status at all.
    QCOMPARE(watch.shown.size(), 1);
}

// A later change of the program state (as the Options dialog makes) reaches the
// listing and both forms at once: none of them keeps a copy.
void TestMainWindow::savedRecipeIsToldInTheStatusBar()
{
    Fixture f(0);
    f.addForms();
    QVERIFY(f.newRecipe->start());
    f.newRecipe->controls().txtTitle->setText(QStringLiteral("Shortbread"));
    QTest::mouseClick(f.newRecipe->findChild<QPushButton*>(QStringLiteral("Save")), Qt::LeftButton);
    const QString told = f.window->statusBar()->currentMessage();
    // The number between the two words is given when the recipe is saved, so only the beginning
    // and the end are compared.
    QVERIFY2(told.startsWith(QStringLiteral("Recipe ")) && told.endsWith(QStringLiteral(" saved")),
             qPrintable(told));
}

namespace {

// Recipe 5, "Soup", with its oven at 350 °F.
void insertSoup(store::Connection& db)
{
    // The oven value is stored in Fahrenheit; the category is the code for Soups. Tests of units
    // and of category listings share this recipe.
    insertRecipe(db, {{QStringLiteral("RecipeID"), 5},
                          {QStringLiteral("Title"), QStringLiteral("Soup")},
                          {QStringLiteral("Category"), QStringLiteral("22")},
                          {QStringLiteral("Style"), QStringLiteral("50")},
                          {QStringLiteral("Oven"), 350},
                          {QStringLiteral("Servings"), 4},
                          {QStringLiteral("Ingredients"), QStringLiteral("20~c water~")},
                          {QStringLiteral("Ignore"), QStringLiteral("0")},
                          {QStringLiteral("DL"), QStringLiteral(" ")}});
}

} // namespace

void TestMainWindow::everyWindowReadsTheOneProgramState()
{
    Fixture f(0, core::HandheldKind::Standalone);
    insertSoup(f.db());
    f.addForms();
    QVERIFY(f.detail->ShowRecipeDetail(5, false));
    QCOMPARE(f.detail->controls().ovenFrame->title(), QStringLiteral("Oven \u00B0F"));
    QCOMPARE(f.detail->controls().txtOven->text(), QStringLiteral("350"));

    // Changed directly in the shared state, with no message to any window. The form has to pick it
    // up the next time it shows a recipe.
    f.state().display.units = 2; // metric
    QVERIFY(f.detail->ShowRecipeDetail(5, false));
    QCOMPARE(f.detail->controls().ovenFrame->title(), QStringLiteral("Oven \u00B0C"));
    // 350 °F is 176.7 °C by calculation; the form shows a rounded oven setting, 175.
    QCOMPARE(f.detail->controls().txtOven->text(), QStringLiteral("175"));
    QVERIFY(f.newRecipe->start());
    QCOMPARE(f.newRecipe->controls().ovenFrame->title(), QStringLiteral("Oven \u00B0C"));
    QVERIFY(f.newRecipe->close());

    // The listing follows the handheld kind: outside a Pocket PC installation a
    // category lists exactly its code, with one the whole leading-digits run.
    insertRecipe(f.db(), {{QStringLiteral("RecipeID"), 6},
                          {QStringLiteral("Title"), QStringLiteral("Stew")},
                          {QStringLiteral("Category"), QStringLiteral("22SO6")},
                          {QStringLiteral("Style"), QStringLiteral("50")},
                          {QStringLiteral("Ignore"), QStringLiteral("0")},
                          {QStringLiteral("DL"), QStringLiteral(" ")}});
    auto* category = f.panel()->findChild<QComboBox*>(QStringLiteral("lstCategory"));
    QVERIFY(category);
    // Picks Soups by its text and sends the signal a user's choice would send, then returns what
    // is listed.
    const auto listSoups = [&] {
        category->setCurrentIndex(category->findText(QStringLiteral("Soups")));
        emit category->activated(category->currentIndex());
        return f.listed();
    };
    // Outside a Pocket PC installation the code has to be exactly "22", so the recipe stored as
    // "22SO6" is left out.
    QCOMPARE(listSoups(), QList<qint64>{5});
    f.state().handheldKind = core::HandheldKind::PocketPC;
    // With a Pocket PC the leading digits count: "22SO6" begins with the run "22" and is listed
    // beside recipe 5. The window was not reloaded in between.
    QCOMPARE(listSoups(), (QList<qint64>{5, 6}));
}

void TestMainWindow::importedRecipesAreListedAfterTheImport()
{
    Fixture f(2);
    f.window->show();
    // A category chosen before the import does not hide the imported recipes.
    emit f.panel()->categoryList()->activated(1);
    const QString file = f.otherFile(QStringLiteral("two.mmf"));
    {
        // The block closes the file before the import reads it.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Both recipes go into one file, each with its own header and end line, so the import has
        // to find where one stops and the next begins.
        for (const char* title : {"Lentil Soup", "Onion Tart"})
            out.write(QByteArray("MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title: ") +
                      title +
                      "\r\n Categories: Soups\r\n      Yield: 4 servings\r\n\r\n"
                      "      1 c  lentils\r\n\r\n  Cook.\r\n\r\nMMMMM\r\n\r\n");
    }
    f.prompter.files = {file};
    f.window->action(QStringLiteral("mnuImportMM"))->trigger();
    auto* importing = f.window->findChild<QDialog*>(QStringLiteral("Importing"));
    QVERIFY(importing);
    // The menu command has returned with the dialog still open, so this window does not run
    // modally and the test can press its button directly.
    QVERIFY(importing->isVisible());
    QTest::mouseClick(importing->findChild<QPushButton*>(QStringLiteral("Command1")),
                      Qt::LeftButton);
    QVERIFY(f.window->isVisible());
    QVERIFY(f.find<QCheckBox>("chkImport")->isChecked());
    // Two rows, not four: the ticked "Imported" filter leaves out the two recipes the fixture
    // made.
    QCOMPARE(f.model()->rowCount(), 2);
    QCOMPARE(f.model()->index(0, 2).data().toString(), QStringLiteral("Lentil Soup"));
    QVERIFY(f.prompter.texts().last().startsWith(QStringLiteral("2 Recipes imported.")));
    QVERIFY(f.prompter.texts().last().contains(QStringLiteral("\"Imported\" is ticked")));
    QCOMPARE(f.window->statusBar()->currentMessage(), QStringLiteral("2 recipes imported"));
}

namespace {

// Triggers a menu entry whose dialog runs modally and hands the dialog, once
// it shows, to `look`, then closes it.
void withModalDialog(QAction* entry, const std::function<void(QWidget*)>& look)
{
    bool seen = false;
    // Set before the entry is triggered, because trigger() returns only when the modal dialog is
    // closed; the timer fires in the dialog's event loop. Capturing by reference works for the
    // same reason, as this function is still waiting.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        seen = dialog != nullptr;
        if (!dialog)
            return;
        look(dialog);
        // Without this the dialog's loop would never end and trigger() would not return.
        dialog->close();
    });
    entry->trigger();
    // Catches an entry that opens no dialog; otherwise the checks in `look` would simply not have
    // run.
    QVERIFY(seen);
}

void writeMealMaster(const QString& path, const char* title)
{
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // One complete recipe: the header line by which the format is recognised, title, category,
    // yield, one ingredient, directions and the closing line. Line ends are CR LF.
    out.write(QByteArray("MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title: ") + title +
              "\r\n Categories: Soups\r\n      Yield: 4 servings\r\n\r\n"
              "      1 c  lentils\r\n\r\n  Cook.\r\n\r\nMMMMM\r\n\r\n");
}

} // namespace

void TestMainWindow::toolDialogsOpenModalOverTheWindow()
{
    Fixture f(3, core::HandheldKind::PocketPC);
    f.window->show();
    const std::pair<const char*, const char*> entries[] = {{"mnuToolsOptions", "frmOptions"},
                                                           {"mnuHelpAbout", "frmAbout"},
                                                           {"mnuConversion", "frmConversion"},
                                                           {"mnuUpdate", "frmUpdate"}};
    for (const auto& [entry, dialogName] : entries) {
        QAction* action = f.window->action(QString::fromLatin1(entry));
        QVERIFY2(action && action->isEnabled(), entry);
        // The name is copied into a capture of its own, as a structured binding cannot be captured
        // directly in every C++ version that has them.
        withModalDialog(action, [&, dialogName = dialogName](QWidget* dialog) {
            QCOMPARE(dialog->objectName(), QString::fromLatin1(dialogName));
            // The parent is what keeps a dialog in front of the main window and ties its lifetime
            // to it.
            QCOMPARE(dialog->parentWidget(), f.window.get());
            if (dialog->objectName() == u"frmAbout")
                QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("lblRecipes"))->text(),
                         QStringLiteral("There are 3 recipes in the database."));
        });
    }
}

void TestMainWindow::optionsApplyReachesTheListingAndTheForms()
{
    Fixture f(0, core::HandheldKind::Standalone);
    insertSoup(f.db());
    f.addForms();
    f.window->show();
    // Applies the change through the real Options dialog, whereas the test of the shared state
    // sets the value directly.
    withModalDialog(f.window->action(QStringLiteral("mnuToolsOptions")), [](QWidget* dialog) {
        dialog->findChild<QRadioButton*>(QStringLiteral("optMetric"))->setChecked(true);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdApply")),
                          Qt::LeftButton);
    });
    QCOMPARE(f.state().display.units, 2);
    // Apply has two effects, and both are needed: the running state for this session and the
    // stored setting for the next start.
    QCOMPARE(f.settings().value(core::keys::Units), QStringLiteral("2"));
    QVERIFY(f.detail->ShowRecipeDetail(5, false));
    QCOMPARE(f.detail->controls().ovenFrame->title(), QStringLiteral("Oven \u00B0C"));
    QVERIFY(f.newRecipe->start());
    QCOMPARE(f.newRecipe->controls().ovenFrame->title(), QStringLiteral("Oven \u00B0C"));
    QVERIFY(f.newRecipe->close());
}

void TestMainWindow::oddStoredRecipesListShowAndSave_data()
{
    // Each row is one statement that is run on all three recipes, so the whole listing consists of
    // odd rows.
    QTest::addColumn<QString>("sql");
    // SQLite's printf('%.5000c', ...) repeats the character 5000 times. The number added to the
    // title keeps the three recipes apart.
    QTest::newRow("5000-character texts")
        << "UPDATE CRecipe SET Title = printf('%.5000c', 'T') || RecipeID, Category = "
           "printf('%.5000c', '2'), PrepTime = printf('%.5000c', '9'), Ingredients = "
           "printf('%.5000c', 'x'), Directions = '!!' || printf('%.5000c', 'd')";
    // The category and Ignore stay: the listing shows one category's recipes that are not ignored.
    QTest::newRow("NULL in every other column")
        << "UPDATE CRecipe SET Title = NULL, Servings = NULL, Oven = NULL, "
           "PrepTime = NULL, Style = NULL, Ingredients = NULL, Directions = NULL, DL = NULL, "
           "Fav = NULL, ENERG_KCAL = NULL, PROTEIN = NULL, TOT_LIPID = NULL, "
           "FA_SAT = NULL, carbohydrt = NULL, FIBER_TD = NULL, SODIUM = NULL, CHOLESTRL = NULL, "
           "zx_titlekey = NULL";
    // SQLite stores text, blobs and numbers in a column whatever its declared type, so a reader
    // cannot rely on getting the type it expects.
    QTest::newRow("values of other types")
        << "UPDATE CRecipe SET Servings = 'many', Oven = x'00ff', Ingredients = 12345, "
           "Title = 3.5, Style = x'01', Directions = 7, ENERG_KCAL = 'lots', "
           "DL = 5, Fav = x'00'";
}

// Recipes another tool stored oddly are listed, shown in the detail form and
// saved again; none ends the program.
void TestMainWindow::oddStoredRecipesListShowAndSave()
{
    QFETCH(QString, sql);
    Fixture f(3);
    f.addForms();
    f.db().execute(sql);
    f.window->resize(700, 500);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // The window listed the recipes before the statement changed them, so the listing has to be
    // built again.
    f.window->ShowRecipes();
    QTableView* grid = f.grid();
    QCOMPARE(f.model()->rowCount(), 3);
    for (int saved = 0; saved < 3; ++saved) {
        // Saving changes the title and with it the sort order, so a fixed row number would not do.
        // The search ends inside the listing, because in each pass at least one recipe has not
        // been renamed.
        int row = 0; // the first not saved yet
        while (f.model()->index(row, 2).data().toString().startsWith(QStringLiteral("Saved again")))
            ++row;
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                           grid->visualRect(f.model()->index(row, 2)).center());
        QVERIFY(f.detail->isVisible());
        QVERIFY(f.reports().isEmpty());
        f.detail->controls().txtTitle->setText(QStringLiteral("Saved again %1").arg(saved));
        QTest::mouseClick(f.detail->findChild<QPushButton*>(QStringLiteral("Update")),
                          Qt::LeftButton);
        // Checked after opening and again after saving, as a value may be readable and still fail
        // when it is written back.
        QVERIFY2(f.reports().isEmpty(), qPrintable(f.reports().join(QLatin1Char('\n'))));
        QVERIFY(f.programEnds.isEmpty());
        // Puts the windows back by hand so that the next pass can double-click in the listing.
        f.detail->hide();
        f.window->show();
        f.window->ShowRecipes();
    }
    // Counted in the database: each of the three was saved under its new title, none twice.
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM CRecipe WHERE Title LIKE "
                                          "'Saved again %'"))
                 .toInt(),
             3);
}

void TestMainWindow::openedFilesAreImportedOrOpenedInTurn()
{
    Fixture f(2);
    f.window->show();
    // A Meal-Master file known by its header, whatever its name; a file of no
    // kind the program reads; a recipe database; a declined import.
    const QString recipes = f.otherFile(QStringLiteral("soup.txt"));
    writeMealMaster(recipes, "Lentil Soup");
    const QString notes = f.otherFile(QStringLiteral("notes.doc"));
    {
        QFile out(notes);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("eggs, flour\n");
    }
    const QString party = f.otherDatabase(QStringLiteral("Party.mdb"));
    const QString declined = f.otherFile(QStringLiteral("tart.mmf"));
    writeMealMaster(declined, "Onion Tart");

    // Two answers for four files. Only the two import files ask: yes for soup.txt, no for
    // tart.mmf.
    f.prompter.confirms = {true, false};
    f.window->openFiles({recipes, notes, party, declined});
    // The queue stops at the first import. Nothing has been said about the later files yet.
    QCOMPARE(f.prompter.shown.size(), size_t(1));
    QCOMPARE(f.prompter.shown[0].kind, QStringLiteral("confirm"));
    QVERIFY(f.prompter.shown[0].text.contains(QStringLiteral("soup.txt")));
    // The question names the database that will receive the recipes, here the one current when the
    // files were handed over.
    QVERIFY(f.prompter.shown[0].text.endsWith(QStringLiteral("Recipes.mdb?")));
    // The import window of the menu's import; the other files wait for it.
    auto* importing = f.window->findChild<QDialog*>(QStringLiteral("Importing"));
    QVERIFY(importing && importing->isVisible());
    QTest::mouseClick(importing->findChild<QPushButton*>(QStringLiteral("Command1")),
                      Qt::LeftButton);
    // Imported into the database that was current; the next files followed at once.
    QCOMPARE(store::Connection::open(f.otherFile(QStringLiteral("Recipes.mdb")), kPassword)
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM CRecipe"))
                 .toInt(),
             3);

    const QStringList texts = f.prompter.texts();
    // Exactly one import was reported, so the declined file did not count as a second.
    QVERIFY(texts.filter(QStringLiteral("1 Recipes imported.")).size() == 1);
    QVERIFY(!texts.filter(QStringLiteral("notes.doc is not a file of recipes")).isEmpty());
    // The database opened as the current one; the declined file changed nothing.
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Saporia Zestra Companion (Party.mdb)"));
    // Only the recipe of Party.mdb is listed, so the import into Recipes.mdb left this database
    // alone.
    QCOMPARE(f.listed(), (QList<qint64>{77}));
    // The last record is the question about the last file: the files were handled in the order
    // given, and the refused one in the middle did not stop the rest.
    QVERIFY(f.prompter.shown.back().text.contains(QStringLiteral("tart.mmf")));
    QVERIFY(f.window->isVisible());
    QVERIFY(f.programEnds.isEmpty());
}

void TestMainWindow::droppedRecipeFileIsOfferedForImport()
{
    Fixture f(1);
    f.window->show();
    const QString file = f.otherFile(QStringLiteral("soup.mmf"));
    writeMealMaster(file, "Lentil Soup");
    QMimeData dropped;
    // A file dragged from a file manager arrives as a list of local file URLs, and this imitates
    // it.
    dropped.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.window.get(), &enter);
    QVERIFY(enter.isAccepted());
    // The moves after it are taken too.
    QDragMoveEvent move(QPoint(9, 9), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    // Cleared first, so that an accepted event afterwards can only be the window's doing.
    move.ignore();
    QApplication::sendEvent(f.window.get(), &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.window.get(), &drop);
    // Declined: the offer was made and nothing was imported.
    QTRY_COMPARE(f.prompter.shown.size(), size_t(1));
    QVERIFY(f.prompter.shown[0].text.contains(QStringLiteral("soup.mmf")));
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CRecipe")).toInt(), 1);
}

// Supplies main() with a QApplication, which widgets need. The include after it brings in the
// generated meta-object code, required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
