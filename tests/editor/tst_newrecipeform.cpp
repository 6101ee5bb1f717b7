/*
 * Drives a NewRecipeForm against a FormWorld and checks what the form shows, what it asks and what
 * ends up in the stored recipe. A new world and form are built for each test, typeRecipe() fills
 * in one standard recipe, and the test then saves, closes or pastes by mouse click or direct call.
 * Results are read from the form's controls, from signal spies, from the messages gathered in the
 * prompter and from the database row. Answers to questions must be placed in the prompter before
 * the action that asks them. The expected numbers 90000 and 90001 depend on starting with no
 * recipe stored.
 */
#include "FormFixture.h"
#include "editor/EditorMessages.h"
#include "editor/NewRecipeForm.h"
#include "units/IngredientGrid.h"


#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using editor::NewRecipeForm;
using editortest::storedRow;
using units::IngredientGridModel;

class TestNewRecipeForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithAnEmptyRecipe();
    void savesRecipesOneAfterAnother();
    void refusesWithoutTitle();
    void refusesInMyRecipes();
    void closeHidesTheForm();
    void pasteRequestAndDone();
    void blankClipboardChangesNothing_data();
    void blankClipboardChangesNothing();
    void pastedIngredientsReplaceTypedRowsOnlyWhenAgreed();
    void closeAsksAboutUnsavedChanges_data();
    void closeAsksAboutUnsavedChanges();
    void savingTakesTheTextOfAnOpenCellEditor_data();
    void savingTakesTheTextOfAnOpenCellEditor();

private:
    QPushButton* button(const char* name) const;
    void typeRecipe(const QString& title);

    // Declared before the form so that it is destroyed after it: members go in reverse order, and
    // the form works on services that belong to this world.
    std::unique_ptr<FormWorld> m_world;
    std::unique_ptr<NewRecipeForm> m_form;
};

void TestNewRecipeForm::init()
{
    m_world = std::make_unique<FormWorld>();
    // Building the form does not show it; a test calls start() for that, which lets it attach
    // signal spies first.
    m_form = std::make_unique<NewRecipeForm>(m_world->services());
}

void TestNewRecipeForm::cleanup()
{
    // Same order as the members' destruction: the form goes while the services it was given still
    // exist.
    m_form.reset();
    m_world.reset();
}

QPushButton* TestNewRecipeForm::button(const char* name) const
{
    auto* found = m_form->findChild<QPushButton*>(QLatin1String(name));
    // Stops the whole test program with the missing name. Callers use the result without a null
    // check, so a renamed button is reported here instead of crashing at the click.
    if (!found)
        qFatal("no button %s", name);
    return found;
}

// Fills in the recipe that the stored-row checks expect. Only the title varies; the grid is
// written through its model, without opening a cell editor. The form must be empty first, because
// the key clicks add to text that is already there.
void TestNewRecipeForm::typeRecipe(const QString& title)
{
    const editor::RecipeControls& c = m_form->controls();
    QTest::keyClicks(c.txtTitle, title);
    editor::selectName(c.category, QStringLiteral("Desserts"));
    c.txtOven->setText(QStringLiteral("350"));
    // The three blanks are deliberate: the saved directions are expected to hold a single one, as
    // "!!Mix well.".
    QTest::keyClicks(c.txtDirections, QStringLiteral("Mix   well."));
    auto* grid = c.grdIngredients->ingredients();
    // Stored as 30, since a whole unit counts 20 in the ingredient text: 1 1/2 x 20 = 30.
    grid->setData(grid->index(0, IngredientGridModel::Quantity), QStringLiteral("1 1/2"));
    grid->setData(grid->index(0, IngredientGridModel::Unit), QStringLiteral("c"));
    grid->setData(grid->index(0, IngredientGridModel::Words), QStringLiteral("flour"));
}

void TestNewRecipeForm::startsWithAnEmptyRecipe()
{
    QVERIFY(m_form->start());
    // The checks on button positions below need a window that has been shown and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    const editor::RecipeControls& c = m_form->controls();
    QCOMPARE(m_form->windowTitle(), QStringLiteral("New Recipe"));
    QCOMPARE(c.txtServings->text(), QStringLiteral("4"));
    // The number is on show before anything is saved; the first save in an empty database then
    // stores the recipe under it.
    QCOMPARE(c.txtRecipeID->text(), QStringLiteral("90000"));
    QCOMPARE(c.category->objectName(), QStringLiteral("Category"));
    QCOMPARE(c.category->currentText(), QStringLiteral("Desserts")); // first by name
    QCOMPARE(c.style->currentText(), QStringLiteral("American"));
    QVERIFY(c.txtTitle->text().isEmpty());
    // An empty recipe still has one blank row, which is where typeRecipe() writes.
    QCOMPARE(c.grdIngredients->ingredients()->rowCount(), 1);
    QCOMPARE(c.ingredientsFrame->title(), QStringLiteral("Ingredients"));
    QVERIFY(c.grdIngredients->horizontalHeader()->isVisible());
    for (const auto& [column, heading] : {std::pair{IngredientGridModel::Quantity, "Qty"},
                                          std::pair{IngredientGridModel::Unit, "Unit"},
                                          std::pair{IngredientGridModel::Words, "Ingredient"}})
        QCOMPARE(c.grdIngredients->model()->headerData(column, Qt::Horizontal).toString(),
                 QLatin1String(heading));
    QCOMPARE(c.ovenFrame->title(), QStringLiteral("Oven \u00B0F"));

    const QStringList order = {QStringLiteral("Favorite"), QStringLiteral("Paste Recipe"),
                               QStringLiteral("Nutrition"), QStringLiteral("Save Recipe"),
                               QStringLiteral("Close")};
    // Below any valid position, so that a first button at x = 0 passes too.
    int lastX = -1;
    for (const QString& caption : order) {
        QAbstractButton* found = nullptr;
        // Searching for QAbstractButton finds check boxes as well as push buttons. The match is by
        // caption, not by object name, because the captions and their order are what is tested
        // here.
        for (QAbstractButton* b : m_form->findChildren<QAbstractButton*>())
            if (b->text() == caption)
                found = b;
        QVERIFY2(found && found->isVisible(), qPrintable(caption));
        // x() counts from the parent widget. A strictly larger value than the last one means the
        // buttons stand left to right in the order of the list.
        QVERIFY2(found->x() > lastX, qPrintable(caption));
        lastX = found->x();
    }
    typeRecipe(QStringLiteral("Apple pie"));
    m_form->resize(900, 640);
    QTest::qWait(20);
    // A picture to look at; the result of save() is not checked, so the test does not depend on
    // the file being written.
    m_form->grab().save(QStringLiteral("/tmp/editor_newform.png"));
    // The hint does not depend on the resize to 900 above: it tells how narrow the layout can get,
    // and the form has to fit a width of 800.
    QVERIFY(m_form->minimumSizeHint().width() <= 800);
}

void TestNewRecipeForm::savesRecipesOneAfterAnother()
{
    QVERIFY(m_form->start());
    // Must exist before the click, as a spy records just what is emitted after it was made.
    QSignalSpy saved(m_form.get(), &NewRecipeForm::saved);
    typeRecipe(QStringLiteral("Apple pie"));
    m_form->findChild<QCheckBox*>(QStringLiteral("ChkFav"))->setChecked(true);
    QTest::mouseClick(button("Save"), Qt::LeftButton);
    QVERIFY(m_world->prompter.shown.empty());
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.at(0).at(0).toLongLong(), 90000);

    const auto first = storedRow(m_world->connection(), 90000);
    QVERIFY(first);
    QCOMPARE(first->value(QStringLiteral("Title")).toString(), QStringLiteral("Apple pie"));
    // The row holds the key of the category, not its name or its place in the list: Desserts is
    // entry 0 of the box and is stored as 23.
    QCOMPARE(first->value(QStringLiteral("Category")).toString(), QStringLiteral("23"));
    QCOMPARE(first->value(QStringLiteral("Style")).toString(), QStringLiteral("21"));
    QCOMPARE(first->value(QStringLiteral("Servings")).toInt(), 4);
    QCOMPARE(first->value(QStringLiteral("Fav")).toString(), QStringLiteral("1"));
    QCOMPARE(first->value(QStringLiteral("Ignore")).toString(), QStringLiteral("0"));
    // The quantity 1 1/2 has become 30, the word got a capital letter, and a ~ closes the quantity
    // and the words.
    QCOMPARE(first->value(QStringLiteral("Ingredients")).toString(), QStringLiteral("30~c Flour~"));
    QCOMPARE(first->value(QStringLiteral("Directions")).toString(), QStringLiteral("!!Mix well."));

    // Ready for the next recipe, which gets the next number.
    const editor::RecipeControls& c = m_form->controls();
    QVERIFY(m_form->isVisible());
    // The form moves on to the next number by itself; without this a second save would meet the
    // number just used.
    QCOMPARE(c.txtRecipeID->text(), QStringLiteral("90001"));
    QVERIFY(c.txtTitle->text().isEmpty());
    QVERIFY(c.txtOven->text().isEmpty());
    QCOMPARE(c.txtServings->text(), QStringLiteral("4"));
    // Back on the first entry, the same choice the form starts with.
    QCOMPARE(c.category->currentIndex(), 0);
    QVERIFY(!m_form->findChild<QCheckBox*>(QStringLiteral("ChkFav"))->isChecked());
    QCOMPARE(c.grdIngredients->ingredients()->rowCount(), 1);

    typeRecipe(QStringLiteral("Banana bread"));
    // Called directly here for its return value: the number of the stored recipe, or nullopt when
    // the save is refused.
    QCOMPARE(m_form->Save_Click(), std::optional<qint64>(90001));
    // Shows that clearing the favorite tick after the first save reaches the next stored row, not
    // just the check box.
    QCOMPARE(storedRow(m_world->connection(), 90001)->value(QStringLiteral("Fav")).toString(),
             QStringLiteral("0"));
}

void TestNewRecipeForm::refusesWithoutTitle()
{
    QVERIFY(m_form->start());
    // Four leading blanks make the title count as missing, although letters follow them.
    typeRecipe(QStringLiteral("    Pie"));
    QCOMPARE(m_form->Save_Click(), std::nullopt);
    QCOMPARE(m_world->prompter.texts(), QStringList{editor::messages::NoTitle});
    QCOMPARE(editortest::recipeCount(m_world->connection()), 0);
    // A refused save leaves the typed text as it was, blanks included, so the user can correct it.
    QCOMPARE(m_form->controls().txtTitle->text(), QStringLiteral("    Pie"));
}

void TestNewRecipeForm::refusesInMyRecipes()
{
    // The form has to go first: replacing m_world destroys the old world, whose services this form
    // was built with.
    m_form.reset();
    m_world = std::make_unique<FormWorld>(QStringLiteral("MyRecipes.mdb"));
    m_form = std::make_unique<NewRecipeForm>(m_world->services());
    // Attached to the new form; a spy on the one built by init() would see nothing of this
    // start().
    QSignalSpy closed(m_form.get(), &NewRecipeForm::closed);
    QVERIFY(!m_form->start());
    QVERIFY(!m_form->isVisible());
    // closed is emitted even though the form was not shown, so whoever waits for that signal
    // learns that the form is finished.
    QCOMPARE(closed.count(), 1);
    QCOMPARE(m_world->prompter.shown.size(), size_t(1));
    const auto& shown = m_world->prompter.shown.front();
    QCOMPARE(shown.text,
             QStringLiteral("Please add the recipe into another database other than MyRecipes"));
    QCOMPARE(shown.title, QStringLiteral("Adding to MyRecipes not permitted"));
    QCOMPARE(shown.icon, core::Icon::Warning);
}

void TestNewRecipeForm::closeHidesTheForm()
{
    QVERIFY(m_form->start());
    QSignalSpy closed(m_form.get(), &NewRecipeForm::closed);
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QVERIFY(!m_form->isVisible());
    QCOMPARE(closed.count(), 1);
    // Closing hides the form and keeps the object, so the same form can be started again.
    QVERIFY(m_form->start());
    QVERIFY(m_form->isVisible());
}

void TestNewRecipeForm::pasteRequestAndDone()
{
    // The form asks for the paste window and says when a recipe is done with;
    // the window itself belongs to the program's shell.
    QSignalSpy requested(m_form.get(), &NewRecipeForm::smartPasteRequested);
    QSignalSpy done(m_form.get(), &NewRecipeForm::smartPasteDone);
    QVERIFY(m_form->start());
    QVERIFY(button("cmdSmartPaste")->isEnabled());
    button("cmdSmartPaste")->click();
    // The click does no more than emit the request; the paste calls further down play the part of
    // the window that answers it.
    QCOMPARE(requested.count(), 1);
    QCOMPARE(done.count(), 0);

    m_form->pasteTitle(QStringLiteral("Shortbread"));
    // The fields are quantity, unit and words, with the last one left blank.
    m_form->pasteIngredients({{QStringLiteral("2"), QStringLiteral("c "), QStringLiteral("flour"), {}}});
    m_form->pasteDirections(QStringLiteral("Rub in the butter."));
    const editor::RecipeControls& c = m_form->controls();
    QCOMPARE(c.txtTitle->text(), QStringLiteral("Shortbread"));
    QCOMPARE(c.txtDirections->toPlainText(), QStringLiteral("Rub in the butter."));
    QCOMPARE(c.grdIngredients->ingredients()->rows().at(0).words, QStringLiteral("flour"));

    QTest::mouseClick(button("Save"), Qt::LeftButton);
    QCOMPARE(done.count(), 1);
    QVERIFY(m_form->isVisible()); // ready for the next recipe
    QCOMPARE(m_form->controls().txtTitle->text(), QString());
    m_form->close();
    // Saving and closing both end the work on a recipe, so the count goes from 1 after the save to
    // 2 here.
    QCOMPARE(done.count(), 2);
}

void TestNewRecipeForm::blankClipboardChangesNothing_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("empty") << QString();
    QTest::newRow("spaces") << QStringLiteral("   ");
    QTest::newRow("line breaks") << QStringLiteral("\r\n\r\n");
}

void TestNewRecipeForm::blankClipboardChangesNothing()
{
    QFETCH(QString, clipboard);
    QVERIFY(m_form->start());
    typeRecipe(QStringLiteral("Apple pie"));
    // A copy of the whole draft, so that the comparison at the end also notices changes in fields
    // that the paste calls do not name.
    const editor::RecipeDraft typed = m_form->currentDraft();
    // What the paste window hands over for a blank clipboard.
    m_form->pasteTitle(clipboard);
    // Three rows with nothing in them, the grid's counterpart of a blank text. They must not wipe
    // the typed flour row.
    m_form->pasteIngredients(units::IngredientRows(3));
    m_form->pasteDirections(clipboard);
    QVERIFY(m_form->currentDraft() == typed);
    // Blank rows are dropped before the question about replacing typed ingredients comes up.
    QVERIFY(m_world->prompter.shown.empty());
}

void TestNewRecipeForm::pastedIngredientsReplaceTypedRowsOnlyWhenAgreed()
{
    QVERIFY(m_form->start());
    typeRecipe(QStringLiteral("Apple pie"));
    auto* grid = m_form->controls().grdIngredients->ingredients();
    // Held by value, because the paste below may change the rows inside the grid.
    const units::IngredientRows typed = grid->rows();
    const units::IngredientRows sugar{{QStringLiteral("2"), QStringLiteral("c "), QStringLiteral("sugar"), {}}};

    // The next yes-or-no question is answered with no; the paste must then leave the grid alone.
    m_world->prompter.confirms = {false};
    m_form->pasteIngredients(sugar);
    // Messages pile up in shown, so the latest one is at the back.
    QCOMPARE(m_world->prompter.shown.back().text, editor::messages::ReplaceTypedIngredients);
    QCOMPARE(grid->rows(), typed);

    m_world->prompter.confirms = {true};
    m_form->pasteIngredients(sugar);
    QCOMPARE(grid->rows().at(0).words, QStringLiteral("sugar"));

    // Rows that were pasted are replaced by the next paste without a question.
    const size_t asked = m_world->prompter.shown.size();
    m_form->pasteIngredients({{QStringLiteral("3"), QStringLiteral("ea"), QStringLiteral("eggs"), {}}});
    // An unchanged count is the proof that nothing was asked. Sugar came from a paste, so eggs may
    // replace it at once.
    QCOMPARE(m_world->prompter.shown.size(), asked);
    QCOMPARE(grid->rows().at(0).words, QStringLiteral("eggs"));
}

void TestNewRecipeForm::closeAsksAboutUnsavedChanges_data()
{
    // Supplies the columns how and reply that the test fetches: a way to close the form and the
    // answer to give.
    addCloseQuestionRows();
}

void TestNewRecipeForm::closeAsksAboutUnsavedChanges()
{
    QFETCH(QString, how);
    QFETCH(int, reply);
    const auto closeForm = [&] { closeFormBy(how, m_form.get()); };

    // Nothing typed: no question.
    QVERIFY(m_form->start());
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    closeForm();
    QVERIFY(!m_form->isVisible());
    QVERIFY(m_world->prompter.shown.empty());

    // The same form is opened again, so the first, silent close must not have left anything
    // behind.
    QVERIFY(m_form->start());
    typeRecipe(QStringLiteral("Apple pie"));
    // The reply travels through the data table as an int and is turned back into the enum here. It
    // has to be set before closeForm(), which asks the question.
    m_world->prompter.replies = {core::Reply(reply)};
    closeForm();
    QCOMPARE(m_world->prompter.shown.size(), size_t(1));
    QCOMPARE(m_world->prompter.shown.front().text, QStringLiteral("Save changes to Apple pie?"));
    const qint64 stored = editortest::recipeCount(m_world->connection());
    // Yes stores and hides, unlike the Save button, which keeps the form open for another recipe.
    // No hides without storing. Cancel does neither and keeps the typed title.
    switch (core::Reply(reply)) {
    case core::Reply::Yes:
        QCOMPARE(stored, 1);
        QVERIFY(!m_form->isVisible());
        break;
    case core::Reply::No:
        QCOMPARE(stored, 0);
        QVERIFY(!m_form->isVisible());
        break;
    case core::Reply::Cancel:
        QCOMPARE(stored, 0);
        QVERIFY(m_form->isVisible());
        QCOMPARE(m_form->controls().txtTitle->text(), QStringLiteral("Apple pie"));
        break;
    }
}

void TestNewRecipeForm::savingTakesTheTextOfAnOpenCellEditor_data()
{
    addOpenEditorRows();
}

// A save that leaves a cell editor open (a shortcut, a button that takes no
// focus, the close box) still saves what is typed in it.
void TestNewRecipeForm::savingTakesTheTextOfAnOpenCellEditor()
{
    QFETCH(QString, how);
    QFETCH(QString, grid);
    QVERIFY(m_form->start());
    // Active, not just exposed: the cell editor needs the keyboard focus, which goes to the active
    // window.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    typeRecipe(QStringLiteral("Apple pie"));
    const editor::RecipeControls& c = m_form->controls();
    QLineEdit* editor = nullptr;
    if (grid == QLatin1String("ingredients")) {
        editor = typeIntoOpenEditor(c.grdIngredients, 0, IngredientGridModel::Words,
                                    QStringLiteral("rye flour"));
    } else {
        // The nutrition table is hidden while the directions show, so the view is switched before
        // a cell in it is edited.
        m_form->Nutrition_Click();
        editor = typeIntoOpenEditor(c.grdNutrition, 1, 1, QStringLiteral("7")); // protein
    }
    QVERIFY(editor);
    // The editor is still open at this point; its text has not been committed to the grid by the
    // test.
    saveWithOpenEditor(how, m_form.get(), editor, button("Save"), m_world->prompter);

    const auto stored = storedRow(m_world->connection(), 90000);
    QVERIFY(stored);
    // The edited cell changes and the other grid keeps its value: "rye flour" replaces flour as
    // Rye Flour while the quantity stays 30.
    QCOMPARE(stored->value("Ingredients").toString(), grid == QLatin1String("ingredients")
                                                          ? QStringLiteral("30~c Rye Flour~")
                                                          : QStringLiteral("30~c Flour~"));
    QCOMPARE(stored->value("PROTEIN").toInt(), grid == QLatin1String("nutrition") ? 7 : 0);
}

// Supplies main() and runs the private slots as tests. The moc include has to follow, because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestNewRecipeForm)
#include "tst_newrecipeform.moc"
