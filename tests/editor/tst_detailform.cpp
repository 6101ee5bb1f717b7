/*
 * Drives a real DetailForm with clicks, key strokes and cell edits, then checks three places: the
 * controls, the messages recorded by a scripted prompter, and the row left in the database. A new
 * world and form with recipe 12 are built before each test and each of its data rows, so no test
 * sees another's changes. Settings, triggers and scripted answers have to be in place before the
 * step that reads them, which is usually open() or the click itself. Database triggers stand in
 * for failing writes, and signal spies count how often the form reports that it closed or changed
 * a recipe.
 */
#include "FormFixture.h"
#include "core/ErrorReport.h"
#include "editor/DetailForm.h"
#include "editor/EditorMessages.h"
#include "store/Catalog.h"
#include "store/RecipeDatabase.h"
#include "units/IngredientGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using editor::DetailForm;
using editortest::insertRow;
using editortest::storedRow;

// Qt Test finds the tests among the private slots, so a new test runs only once it is declared
// there. A slot whose name ends in _data fills the table for the test of the same name, and that
// test runs once for each row.
class TestDetailForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTheRecipe();
    void unknownNumberLoadsNothing();
    void ovenFrameFollowsTheUnitsSetting();
    void updateSavesAndHides();
    void updateIsRefused_data();
    void updateIsRefused();
    void failedUpdateKeepsRecordAndForm();
    void deleteAsksFirst();
    void deleteInMyRecipesMarksForTheHandheld();
    void silentDeleteAsksNothing();
    void checkBoxesWriteAtOnce();
    void recalculateScalesFromTheStoredServings();
    void recalculateWithoutStoredServingsKeepsRows_data();
    void recalculateScalesTypedRows();
    void recalculateWithoutStoredServingsKeepsRows();
    void closeBoxHides();
    void fitsSmallScreens();
    void failureInsideAHandlerIsReportedOnce_data();
    void failureInsideAHandlerIsReportedOnce();
    void pictureGoesOnlyWithTheRecipe();
    void recipeOfAnotherDatabaseIsNotWritten();
    void recipeIdCannotBeEdited();
    void gridShowsHeadingsAndRefusesUnknownUnitWords();
    void enterInServingsRecalculates();
    void dropDownsTakeOnlyTheirEntries();
    void closeAsksAboutUnsavedChanges_data();
    void closeAsksAboutUnsavedChanges();
    void openingAnotherRecipeAsksAboutUnsavedChanges_data();
    void openingAnotherRecipeAsksAboutUnsavedChanges();
    void savingTakesTheTextOfAnOpenCellEditor_data();
    void savingTakesTheTextOfAnOpenCellEditor();

private:
    QPushButton* button(const char* name) const;
    void addApplePie(store::Connection& connection, qint64 id);
    void open(qint64 id);

    // The form is built from the world's services, so it is declared after the world. Members are
    // destroyed in reverse order, which matches what cleanup() does by hand.
    std::unique_ptr<FormWorld> m_world;
    std::unique_ptr<DetailForm> m_form;
};

// The order matters: the form needs the world's services, and the recipe needs the world's open
// database. Recipe 12 is stored but not yet shown, so a test can still change settings or the row
// before it calls open().
void TestDetailForm::init()
{
    m_world = std::make_unique<FormWorld>();
    m_form = std::make_unique<DetailForm>(m_world->services());
    addApplePie(m_world->connection(), 12);
}

// Destroys the form while the world it got its services from still exists.
void TestDetailForm::cleanup()
{
    m_form.reset();
    m_world.reset();
}

// Looks a button up by object name, which is not always its caption: Command1 closes the form and
// Command2 is Recalculate. An unknown name ends the whole run through qFatal, so callers can use
// the result without a null check.
QPushButton* TestDetailForm::button(const char* name) const
{
    auto* found = m_form->findChild<QPushButton*>(QLatin1String(name));
    if (!found)
        qFatal("no button %s", name);
    return found;
}

// Stores the recipe that most expectations here are written against. It has two ingredients for 4
// servings, 1½ c flour and 2 eggs, then a heading line with amount 0. Ignore is 2, which marks an
// import and not an ignored recipe, and saving turns it to 0. The connection is a parameter so
// that the same recipe can go into a second database.
void TestDetailForm::addApplePie(store::Connection& connection, qint64 id)
{
    insertRow(connection, {{QStringLiteral("RecipeID"), id},
                           {QStringLiteral("Title"), QStringLiteral("Apple pie")},
                           {QStringLiteral("Category"), QStringLiteral("23")},
                           {QStringLiteral("Style"), QStringLiteral("21")},
                           {QStringLiteral("Servings"), 4},
                           {QStringLiteral("Oven"), 350},
                           {QStringLiteral("PrepTime"), QStringLiteral("1 hour")},
                           {QStringLiteral("Ingredients"),
                            QStringLiteral("30~c flour~40~eaeggs~0~  *** Topping ***~")},
                           {QStringLiteral("Directions"), QStringLiteral("!!Mix well.\r\nBake.")},
                           {QStringLiteral("Fav"), QStringLiteral("0")},
                           {QStringLiteral("Ignore"), QStringLiteral("2")},
                           {QStringLiteral("ENERG_KCAL"), 500}});
}

// Shows the recipe and waits until the window is on screen, because the simulated clicks and the
// isVisible() checks need a shown form. Calling it again loads the row and the settings anew.
void TestDetailForm::open(qint64 id)
{
    QVERIFY(m_form->ShowRecipeDetail(id, true));
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestDetailForm::showsTheRecipe()
{
    open(12);
    const editor::RecipeControls& c = m_form->controls();
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Recipe Details"));
    QCOMPARE(c.txtTitle->text(), QStringLiteral("Apple pie"));
    QCOMPARE(c.category->currentText(), QStringLiteral("Desserts"));
    QCOMPARE(c.style->currentText(), QStringLiteral("American"));
    QCOMPARE(c.txtRecipeID->text(), QStringLiteral("12"));
    QVERIFY(c.txtRecipeID->isReadOnly());
    QCOMPARE(c.txtServings->text(), QStringLiteral("4"));
    QCOMPARE(c.txtOven->text(), QStringLiteral("350"));
    // The stored text starts with !! and breaks its lines with a carriage return and a newline.
    // The marker is left out, and the edit box hands back bare newlines.
    QCOMPARE(c.txtDirections->toPlainText(), QStringLiteral("Mix well.\nBake."));
    // Flour, eggs and the heading, plus the empty row for typing at the end.
    QCOMPARE(c.grdIngredients->ingredients()->rowCount(), 4);
    QCOMPARE(c.grdIngredients->ingredients()->rows()[0].quantity, QStringLiteral("1\u00BD"));
    QVERIFY(!m_form->findChild<QCheckBox*>(QStringLiteral("Checkfavorite"))->isChecked());
    // The stored Ignore of 2 must not tick the box; only 1 means ignored.
    QVERIFY(!m_form->findChild<QCheckBox*>(QStringLiteral("checkIgnore"))->isChecked());

    // The bottom row, left to right.
    const QStringList order = {QStringLiteral("Nutrition"),   QStringLiteral("Picture"),
                               QStringLiteral("Ignore"),      QStringLiteral("Favorite"),
                               QStringLiteral("Delete"),      QStringLiteral("Print"),
                               QStringLiteral("Email"),       QStringLiteral("Update"),
                               QStringLiteral("Recalculate"), QStringLiteral("Close")};
    // Starts below zero so that a first button at x = 0 still passes. After that each caption must
    // lie strictly to the right of the one before.
    int lastX = -1;
    for (const QString& caption : order) {
        QAbstractButton* found = nullptr;
        // Check boxes are abstract buttons too, which lets Ignore and Favorite be found in the
        // same search. Hidden buttons are passed over, since only the visible row counts.
        for (QAbstractButton* b : m_form->findChildren<QAbstractButton*>())
            if (b->text() == caption && b->isVisible())
                found = b;
        QVERIFY2(found, qPrintable(caption));
        QVERIFY2(found->x() > lastX, qPrintable(caption));
        lastX = found->x();
    }
    QVERIFY(!button("cmdAnalyse")->isVisible());
    QVERIFY(!button("cmdPicDisplay")->isVisible());

    m_form->resize(900, 640);
    QTest::qWait(20);
    // The picture is for looking at only. The result of save() is not checked, so a missing folder
    // does not fail the test.
    m_form->grab().save(QStringLiteral("/tmp/editor_detailform.png"));
}

void TestDetailForm::unknownNumberLoadsNothing()
{
    QVERIFY(!m_form->ShowRecipeDetail(99, true));
    QVERIFY(!m_form->isVisible());
    // A number that is not in the database leaves the form without a recipe as well as hidden.
    QVERIFY(!m_form->recipe());
}

void TestDetailForm::ovenFrameFollowsTheUnitsSetting()
{
    open(12);
    QCOMPARE(m_form->controls().ovenFrame->title(), QStringLiteral("Oven \u00B0F"));
    // The form is not told of the change; the second open() has to pick it up. The stored 350 °F
    // is 176.7 °C, shown to the nearest five as 175.
    m_world->app.display.units = 2;
    open(12);
    QCOMPARE(m_form->controls().ovenFrame->title(), QStringLiteral("Oven \u00B0C"));
    QCOMPARE(m_form->controls().txtOven->text(), QStringLiteral("175"));
}

void TestDetailForm::updateSavesAndHides()
{
    open(12);
    // The spies count from here on, so they have to exist before the click that closes the form.
    QSignalSpy closed(m_form.get(), &DetailForm::closed);
    QSignalSpy changed(m_form.get(), &DetailForm::recipesChanged);
    const editor::RecipeControls& c = m_form->controls();
    // With the old title selected, the typed letters replace it instead of being added to it.
    c.txtTitle->selectAll();
    QTest::keyClicks(c.txtTitle, QStringLiteral("Pear tart"));
    // Only the leading number counts: "6 people" is stored as 6.
    c.txtServings->setText(QStringLiteral("6 people"));
    editor::selectName(c.category, QStringLiteral("Soups"));
    QTest::mouseClick(button("Update"), Qt::LeftButton);

    QVERIFY(m_world->prompter.shown.empty());
    QVERIFY(!m_form->isVisible());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(changed.count(), 1);
    const auto row = storedRow(m_world->connection(), 12);
    QCOMPARE(row->value(QStringLiteral("Title")).toString(), QStringLiteral("Pear tart"));
    QCOMPARE(row->value(QStringLiteral("Servings")).toInt(), 6);
    QCOMPARE(row->value(QStringLiteral("Category")).toString(), QStringLiteral("21"));
    // The recipe came in with the import mark 2. Saving it from the form clears the mark.
    QCOMPARE(row->value(QStringLiteral("Ignore")).toString(), QStringLiteral("0"));
    // The ingredients come back with capitals, while amounts, units and the heading line are
    // unchanged.
    QCOMPARE(row->value(QStringLiteral("Ingredients")).toString(),
             QStringLiteral("30~c Flour~40~eaEggs~0~  *** Topping ***~"));
    // The edit box held bare newlines and no marker, so the save has to restore both the !! and
    // the stored kind of line break.
    QCOMPARE(row->value(QStringLiteral("Directions")).toString(),
             QStringLiteral("!!Mix well.\r\nBake."));
    // The stored nutrition stays although the nutrition panel was never opened.
    QCOMPARE(row->value(QStringLiteral("ENERG_KCAL")).toInt(), 500);
}

void TestDetailForm::updateIsRefused_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("secondQuantity");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("metric");
    const QString line2 = QStringLiteral("Please correct the quantity error - line 2");
    QTest::newRow("empty title") << QString() << QStringLiteral("2") << editor::messages::NoTitle
                                 << false;
    // A title that begins with four spaces is refused as no title, even though a word follows
    // them.
    QTest::newRow("four spaces") << QStringLiteral("    Pie") << QStringLiteral("2")
                                 << editor::messages::NoTitle << false;
    QTest::newRow("Err on line 2") << QStringLiteral("Pie") << QStringLiteral("1/0") << line2
                                   << false;
    // Metric mode refuses what cannot be read just as US mode does.
    QTest::newRow("metric, comma under a point") << QStringLiteral("Pie") << QStringLiteral("1,5")
                                                 << line2 << true;
    QTest::newRow("metric, words") << QStringLiteral("Pie") << QStringLiteral("some") << line2
                                   << true;
    QTest::newRow("metric, bad fraction") << QStringLiteral("Pie") << QStringLiteral("1/0")
                                          << line2 << true;
}

void TestDetailForm::updateIsRefused()
{
    QFETCH(QString, title);
    QFETCH(QString, secondQuantity);
    QFETCH(QString, message);
    QFETCH(bool, metric);
    // Units are set before open(), which reads them. The same bad quantities must be refused in
    // both systems.
    m_world->app.display.units = metric ? 2 : 1;
    open(12);
    const editor::RecipeControls& c = m_form->controls();
    c.txtTitle->setText(title);
    auto* grid = c.grdIngredients->ingredients();
    // In the title cases this writes the quantity 2 that is already there, so the title is the
    // only reason left for the refusal.
    grid->setData(grid->index(1, units::IngredientGridModel::Quantity), secondQuantity);
    QVERIFY(!m_form->Update_Click());
    QCOMPARE(m_world->prompter.texts().last(), message);
    QVERIFY(m_form->isVisible());
    // A refusal must come before any write, so the old title is still in the row.
    QCOMPARE(storedRow(m_world->connection(), 12)->value(QStringLiteral("Title")).toString(),
             QStringLiteral("Apple pie"));
}

void TestDetailForm::failedUpdateKeepsRecordAndForm()
{
    open(12);
    // Makes the database itself refuse the save: an UPDATE that sets Title is aborted with this
    // text. The form's own checks still pass, which takes the test beyond them to the write.
    m_world->connection().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF Title ON CRecipe "
                       "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    m_form->controls().txtTitle->setText(QStringLiteral("Pear tart"));
    QVERIFY(!m_form->Update_Click());
    // The message opens with the form's own words and then carries the database's reason.
    QVERIFY(m_world->prompter.texts().last().startsWith(editor::messages::SaveFailed));
    QVERIFY(m_world->prompter.texts().last().contains(QStringLiteral("disk is full")));
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_form->controls().txtTitle->text(), QStringLiteral("Pear tart"));
    const auto row = storedRow(m_world->connection(), 12);
    QCOMPARE(row->value(QStringLiteral("Title")).toString(), QStringLiteral("Apple pie"));
    // A completed save would have turned this 2 into 0. Finding 2 shows that the failed save left
    // no part of itself behind.
    QCOMPARE(row->value(QStringLiteral("Ignore")).toString(), QStringLiteral("2"));
}

void TestDetailForm::deleteAsksFirst()
{
    open(12);
    QSignalSpy changed(m_form.get(), &DetailForm::recipesChanged);
    // The scripted answer to the next question. First the user declines, and the row, the window
    // and the signal count must all stay as they were.
    m_world->prompter.confirms = {false};
    QTest::mouseClick(button("Delete"), Qt::LeftButton);
    QCOMPARE(m_world->prompter.texts(),
             QStringList{QStringLiteral("Please confirm you wish to delete this recipe.")});
    QVERIFY(storedRow(m_world->connection(), 12));
    QVERIFY(m_form->isVisible());
    QCOMPARE(changed.count(), 0);

    m_world->prompter.confirms = {true};
    QTest::mouseClick(button("Delete"), Qt::LeftButton);
    QVERIFY(!storedRow(m_world->connection(), 12));
    QVERIFY(!m_form->isVisible());
    QCOMPARE(changed.count(), 1);
    // After a confirmed delete the form lets go of the recipe, so no later action can refer to a
    // row that is gone.
    QVERIFY(!m_form->recipe());
}

// In a database named MyRecipes.mdb a delete does not remove the row. It marks it for the
// handheld, and the question says that the recipe goes at the next HotSync.
void TestDetailForm::deleteInMyRecipesMarksForTheHandheld()
{
    // The form from init() goes first, because its services belong to the world that the next line
    // replaces.
    m_form.reset();
    m_world = std::make_unique<FormWorld>(QStringLiteral("MyRecipes.mdb"));
    m_form = std::make_unique<DetailForm>(m_world->services());
    addApplePie(m_world->connection(), 12);
    // Gives the row a known status, so the 2 found after the delete can only come from the delete.
    m_world->connection().execute(QStringLiteral("UPDATE CRecipe SET REC_STATUS = 0"));
    open(12);
    m_world->prompter.confirms = {true};
    const auto outcome = m_form->Delete_Click();
    QCOMPARE(outcome, std::optional(store::Removal::MarkedForHandheld));
    QCOMPARE(m_world->prompter.texts().last(),
             QStringLiteral("Please confirm you wish to delete this recipe. The recipe will be "
                            "deleted at the next HotSync."));
    // The row is still there, with status 2 and two asterisks in front of its title.
    const auto row = storedRow(m_world->connection(), 12);
    QCOMPARE(row->value(QStringLiteral("REC_STATUS")).toInt(), 2);
    QCOMPARE(row->value(QStringLiteral("Title")).toString(), QStringLiteral("**Apple pie"));
}

void TestDetailForm::silentDeleteAsksNothing()
{
    addApplePie(m_world->connection(), 13);
    // Used for deleting several recipes in a row. No question is asked for either of them, and the
    // outcome alone tells how each delete went.
    m_form->setSilentDelete(true);
    for (qint64 id : {12, 13}) {
        QVERIFY(m_form->ShowRecipeDetail(id, false));
        QCOMPARE(m_form->Delete_Click(), std::optional(store::Removal::Removed));
        QVERIFY(m_form->recipe()); // a batch keeps the recipe loaded
    }
    QVERIFY(m_world->prompter.shown.empty());
    QCOMPARE(editortest::recipeCount(m_world->connection()), 0);
}

void TestDetailForm::checkBoxesWriteAtOnce()
{
    open(12);
    auto* favourite = m_form->findChild<QCheckBox*>(QStringLiteral("Checkfavorite"));
    auto* ignore = m_form->findChild<QCheckBox*>(QStringLiteral("checkIgnore"));
    // No Update follows in this test. Each click has to reach the row by itself, and a second
    // click on the favourite has to take it back.
    QTest::mouseClick(favourite, Qt::LeftButton);
    QCOMPARE(storedRow(m_world->connection(), 12)->value(QStringLiteral("Fav")).toString(),
             QStringLiteral("1"));
    // The row starts with Ignore 2, which shows as an empty box. The click therefore ticks it and
    // stores 1.
    QTest::mouseClick(ignore, Qt::LeftButton);
    QCOMPARE(storedRow(m_world->connection(), 12)->value(QStringLiteral("Ignore")).toString(),
             QStringLiteral("1"));
    QTest::mouseClick(favourite, Qt::LeftButton);
    QCOMPARE(storedRow(m_world->connection(), 12)->value(QStringLiteral("Fav")).toString(),
             QStringLiteral("0"));
    QVERIFY(m_form->isVisible());
}

void TestDetailForm::recalculateScalesFromTheStoredServings()
{
    // Set before open(), so the box shows 6 while the grid still holds the amounts for the stored
    // 4 servings. That difference is what the click on Recalculate works on.
    m_world->app.display.servings = 6;
    open(12);
    const editor::RecipeControls& c = m_form->controls();
    auto* grid = c.grdIngredients->ingredients();
    QCOMPARE(c.txtServings->text(), QStringLiteral("6"));
    QCOMPARE(grid->rows()[1].quantity, QStringLiteral("2"));
    QTest::mouseClick(button("Command2"), Qt::LeftButton);
    QCOMPARE(grid->rows()[0].quantity, QStringLiteral("2\u00BC")); // 1.5 c × 6/4
    QCOMPARE(grid->rows()[1].quantity, QStringLiteral("3"));
    QCOMPARE(c.grdIngredients->currentIndex().row(), 0);

    // A double click on the servings box does the same from the base quantities.
    c.txtServings->setText(QStringLiteral("2"));
    QTest::mouseDClick(c.txtServings, Qt::LeftButton);
    // The eggs are scaled from their base, 2 × 2/4 = 1. Scaling the 3 now in the grid by 2/4 would
    // give 1½, and repeated clicks would drift away from the recipe.
    QCOMPARE(grid->rows()[1].quantity, QStringLiteral("1"));
}

void TestDetailForm::recalculateWithoutStoredServingsKeepsRows_data()
{
    // The cases cover both ends of the ratio: stored servings of 0 or null, which give nothing to
    // scale from, and a box with nothing usable to scale to. Only a number in the box that comes
    // to 0 or less brings up a message; 0.4 counts as 0.
    QTest::addColumn<QVariant>("storedServings");
    QTest::addColumn<QString>("servingsBox");
    QTest::addColumn<bool>("told"); // the box's servings are refused with a message
    QTest::newRow("stored 0") << QVariant(0) << QStringLiteral("4") << false;
    QTest::newRow("stored null") << QVariant() << QStringLiteral("4") << false;
    QTest::newRow("box not a number") << QVariant(4) << QStringLiteral("some") << false;
    // Scaling to no servings would blank every quantity, and Update would store that.
    QTest::newRow("box 0") << QVariant(4) << QStringLiteral("0") << true;
    QTest::newRow("box negative") << QVariant(4) << QStringLiteral("-3") << true;
    QTest::newRow("box rounds to 0") << QVariant(4) << QStringLiteral("0.4") << true;
}

// Imported recipes often come without servings: Recalculate then changes
// nothing, and Update stores the quantities as they were.
void TestDetailForm::recalculateWithoutStoredServingsKeepsRows()
{
    QFETCH(QVariant, storedServings);
    QFETCH(QString, servingsBox);
    QFETCH(bool, told);
    // The row is changed before open(), which reads the servings to scale from. Passing the value
    // as a parameter lets the null case store a real null.
    m_world->connection().execute(QStringLiteral("UPDATE CRecipe SET Servings = ? WHERE RecipeID = 12"),
                                  {storedServings});
    open(12);
    const editor::RecipeControls& c = m_form->controls();
    auto* grid = c.grdIngredients->ingredients();
    // A copy of the rows, so that it still holds the old amounts if Recalculate changes the grid.
    const units::IngredientRows before = grid->rows();
    const size_t shownBefore = m_world->prompter.shown.size();
    c.txtServings->setText(servingsBox);
    QTest::mouseClick(button("Command2"), Qt::LeftButton);
    QCOMPARE(grid->rows(), before);
    // The double click is a second way to the same calculation and has to stop at the same point.
    // In the refused cases it brings its own message, hence the 2 below.
    QTest::mouseDClick(c.txtServings, Qt::LeftButton);
    QCOMPARE(grid->rows(), before);
    QCOMPARE(m_world->prompter.shown.size(), shownBefore + (told ? 2 : 0));
    if (told)
        QCOMPARE(m_world->prompter.shown.back().text,
                 QStringLiteral("Please enter a number of servings above 0 to recalculate the "
                                "quantities."));

    // Some cases left text in the box that is no usable number, so a plain 4 goes in before
    // saving. The amounts must come out as 30, 40 and 0, untouched by the attempts above.
    c.txtServings->setText(QStringLiteral("4"));
    QVERIFY(m_form->Update_Click());
    QCOMPARE(storedRow(m_world->connection(), 12)->value(QStringLiteral("Ingredients")).toString(),
             QStringLiteral("30~c Flour~40~eaEggs~0~  *** Topping ***~"));
}

// A quantity typed into the grid is its row's base at the servings the box
// shows when it is typed: Recalculate scales it with the other rows.
void TestDetailForm::recalculateScalesTypedRows()
{
    open(12); // stored for 4 servings: 1½ c flour, 2 eggs, a heading
    const editor::RecipeControls& c = m_form->controls();
    auto* grid = c.grdIngredients->ingredients();
    using Column = units::IngredientGridModel::Column;
    // Writes through the model's setData, the call that a cell editor ends in as well.
    const auto type = [grid](int row, Column column, const QString& text) {
        QVERIFY(grid->setData(grid->index(row, column), text));
    };
    // A new row at the stored servings, and an edited one.
    type(3, Column::Quantity, QStringLiteral("1"));
    type(3, Column::Unit, QStringLiteral("c "));
    type(3, Column::Words, QStringLiteral("sugar"));
    type(1, Column::Quantity, QStringLiteral("3"));

    c.txtServings->setText(QStringLiteral("8"));
    QTest::mouseClick(button("Command2"), Qt::LeftButton);
    // From 4 to 8 servings doubles each base: flour 1½ to 3, the edited eggs 3 to 6, the new sugar
    // 1 to 2. If the typed amounts had no base, only the flour would come out right.
    QCOMPARE(grid->rows()[0].quantity, QStringLiteral("3"));
    QCOMPARE(grid->rows()[1].quantity, QStringLiteral("6"));
    QCOMPARE(grid->rows()[3].quantity, QStringLiteral("2"));

    // Typed while the box shows 8: half of it belongs to the stored 4 servings.
    type(3, Column::Quantity, QStringLiteral("3"));
    c.txtServings->setText(QStringLiteral("4"));
    QTest::mouseClick(button("Command2"), Qt::LeftButton);
    // The eggs return to the 3 typed at 4 servings. The sugar was typed as 3 with 8 in the box, so
    // its base for 4 servings is 3 × 4/8 = 1½.
    QCOMPARE(grid->rows()[1].quantity, QStringLiteral("3"));
    QCOMPARE(grid->rows()[3].quantity, QStringLiteral("1\u00BD"));

    // Emptied, the quantity stays empty; a refused one stays refused.
    type(1, Column::Quantity, QString());
    type(0, Column::Quantity, QStringLiteral("lots"));
    QTest::mouseClick(button("Command2"), Qt::LeftButton);
    // Trimmed, so that a quantity of blanks counts as empty too.
    QCOMPARE(grid->rows()[1].quantity.trimmed(), QString());
    // Recalculate must not put the old amount back over the Err. The mark stays until a readable
    // quantity is typed, and Update is refused as long as it stands.
    QCOMPARE(grid->rows()[0].quantity, QStringLiteral("Err"));
    QVERIFY(!m_form->Update_Click());
    QCOMPARE(m_world->prompter.texts().last(),
             QStringLiteral("Please correct the quantity error - line 1"));

    // Typed with 4 in the box, so 2 is the base for the stored servings. At 2 servings flour
    // becomes 1, stored as 20; sugar 1½ becomes ¾, stored as 15. The emptied eggs and the heading
    // are stored with amount 0.
    type(0, Column::Quantity, QStringLiteral("2"));
    c.txtServings->setText(QStringLiteral("2"));
    QTest::mouseClick(button("Command2"), Qt::LeftButton);
    QVERIFY(m_form->Update_Click());
    QCOMPARE(storedRow(m_world->connection(), 12)->value(QStringLiteral("Ingredients")).toString(),
             QStringLiteral("20~c Flour~0~eaEggs~0~  *** Topping ***~15~c Sugar~"));
}

void TestDetailForm::closeBoxHides()
{
    open(12);
    QSignalSpy closed(m_form.get(), &DetailForm::closed);
    // close() must be accepted and hide the form, and closed must be sent exactly once each time
    // it hides. The Command1 button below has to behave the same way.
    QVERIFY(m_form->close());
    QVERIFY(!m_form->isVisible());
    QCOMPARE(closed.count(), 1);
    open(12); // the same form shows again
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QVERIFY(!m_form->isVisible());
    QCOMPARE(closed.count(), 2);
}

void TestDetailForm::fitsSmallScreens()
{
    open(12);
    // The layout's own lower limit. If a new control pushes it past 800 × 560, the form no longer
    // fits a small screen, and the message gives the size it needs.
    const QSize smallest = m_form->minimumSizeHint();
    QVERIFY2(smallest.width() <= 800 && smallest.height() <= 560,
             qPrintable(QStringLiteral("%1 x %2").arg(smallest.width()).arg(smallest.height())));
    m_form->resize(800, 560);
    // Lets the event loop run, so the layout has settled at the new size before the widths are
    // measured.
    QTest::qWait(20);
    m_form->grab().save(QStringLiteral("/tmp/editor_detailform_small.png"));
    // The two main frames share the width.
    const int ingredients = m_form->controls().ingredientsFrame->width();
    const int directions = m_form->controls().directionsFrame->width();
    // The frames need not match to the pixel; a difference of up to 19 still counts as an equal
    // share.
    QVERIFY(qAbs(ingredients - directions) < 20);
}

void TestDetailForm::failureInsideAHandlerIsReportedOnce_data()
{
    // The control is given by object name, which is also the name the error report must carry.
    // failAt says which of the prompter's calls fails.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("failAt");
    QTest::addColumn<QString>("title"); // typed before the click

    // Update refuses an empty title, Delete asks, the boxes tell a failed write.
    const struct
    {
        const char* control;
        const char* failAt;
        const char* title;
    } rows[] = {{"Update", "inform", ""},
                {"Delete", "confirm", "Apple pie"},
                {"Checkfavorite", "inform", "Apple pie"},
                {"checkIgnore", "inform", "Apple pie"}};
    for (const auto& row : rows)
        QTest::newRow(row.control) << QString::fromLatin1(row.control)
                                   << QString::fromLatin1(row.failAt)
                                   << QString::fromLatin1(row.title);
}

void TestDetailForm::failureInsideAHandlerIsReportedOnce()
{
    QFETCH(QString, control);
    QFETCH(QString, failAt);
    QFETCH(QString, title);
    open(12);
    // Makes the write behind either check box fail, so that the form has something to tell and
    // reaches the prompter's inform. Ignore is quoted because it is a keyword in SQLite.
    m_world->connection().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF Fav, \"Ignore\" ON CRecipe "
                       "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    m_form->controls().txtTitle->setText(title);
    // Messages from opening the form are dropped first, and only then is the prompter told to
    // fail. The failure therefore hits the click under test.
    m_world->prompter.shown.clear();
    m_world->prompter.failAt = failAt;
    QTest::mouseClick(m_form->findChild<QWidget*>(control), Qt::LeftButton);

    // The scripted failure has to come out as the standard report, with the control's name, the
    // number and the text.
    QCOMPARE(m_world->prompter.texts().last(),
             core::errorReportText(control, ScriptedPrompter::kScriptedFailure,
                                   QStringLiteral("Scripted failure")));
    // Exactly one entry: the failure ends the program once, with code 1, and is not handled a
    // second time further out.
    QCOMPARE(m_world->programEnds, QList<int>{1});
    const auto row = storedRow(m_world->connection(), 12);
    QVERIFY(row);
    QCOMPARE(row->value(QStringLiteral("Title")).toString(), QStringLiteral("Apple pie"));
    QCOMPARE(row->value(QStringLiteral("Fav")).toString(), QStringLiteral("0"));

    // The report is the last thing shown: no other button does anything now.
    const size_t shown = m_world->prompter.shown.size();
    QTest::mouseClick(button("Delete"), Qt::LeftButton);
    QCOMPARE(m_world->prompter.shown.size(), shown);
    QVERIFY(storedRow(m_world->connection(), 12));
}

// The recipe has to be deleted before its picture. In the other order a delete that fails would
// leave the recipe without its picture.
void TestDetailForm::pictureGoesOnlyWithTheRecipe()
{
    const QString file = m_world->folder.filePath(QStringLiteral("pictures.mdb"));
    store::createDatabaseFile(file);
    store::Connection pictures = store::Connection::open(file);
    store::Catalog(pictures).createTable(store::photosTableDef());
    // The picture belongs to recipe 12 by its number, stored here as text, and lives in a database
    // of its own.
    pictures.execute(QStringLiteral("INSERT INTO Photos (recipeid, suffix) VALUES ('12', 'jpg')"));
    const auto pictureCount = [&] {
        return pictures.scalar(QStringLiteral("SELECT count(*) FROM Photos")).toInt();
    };
    // Both the flag and the connection are set before the form is rebuilt, as the form from init()
    // was given services without this picture database.
    m_world->app.picturesAvailable = true;
    editor::FormServices services = m_world->services();
    services.pictures = &pictures;
    m_form = std::make_unique<DetailForm>(services);

    // A recipe that cannot be deleted keeps its picture.
    m_world->connection().execute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE DELETE ON CRecipe BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    open(12);
    m_world->prompter.confirms = {true};
    QCOMPARE(m_form->Delete_Click(), std::optional(store::Removal::Failed));
    QVERIFY(m_world->prompter.texts().last().startsWith(editor::messages::DeleteFailed));
    QVERIFY(storedRow(m_world->connection(), 12));
    QCOMPARE(pictureCount(), 1);

    // Once the recipe is gone, so is its picture.
    m_world->connection().execute(QStringLiteral("DROP TRIGGER refuse"));
    // With the trigger gone the same steps succeed, so the trigger alone made the difference
    // above.
    open(12);
    m_world->prompter.confirms = {true};
    QCOMPARE(m_form->Delete_Click(), std::optional(store::Removal::Removed));
    QVERIFY(!storedRow(m_world->connection(), 12));
    QCOMPARE(pictureCount(), 0);
}

// The form still shows recipe 12 of the first database while the program has moved on to another.
// Going by the number alone, a save or delete would hit a different recipe that happens to have
// the same one.
void TestDetailForm::recipeOfAnotherDatabaseIsNotWritten()
{
    open(12);
    const QString other = m_world->folder.filePath(QStringLiteral("Party.mdb"));
    editortest::makeDatabase(other, core::HandheldKind::Palm);
    // From here on the world's connection() is the one to Party.mdb, while the form keeps the
    // recipe it loaded before.
    QCOMPARE(m_world->database->OpenRecipeDatabase(other).outcome, store::DbOutcome::Done);
    addApplePie(m_world->connection(), 12); // the same number in the other database
    m_world->prompter.shown.clear();

    auto* favourite = m_form->findChild<QCheckBox*>(QStringLiteral("Checkfavorite"));
    QTest::mouseClick(favourite, Qt::LeftButton);
    // The click ticks the box first. As nothing was stored, the form has to take the tick back.
    QVERIFY(!favourite->isChecked()); // the tick shows only what is stored
    m_form->controls().txtTitle->setText(QStringLiteral("Pear tart"));
    QVERIFY(!m_form->Update_Click());
    // An empty result and no question: the delete stops before it asks the user to confirm.
    QCOMPARE(m_form->Delete_Click(), std::nullopt);
    // One message for each of the three attempts: the check box, Update and Delete.
    QCOMPARE(m_world->prompter.texts(), QStringList(3, editor::messages::RecipeNotOpen));
    const auto row = storedRow(m_world->connection(), 12);
    QCOMPARE(row->value(QStringLiteral("Title")).toString(), QStringLiteral("Apple pie"));
    QCOMPARE(row->value(QStringLiteral("Fav")).toString(), QStringLiteral("0"));
    // A refusal is an ordinary answer and not a failure, so the program is not ended.
    QVERIFY(m_world->programEnds.isEmpty());
}

void TestDetailForm::recipeIdCannotBeEdited()
{
    open(12);
    QLineEdit* id = m_form->controls().txtRecipeID;
    QVERIFY(id->isReadOnly());
    // The keys are sent to the focused box on purpose. A read-only box ignores them, and the form
    // must not count the attempt as a change.
    id->setFocus();
    QTest::keyClicks(id, QStringLiteral("99"));
    QCOMPARE(id->text(), QStringLiteral("12"));
    QVERIFY(!m_form->hasUnsavedChanges());
}

void TestDetailForm::gridShowsHeadingsAndRefusesUnknownUnitWords()
{
    open(12);
    units::IngredientGrid* grid = m_form->controls().grdIngredients;
    QVERIFY(grid->horizontalHeader()->isVisible());
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Qty"));
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Unit"));
    QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Ingredient"));

    // The form's grid tells the user through the program's prompter.
    auto* rows = grid->ingredients();
    // A known word is accepted and turned into its unit, here clove into "x ". An unknown one
    // makes setData return false and leaves the unit that was there.
    QVERIFY(rows->setData(rows->index(0, 1), QStringLiteral("clove")));
    QCOMPARE(rows->rows().at(0).unit, QStringLiteral("x "));
    QVERIFY(!rows->setData(rows->index(0, 1), QStringLiteral("handful")));
    QCOMPARE(rows->rows().at(0).unit, QStringLiteral("x "));
    // Waits for the message, since it need not have been shown by the time setData returns.
    QTRY_COMPARE(int(m_world->prompter.shown.size()), 1);
    QVERIFY(m_world->prompter.shown.front().text.contains(QLatin1String("handful")));
}

void TestDetailForm::enterInServingsRecalculates()
{
    open(12);
    QLineEdit* servings = m_form->controls().txtServings;
    servings->selectAll();
    QTest::keyClicks(servings, QStringLiteral("8"));
    // Typing 8 changes nothing yet. Only Return starts the calculation, 1½ × 8/4 = 3, so
    // half-typed numbers do not scale the grid.
    QCOMPARE(m_form->controls().grdIngredients->ingredients()->rows().at(0).quantity,
             QString::fromUtf8("1½"));
    QTest::keyClick(servings, Qt::Key_Return);
    QCOMPARE(m_form->controls().grdIngredients->ingredients()->rows().at(0).quantity,
             QStringLiteral("3"));
    // Return belongs to the servings box here and must not also set off a button that hides the
    // form.
    QVERIFY(m_form->isVisible());
}

void TestDetailForm::dropDownsTakeOnlyTheirEntries()
{
    open(12);
    QComboBox* category = m_form->controls().category;
    QCOMPARE(category->currentText(), QStringLiteral("Desserts"));
    // The box has a line edit, but a read-only one. That is why the letters below are sent to the
    // line edit and still only choose among the entries.
    QVERIFY(category->lineEdit()->isReadOnly());
    // Typed letters pick the entry whose name begins with them; others change nothing.
    QTest::keyClicks(category->lineEdit(), QStringLiteral("s"));
    QCOMPARE(category->currentText(), QStringLiteral("Soups"));
    // Letters typed in quick succession are taken as one search. The pause lets the x start a new
    // one; without it the search could be for "sx".
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(category->lineEdit(), QStringLiteral("x"));
    QCOMPARE(category->currentText(), QStringLiteral("Soups"));
    // Typing must not have added an entry of its own to the list.
    QCOMPARE(category->count(), 3);
}

void TestDetailForm::closeAsksAboutUnsavedChanges_data()
{
    addCloseQuestionRows();
}

void TestDetailForm::closeAsksAboutUnsavedChanges()
{
    QFETCH(QString, how);
    QFETCH(int, reply);
    // The rows name different ways to close the form, and each has to ask the same question.
    const auto closeForm = [&] { closeFormBy(how, m_form.get()); };
    QSignalSpy closed(m_form.get(), &DetailForm::closed);

    // Unchanged, or only the check boxes (written at once): no question.
    open(12);
    QTest::mouseClick(m_form->findChild<QCheckBox*>(QStringLiteral("Checkfavorite")),
                      Qt::LeftButton);
    closeForm();
    QVERIFY(!m_form->isVisible());
    QVERIFY(m_world->prompter.shown.empty());

    open(12);
    m_form->controls().txtPrepTime->setText(QStringLiteral("2 hours"));
    // The answer is scripted before the form closes, because the question comes up during the
    // close itself.
    m_world->prompter.replies = {core::Reply(reply)};
    closeForm();
    QCOMPARE(m_world->prompter.shown.size(), size_t(1));
    QCOMPARE(m_world->prompter.shown.front().text, QStringLiteral("Save changes to Apple pie?"));
    const QString stored = storedRow(m_world->connection(), 12)->value("PrepTime").toString();
    switch (core::Reply(reply)) {
    case core::Reply::Yes:
        QCOMPARE(stored, QStringLiteral("2 hours"));
        QVERIFY(!m_form->isVisible());
        // Two, because the unchanged form was already closed once above. After Cancel the count
        // stays at 1.
        QCOMPARE(closed.count(), 2);
        break;
    case core::Reply::No:
        QCOMPARE(stored, QStringLiteral("1 hour"));
        QVERIFY(!m_form->isVisible());
        QCOMPARE(closed.count(), 2);
        break;
    case core::Reply::Cancel:
        QCOMPARE(stored, QStringLiteral("1 hour"));
        QVERIFY(m_form->isVisible());
        // Cancel must give the user back the form with the edit still in it, not a freshly loaded
        // recipe.
        QCOMPARE(m_form->controls().txtPrepTime->text(), QStringLiteral("2 hours"));
        QCOMPARE(closed.count(), 1);
        break;
    }
}

void TestDetailForm::openingAnotherRecipeAsksAboutUnsavedChanges_data()
{
    // Refused applies only together with the answer Yes, since nothing but a save can be refused.
    QTest::addColumn<int>("reply");
    QTest::addColumn<bool>("refused"); // the edit is one that Update refuses
    QTest::addRow("Save") << int(core::Reply::Yes) << false;
    QTest::addRow("Discard") << int(core::Reply::No) << false;
    QTest::addRow("Cancel") << int(core::Reply::Cancel) << false;
    QTest::addRow("Save, refused") << int(core::Reply::Yes) << true;
}

// Opening a recipe from the listing over unsaved edits asks the question Close
// asks; Cancel, or a save that is refused, keeps the edited recipe open.
void TestDetailForm::openingAnotherRecipeAsksAboutUnsavedChanges()
{
    QFETCH(int, reply);
    QFETCH(bool, refused);
    addApplePie(m_world->connection(), 13);
    // Gives recipe 13 a title of its own, so the title box shows which of the two recipes is open.
    m_world->connection().execute(
        QStringLiteral("UPDATE CRecipe SET Title = 'Pear tart' WHERE RecipeID = 13"));
    const editor::RecipeControls& c = m_form->controls();

    // Without changes the other recipe opens at once.
    open(12);
    QVERIFY(m_form->openFromListing(13));
    QCOMPARE(c.txtTitle->text(), QStringLiteral("Pear tart"));
    QVERIFY(m_world->prompter.shown.empty());

    QVERIFY(m_form->openFromListing(12));
    // An empty title is an edit that Update refuses. It also leaves the question without a name to
    // ask about, so the window's title, Recipe Details, takes its place.
    if (refused)
        c.txtTitle->clear();
    else
        c.txtPrepTime->setText(QStringLiteral("2 hours"));
    m_world->prompter.replies = {core::Reply(reply)};
    const bool opened = m_form->openFromListing(13);
    // The first message is the question. A refused save shows its own message after it, so looking
    // at the last one would not do.
    QCOMPARE(m_world->prompter.shown.front().text,
             refused ? QStringLiteral("Save changes to Recipe Details?")
                     : QStringLiteral("Save changes to Apple pie?"));
    const QVariantMap stored = *storedRow(m_world->connection(), 12);
    QVERIFY(m_form->isVisible());
    // Both cases end alike: recipe 12 stays open with its edits, and its row is untouched. Opening
    // 13 here would lose what was typed.
    if (refused || core::Reply(reply) == core::Reply::Cancel) {
        QVERIFY(!opened);
        QCOMPARE(m_form->recipe()->recipeId, qint64(12));
        QCOMPARE(c.txtTitle->text(), refused ? QString() : QStringLiteral("Apple pie"));
        QCOMPARE(c.txtPrepTime->text(),
                 refused ? QStringLiteral("1 hour") : QStringLiteral("2 hours"));
        QCOMPARE(stored.value("PrepTime").toString(), QStringLiteral("1 hour"));
        QCOMPARE(stored.value("Title").toString(), QStringLiteral("Apple pie"));
        return;
    }
    QVERIFY(opened);
    QCOMPARE(m_form->recipe()->recipeId, qint64(13));
    QCOMPARE(c.txtTitle->text(), QStringLiteral("Pear tart"));
    // Recipe 13 opens after either answer. The difference lies in the row left behind: Save stored
    // the new time, Discard kept the old one.
    QCOMPARE(stored.value("PrepTime").toString(), core::Reply(reply) == core::Reply::Yes
                                                      ? QStringLiteral("2 hours")
                                                      : QStringLiteral("1 hour"));
}

void TestDetailForm::savingTakesTheTextOfAnOpenCellEditor_data()
{
    addOpenEditorRows();
}

// A save that leaves a cell editor open (a shortcut, a button that takes no
// focus, the close box) still saves what is typed in it.
void TestDetailForm::savingTakesTheTextOfAnOpenCellEditor()
{
    QFETCH(QString, how);
    QFETCH(QString, grid);
    open(12);
    // An editor in a cell needs the keyboard focus, and that needs an active window. Being
    // visible, as open() ensures, is not enough.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    const editor::RecipeControls& c = m_form->controls();
    QLineEdit* editor = nullptr;
    if (grid == QLatin1String("ingredients")) {
        editor = typeIntoOpenEditor(c.grdIngredients, 1, units::IngredientGridModel::Words,
                                    QStringLiteral("duck eggs"));
    } else {
        // The nutrition grid is opened first, since the form does not start with that panel in
        // view.
        m_form->Nutrition_Click();
        editor = typeIntoOpenEditor(c.grdNutrition, 1, 1, QStringLiteral("42")); // protein
    }
    // Without an open editor the save below would prove nothing about unfinished typing.
    QVERIFY(editor);
    saveWithOpenEditor(how, m_form.get(), editor, button("Update"), m_world->prompter);

    QVERIFY(!m_form->isVisible());
    const QVariantMap stored = *storedRow(m_world->connection(), 12);
    if (grid == QLatin1String("ingredients")) {
        // The typed words are stored with capitals, like any other ingredient, and the lines
        // around them are unchanged.
        QCOMPARE(stored.value("Ingredients").toString(),
                 QStringLiteral("30~c Flour~40~eaDuck Eggs~0~  *** Topping ***~"));
    } else {
        QCOMPARE(stored.value("PROTEIN").toInt(), 42);
        // Saving one nutrition value must not disturb the others; the energy keeps its stored 500.
        QCOMPARE(stored.value("ENERG_KCAL").toInt(), 500);
    }
}

// Supplies a main() with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file; without that include its meta-object
// code would be missing at link time.
QTEST_MAIN(TestDetailForm)
#include "tst_detailform.moc"
