/*
 * Runs recipe imports through real windows, recipe databases and files in a temporary folder, with
 * a scripted prompter answering the dialogs. Most tests build an ImportWorld, queue answers in the
 * prompter, start a flow, and then compare the prompts shown, the signals sent, the stored rows
 * and the refresh count. The others build an importing window or a smart-paste window alone, the
 * importing window with a small function in place of the import. Answers have to be queued before
 * a flow starts, because its prompts come up and are answered inside that call.
 */
#include "classify/ClassificationLists.h"
#include "core/AppState.h"
#include "core/HandlerGuard.h"
#include "exchange/ImportFlow.h"
#include "exchange/ImportMessages.h"
#include "exchange/ImportingWindow.h"
#include "exchange/SmartPasteWindow.h"
#include "exchange/WebImportFlow.h"
#include "store/Connection.h"
#include "store/CurrentDatabase.h"
#include "store/RecipeDatabase.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QDropEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace exchange;

namespace {

// Gives one complete Meal-Master recipe, from its header line to the closing dashes, so texts
// joined end to end form a file of several recipes: the texts for A, B and C in a row import as
// three. The title is the one part that varies.
QByteArray recipe(const QByteArray& title)
{
    return "---------- Recipe via Meal-Master (tm) v7.04\r\n \r\n      Title: " + title +
           "\r\n Categories: Breads\r\n   Servings:  2\r\n \r\n      1 c  water\r\n \r\n"
           "  Stir.\r\n-----\r\n";
}

// A main window, an install folder with a recipe database and MyRecipes, and
// the import flow over them.
struct ImportWorld
{
    // The folder, the lists and the databases are ready before the flow is made, since the flow is
    // handed pointers to them. Imports.mdb is left open; a test of the MyRecipes refusal opens the
    // other database in its place.
    ImportWorld()
    {
        app.installFolder = folder.path();
        app.handheldKind = core::HandheldKind::Standalone;
        lists.load(QStringLiteral(ZESTRA_DATA_DIR "/"));
        for (const char* name : {"Imports.mdb", "MyRecipes.mdb"})
            store::createRecipeDatabase(path(name), app.handheldKind, app.recipePassword);
        database.OpenRecipeDatabase(path("Imports.mdb"));
        mainWindow.show();
        // The callback counts in refreshed how often the flow asks for a refresh. Tests expect
        // exactly one per start, whether the import ran, was cancelled or was refused.
        flow = std::make_unique<ImportFlow>(ImportEnvironment{
            &mainWindow, &prompter, &database, &lists, &app, [this] { ++refreshed; }, {}});
    }

    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    // Gives back the full path, ready to be queued as the chosen file. The file is closed when out
    // goes out of scope, so its contents are complete before an import opens it. A name used
    // before is overwritten.
    QString writeFile(const char* name, const QByteArray& bytes) const
    {
        QFile out(path(name));
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return out.fileName();
    }

    // Counts in whichever database is open at the moment: after a switch to MyRecipes.mdb the
    // number is that of MyRecipes.
    qint64 recipes()
    {
        return database.connection()
            .scalar(QStringLiteral("SELECT count(*) FROM CRecipe"))
            .toLongLong();
    }

    // Members are built in this order and destroyed in reverse, so the order matters. The app
    // state exists before the database that is constructed from it, the flow goes first while
    // everything its environment points to is still there, and the folder is removed last.
    QTemporaryDir folder;
    core::AppState app;
    classify::ClassificationLists lists;
    ScriptedPrompter prompter;
    store::CurrentDatabase database{app};
    QWidget mainWindow;
    int refreshed = 0;
    std::unique_ptr<ImportFlow> flow;
};

} // namespace

// Qt Test calls the private slots one after another on one object that holds no state; each slot
// builds its own windows. The clipboard is shared by the whole process, so a test that pastes sets
// the text itself first.
class TestImportWindows : public QObject
{
    Q_OBJECT

private slots:
    void refusedForMyRecipes();
    void chooserCancelledGivesTheMainWindowBack();
    void importsTheChosenFile();
    void cancelBeforeImportingClosesWithoutMessage();
    void cancelWhileImportingStopsAfterTheCurrentRecipe();
    void closeBoxCountsAsCancel();
    void cancelStopsARealImportWithinOneRecipe();
    void otherWindowsWaitAndTheIndexRebuildShows();
    void smartPasteHandsOverTheClipboard();
    void buttonsRunUnderTheGuard();
    void webPageFromTheMenu();
    void webPagesDropped();
    void webPagePictureGoesToWhoeverKeepsPictures();
    void webPageRefusedForMyRecipes();
    void pastedTextThatIsNoAddressPastesAsBefore();
    void pastedAddressWithoutARecipeIsReportedThroughThePrompter();
};

// Opening MyRecipes.mdb makes it the current database, and the start then ends at one warning. No
// file answer is queued because the refusal comes before the file chooser. The main window stays
// visible and the refresh still runs once.
void TestImportWindows::refusedForMyRecipes()
{
    ImportWorld world;
    QVERIFY(world.database.OpenRecipeDatabase(world.path("MyRecipes.mdb")).outcome ==
            store::DbOutcome::Done);
    world.flow->start(ImportKind::MealMaster);
    QCOMPARE(world.prompter.shown.size(), size_t(1));
    QCOMPARE(world.prompter.shown[0].kind, QStringLiteral("inform"));
    QCOMPARE(
        world.prompter.shown[0].text,
        QStringLiteral("Please import the recipes into another database other than MyRecipes"));
    QCOMPARE(world.prompter.shown[0].title, QStringLiteral("Adding to MyRecipes not permitted"));
    QCOMPARE(world.prompter.shown[0].icon, core::Icon::Warning);
    QVERIFY(world.mainWindow.isVisible());
    QCOMPARE(world.refreshed, 1);
}

// An empty optional in the queue plays the user cancelling the file chooser. The progress window
// exists by then but must not be visible, and the main window must be back.
void TestImportWindows::chooserCancelledGivesTheMainWindowBack()
{
    ImportWorld world;
    world.prompter.files = {std::nullopt};
    world.flow->start(ImportKind::MasterCook);
    QCOMPARE(world.prompter.shown.size(), size_t(1));
    QCOMPARE(world.prompter.shown[0].kind, QStringLiteral("open"));
    QCOMPARE(world.prompter.shown[0].title, QStringLiteral("Importing MasterCook Recipes ..."));
    // The chooser starts in the home folder with the kind's files first.
    QCOMPARE(world.prompter.shown[0].text,
             QDir::homePath() + QStringLiteral("|MasterCook files (*.mxp);;All files (*)"));
    QVERIFY(world.mainWindow.isVisible());
    QVERIFY(!world.flow->progressWindow()->isVisible());
    QCOMPARE(world.refreshed, 1);
}

// Follows a whole import: start asks for the file and swaps the main window for the progress
// window, and the import itself waits for the click on Command1. The windows swap back once it has
// ended.
void TestImportWindows::importsTheChosenFile()
{
    ImportWorld world;
    world.prompter.files = {world.writeFile("three.mmf", recipe("A") + recipe("B") + recipe("C"))};
    // Both spies are attached before the start, so that a signal sent at any point of the run is
    // counted.
    QSignalSpy done(world.flow.get(), &ImportFlow::done);
    QSignalSpy imported(world.flow.get(), &ImportFlow::recipesImported);
    world.flow->start(ImportKind::MealMaster);
    QCOMPARE(world.prompter.shown[0].text,
             QDir::homePath() +
                 QStringLiteral("|Meal-Master files (*.mmf *.mm *.txt);;All files (*)"));
    QVERIFY(!world.mainWindow.isVisible());
    ImportingWindow* window = world.flow->progressWindow();
    QVERIFY(window->isVisible());
    QCOMPARE(window->objectName(), QStringLiteral("Importing"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Importing Meal-Master Recipes ..."));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
             QStringLiteral("Importing Recipes from three.mmf"));
    QCOMPARE(window->countText(), QStringLiteral("0"));
    auto* mark = window->findChild<QCheckBox*>(QStringLiteral("Check1"));
    QVERIFY(mark->isChecked());
    QCOMPARE(mark->text(), QStringLiteral("Mark Recipes as Imported"));
    // With the mark taken off, false must arrive as the second argument of recipesImported and the
    // stored rows must hold '0' in Ignore, as checked below.
    mark->setChecked(false);

    // The import runs inside this click: when mouseClick returns, the signals have been sent, the
    // closing message has been shown and the rows are stored, so no wait is needed.
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QCOMPARE(done.count(), 1);
    QCOMPARE(imported.count(), 1);
    QCOMPARE(imported[0][0].toInt(), 3);
    QCOMPARE(imported[0][1].toBool(), false);
    QCOMPARE(world.prompter.shown.back().text,
             QStringLiteral("3 Recipes imported.\r\n\r\n") + messages::ShownInCategories);
    QCOMPARE(world.prompter.shown.back().icon, core::Icon::None);
    QVERIFY(!window->isVisible());
    QVERIFY(world.mainWindow.isVisible());
    QCOMPARE(world.refreshed, 1);
    QCOMPARE(world.recipes(), 3);
    QCOMPARE(world.database.connection()
                 .scalar(QStringLiteral("SELECT count(*) FROM CRecipe WHERE \"Ignore\" = '0'"))
                 .toLongLong(),
             3);
}

// Command2 is the cancel button. Pressed before Command1, it closes the window with no closing
// message and no stored row, yet the refresh still runs once, as it does after an import.
void TestImportWindows::cancelBeforeImportingClosesWithoutMessage()
{
    ImportWorld world;
    world.prompter.files = {world.writeFile("one.mmf", recipe("A"))};
    world.flow->start(ImportKind::MealMaster);
    ImportingWindow* window = world.flow->progressWindow();
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    QVERIFY(world.mainWindow.isVisible());
    QCOMPARE(world.prompter.shown.size(), size_t(1)); // the file choice only
    QCOMPARE(world.refreshed, 1);
    QCOMPARE(world.recipes(), 0);
}

// Uses the window without a flow. The function given to prepare stands in for the import and
// reports progress by hand, so the moment of the click on Cancel is exact: after the second saved
// recipe.
void TestImportWindows::cancelWhileImportingStopsAfterTheCurrentRecipe()
{
    ImportingWindow window;
    QSignalSpy finished(&window, &ImportingWindow::importFinished);
    bool stoppedAfterCancel = false;
    window.prepare(ImportKind::MealMaster, QStringLiteral("x.mmf"),
                   [&](bool, const ImportProgress& progress) {
                       // The title and the count are separate reports. The last values given,
                       // Second and 2, must still stand in the window after the import has ended.
                       progress.analysing(QStringLiteral("Second"));
                       progress.saved(1);
                       progress.saved(2);
                       QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command2")),
                                         Qt::LeftButton);
                       // Cancel does not break into the running function; it raises a request that
                       // the import has to ask for. The function then returns what it had saved so
                       // far, here 2 recipes, and that count reaches the closing message.
                       stoppedAfterCancel = progress.stopRequested();
                       ImportResult result;
                       result.imported = 2;
                       result.cancelled = true;
                       return result;
                   });
    window.show();
    window.startImport();
    QVERIFY(stoppedAfterCancel);
    QCOMPARE(window.titleText(), QStringLiteral("Second"));
    QCOMPARE(window.countText(), QStringLiteral("2"));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished[0][0].value<ImportResult>().imported, 2);
    QCOMPARE(importClosingMessage(finished[0][0].value<ImportResult>()),
             QStringLiteral("2 Recipes imported."));
}

// Checks two things while an import runs: other windows are blocked, and the rebuild of the word
// index shows its percentage in the title field.
void TestImportWindows::otherWindowsWaitAndTheIndexRebuildShows()
{
    ImportingWindow window;
    QSignalSpy finished(&window, &ImportingWindow::importFinished);
    QStringList shown;
    // Another window (a recipe form, say) takes no clicks while the import runs.
    QPushButton other(QStringLiteral("Update"));
    other.show();
    // The click below is sent to the native window, so that window has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    int otherClicks = 0;
    connect(&other, &QPushButton::clicked, [&] { ++otherClicks; });
    window.prepare(
        ImportKind::MealMaster, QStringLiteral("x.mmf"), [&](bool, const ImportProgress& progress) {
            progress.saved(3);
            // Sent to the window handle and not to the button itself, the click takes the route of
            // a user's click, on which a blocked window gets no input. A click sent straight to
            // the widget could pass the block by.
            QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, other.rect().center());
            for (const int percent : {33, 66}) {
                progress.indexing(percent);
                // The text is read straight after each report, so 33 and 66 must be on display at
                // once and not when the import is over.
                shown << window.titleText();
            }
            // Too late to stop: the import ends as it would have.
            QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command2")),
                              Qt::LeftButton);
            // By now Cancel has been clicked, but the result is returned without the cancelled
            // flag and the closing message must still count all 3 recipes.
            progress.indexing(100);
            ImportResult result;
            result.imported = 3;
            return result;
        });
    window.show();
    window.startImport();
    QCOMPARE(otherClicks, 0);
    QCOMPARE(shown, (QStringList{QStringLiteral("Updating the word search index ... 33%"),
                                 QStringLiteral("Updating the word search index ... 66%")}));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(importClosingMessage(finished[0][0].value<ImportResult>()),
             QStringLiteral("3 Recipes imported."));
}

// Closing the window before the import starts must send importAbandoned once. The empty result is
// there because prepare needs a function.
void TestImportWindows::closeBoxCountsAsCancel()
{
    ImportingWindow window;
    QSignalSpy abandoned(&window, &ImportingWindow::importAbandoned);
    window.prepare(ImportKind::MasterCook, QStringLiteral("x.mxp"),
                   [](bool, const ImportProgress&) { return ImportResult{}; });
    window.show();
    window.close();
    QCOMPARE(abandoned.count(), 1);
    QVERIFY(!window.isVisible());
}

// The click on Cancel arrives as an event while a recipe is being saved; the
// import takes it before the next recipe, however fast the recipes go.
void TestImportWindows::cancelStopsARealImportWithinOneRecipe()
{
    ImportWorld world;
    QByteArray file;
    // The number is large so that the import is still busy when the click comes; a check below
    // fails with its own message if it ended first.
    for (int i = 0; i < 3000; ++i)
        file += recipe("Recipe " + QByteArray::number(i));
    world.prompter.files = {world.writeFile("many.mmf", file)};
    world.flow->start(ImportKind::MealMaster);
    ImportingWindow* window = world.flow->progressWindow();
    auto* cancel = window->findChild<QPushButton*>(QStringLiteral("Command2"));
    auto* count = window->findChild<QLineEdit*>(QStringLiteral("txtNumber"));
    // Once the count shows more than one recipe, the user clicks Cancel; the
    // click waits in the event queue until the import looks at it.
    int clickedAt = 0;
    // The connection is declared ahead of the connect call because the handler refers to it to
    // take itself off.
    QMetaObject::Connection watch;
    // The count field changes as recipes are saved. At "1" the handler waits; from "2" on it notes
    // the number, disconnects so that a second click is never queued, and posts the click. Queuing
    // it matters: a direct call would cancel inside the progress report instead of through the
    // event queue.
    watch = connect(count, &QLineEdit::textChanged, [&](const QString& text) {
        if (text.toInt() < 2)
            return;
        clickedAt = text.toInt();
        disconnect(watch);
        QMetaObject::invokeMethod(cancel, &QPushButton::click, Qt::QueuedConnection);
    });
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QVERIFY(clickedAt >= 2);
    QVERIFY2(clickedAt < 3000, "the import ended before the click");
    // One more recipe may be saved between the click and the stop: clicked at 2, the database may
    // hold 3 recipes but not 4.
    QVERIFY2(world.recipes() <= clickedAt + 1,
             qPrintable(QStringLiteral("clicked at %1, stopped at %2")
                            .arg(clickedAt)
                            .arg(world.recipes())));
    // The closing message has to give the number that is really stored, not the number in the
    // file.
    QVERIFY(world.prompter.shown.back().text.startsWith(
        QStringLiteral("%1 Recipes imported.").arg(world.recipes())));
}

// Puts one text after another on the clipboard and presses the button for that part of the recipe.
// Each button must hand its text on through its own signal.
void TestImportWindows::smartPasteHandsOverTheClipboard()
{
    ScriptedPrompter prompter;
    SmartPasteWindow window(prompter);
    QCOMPARE(window.objectName(), QStringLiteral("frmSmartPaste"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Paste Recipe"));
    QSignalSpy title(&window, &SmartPasteWindow::titlePasted);
    QSignalSpy rows(&window, &SmartPasteWindow::ingredientsPasted);
    QSignalSpy directions(&window, &SmartPasteWindow::directionsPasted);
    auto click = [&](const char* name) {
        QTest::mouseClick(window.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
    };
    window.show();
    // The clipboard is read when a button is pressed, so the text is set right before each click.
    QGuiApplication::clipboard()->setText(QStringLiteral("Apple Pie"));
    click("cmdTitle");
    QGuiApplication::clipboard()->setText(
        QStringLiteral("2 cups flour\n1 1/2 tbsp butter\nSalt\n"));
    click("cmdIngredients");
    QGuiApplication::clipboard()->setText(QStringLiteral("Bake it."));
    click("cmdDirections");
    QCOMPARE(title.count(), 1);
    QCOMPARE(title[0][0].toString(), QStringLiteral("Apple Pie"));
    QCOMPARE(directions[0][0].toString(), QStringLiteral("Bake it."));
    QCOMPARE(rows.count(), 1);
    // Three lines give three rows, and the line break at the end adds no fourth. In the second, "1
    // 1/2 tbsp butter" becomes the quantity 1½ with the unit tb.
    const auto pasted = rows[0][0].value<units::IngredientRows>();
    QCOMPARE(pasted.size(), 3); // the one-word line is kept in the words
    QCOMPARE(pasted[1].quantity, QStringLiteral("1\u00bd"));
    QCOMPARE(pasted[1].unit, QStringLiteral("tb"));
    QCOMPARE(pasted[2].words, QStringLiteral("Salt"));
    click("cmdClose");
    QVERIFY(!window.isVisible());
}

namespace {

// A page with nothing but its recipe data in a script block. The doubled backslash leaves an
// escaped line break in the JSON text, so the directions are read as two lines, Knead. and Bake.
const QByteArray kWebPage =
    "<script type=\"application/ld+json\">{\"@type\":\"Recipe\",\"name\":\"Web Bread\","
    "\"recipeCategory\":\"Breads\",\"recipeIngredient\":[\"3 cups flour\",\"1 tsp salt\"],"
    "\"recipeInstructions\":\"Knead.\\nBake.\"}</script>";

} // namespace

void TestImportWindows::buttonsRunUnderTheGuard()
{
    // Once the guard has shown its report no handler runs: a button that still
    // did its work would not be under the guard.
    ScriptedPrompter prompter;
    int ended = 0;
    // Declared before the windows that hold a pointer to it, the guard outlives them.
    core::HandlerGuard guard(prompter, [&](int) { ++ended; });
    // The exception does not leave run: the guard catches it and calls the callback, which is
    // counted once. From here on the guard is in the state in which the buttons must do nothing.
    guard.run(QStringLiteral("earlier"), [] { throw std::runtime_error("broken"); });
    QCOMPARE(ended, 1);

    SmartPasteWindow paste(prompter, &guard);
    QSignalSpy title(&paste, &SmartPasteWindow::titlePasted);
    QSignalSpy rows(&paste, &SmartPasteWindow::ingredientsPasted);
    QSignalSpy directions(&paste, &SmartPasteWindow::directionsPasted);
    paste.show();
    QGuiApplication::clipboard()->setText(QStringLiteral("Apple Pie"));
    for (const char* name : {"cmdTitle", "cmdIngredients", "cmdDirections"})
        QTest::mouseClick(paste.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
    // One sum covers the three buttons, since a signal from any of them would make it more than 0.
    QCOMPARE(title.count() + rows.count() + directions.count(), 0);

    ImportingWindow importing(&guard);
    bool ran = false;
    importing.prepare(ImportKind::MealMaster, QStringLiteral("x.mmf"),
                      [&](bool, const ImportProgress&) {
                          ran = true;
                          return ImportResult{};
                      });
    importing.show();
    QTest::mouseClick(importing.findChild<QPushButton*>(QStringLiteral("Command1")),
                      Qt::LeftButton);
    QVERIFY(!ran);
}

// Goes through the menu command three times: a saved page, an address of the wrong kind, and a
// prompt left without an answer. The recipe count must stay at 1 after the first.
void TestImportWindows::webPageFromTheMenu()
{
    ImportWorld world;
    const QString page = world.writeFile("bread.html", kWebPage);
    // The flow gets a function and not a fixed environment, so a test can also hand it an altered
    // one.
    WebImportFlow web([&world] { return world.flow->environment(); });
    // An empty address asks for a saved page.
    world.prompter.inputs.push_back(QString());
    world.prompter.files.push_back(page);
    web.start();
    QCOMPARE(world.recipes(), qint64(1));
    QCOMPARE(world.refreshed, 1);
    const auto& told = world.prompter.shown.back();
    QCOMPARE(told.kind, QStringLiteral("inform"));
    QVERIFY2(told.text.startsWith(QStringLiteral("Saved \"Web Bread\" as recipe ")),
             qPrintable(told.text));

    // A typed address that is no web address, and a cancelled prompt.
    world.prompter.inputs.push_back(QStringLiteral("ftp://bread.example/r"));
    web.start();
    QCOMPARE(world.recipes(), qint64(1));
    QVERIFY(world.prompter.shown.back().text.contains(QStringLiteral("could not be imported")));
    // No input is queued for the third start, which makes the prompter act as if cancelled.
    // Counting the prompts before and after shows that neither a file chooser nor a message
    // follows.
    const size_t asked = world.prompter.shown.size();
    web.start();
    QCOMPARE(world.prompter.shown.size(), asked + 1); // only the prompt
}

// Tests first which dropped things count as recipe sources, then a real drop on the main window.
void TestImportWindows::webPagesDropped()
{
    ImportWorld world;
    const QString page = world.writeFile("bread.html", kWebPage);
    const QString other = world.writeFile("notes.txt", "text");
    QMimeData data;
    // Of the four, the .html file and the https address are kept, in their order; the .txt file
    // and the mailto link are left out.
    data.setUrls({QUrl::fromLocalFile(page), QUrl::fromLocalFile(other),
                  QUrl(QStringLiteral("https://bread.example/r")),
                  QUrl(QStringLiteral("mailto:a@b.example"))});
    QCOMPARE(droppedWebSources(data),
             (QStringList{page, QStringLiteral("https://bread.example/r")}));
    QMimeData text;
    // Dropped text counts if it is an address, even with blanks around it and no scheme in front.
    // Ordinary words give an empty list.
    text.setText(QStringLiteral("  www.bread.example/loaf  "));
    QCOMPARE(droppedWebSources(text), QStringList{QStringLiteral("www.bread.example/loaf")});
    text.setText(QStringLiteral("three cups of flour"));
    QVERIFY(droppedWebSources(text).isEmpty());

    WebImportFlow web([&world] { return world.flow->environment(); });
    web.acceptDropsOn(&world.mainWindow);
    QVERIFY(world.mainWindow.acceptDrops());
    // Both events below hold a pointer to this data, so it has to stay alive until they have been
    // sent.
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(page)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&world.mainWindow, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&world.mainWindow, &drop);
    // The wait lets events run until the recipe is there, so the test also holds if the import
    // starts after the drop event has returned.
    QTRY_COMPARE(world.recipes(), qint64(1));
}

void TestImportWindows::webPagePictureGoesToWhoeverKeepsPictures()
{
    ImportWorld world;
    const QString page = world.writeFile(
        "pie.html", "<script type=\"application/ld+json\">{\"@type\":\"Recipe\",\"name\":"
                    "\"Pie\",\"image\":\"pie.png\",\"recipeIngredient\":[\"1 cup flour\"],"
                    "\"recipeInstructions\":\"Bake.\"}</script>");
    QList<QPair<qint64, QString>> asked;
    // The function takes the flow's environment into a local copy and sets the picture hook on
    // that, so the world's own flow is not changed. The hook notes what it is asked for and
    // returns a text, which must end the closing message.
    WebImportFlow web([&world, &asked] {
        exchange::ImportEnvironment env = world.flow->environment();
        env.attachPicture = [&asked](qint64 id, const QString& address) -> std::optional<QString> {
            asked.append({id, address});
            return QStringLiteral("The picture was not attached: test.");
        };
        return env;
    });
    web.importSources({page});
    QCOMPARE(world.recipes(), qint64(1));
    QCOMPARE(asked.size(), 1);
    // The hook needs the number of a stored recipe, so the recipe has to be saved before its
    // picture is asked for.
    QVERIFY(asked[0].first > 0);
    // A saved page's picture is the file next to it.
    QCOMPARE(asked[0].second, QUrl::fromLocalFile(world.path("pie.png")).toString());
    QVERIFY2(world.prompter.shown.back().text.endsWith(
                 QStringLiteral("\r\nThe picture was not attached: test.")),
             qPrintable(world.prompter.shown.back().text));

    // A page without a picture asks for none.
    web.importSources({world.writeFile("bread.html", kWebPage)});
    QCOMPARE(asked.size(), 1);
}

// The web import keeps the same rule as the file import. The count is taken in MyRecipes, the open
// database, and must be 0.
void TestImportWindows::webPageRefusedForMyRecipes()
{
    ImportWorld world;
    QVERIFY(world.database.OpenRecipeDatabase(world.path("MyRecipes.mdb")).outcome ==
            store::DbOutcome::Done);
    WebImportFlow web([&world] { return world.flow->environment(); });
    web.importSources({world.writeFile("bread.html", kWebPage)});
    QCOMPARE(world.prompter.shown.back().text, messages::NotIntoMyRecipes);
    QCOMPARE(world.recipes(), qint64(0));
}

// What is pasted here is the path of a saved page, a text that only looks like a source. It must
// come through as ordinary ingredient text, with no title signal, which would mean the page had
// been read.
void TestImportWindows::pastedTextThatIsNoAddressPastesAsBefore()
{
    ImportWorld world;
    SmartPasteWindow paste(world.prompter);
    QSignalSpy titles(&paste, &SmartPasteWindow::titlePasted);
    QSignalSpy rows(&paste, &SmartPasteWindow::ingredientsPasted);
    QSignalSpy directions(&paste, &SmartPasteWindow::directionsPasted);
    // A saved page is no address: pasted as text, as before.
    QApplication::clipboard()->setText(world.writeFile("bread.html", kWebPage));
    paste.pasteIngredients();
    QCOMPARE(titles.count(), 0);
    QCOMPARE(rows.count(), 1);
}

void TestImportWindows::pastedAddressWithoutARecipeIsReportedThroughThePrompter()
{
    ScriptedPrompter prompter;
    SmartPasteWindow paste(prompter);
    QSignalSpy titles(&paste, &SmartPasteWindow::titlePasted);
    // Nothing listens on port 1 of this computer: the page cannot be read.
    QApplication::clipboard()->setText(QStringLiteral("http://127.0.0.1:1/bread.html"));
    // The report is checked right after the call, so pasteTitle must have finished its attempt to
    // read the page when it returns. It must send no title and name the host and port in the
    // message.
    paste.pasteTitle();
    QCOMPARE(titles.count(), 0);
    QCOMPARE(prompter.shown.size(), size_t(1));
    QCOMPARE(prompter.shown[0].kind, QStringLiteral("inform"));
    QVERIFY(prompter.shown[0].text.contains(QStringLiteral("127.0.0.1:1")));
    QCOMPARE(prompter.shown[0].title, QStringLiteral("Paste Recipe"));
}

// Makes the application object that the windows need and runs the slots. The moc file is included
// below because the class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestImportWindows)
#include "tst_importwindows.moc"
