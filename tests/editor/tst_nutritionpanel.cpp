/*
 * Checks the nutrition table that DetailForm and NewRecipeForm show in place of the directions:
 * switching views, calculating, marking ingredient lines and storing the values. A FakeCalculator
 * takes the place of the nutrition library, so a test sets its status and answer, clicks Calculate
 * and compares the table, the red rows and the stored record. Recipe 12, with twelve ingredient
 * lines, is in the database before each test, and openDetail() must load a recipe before the
 * detail form's table is used. The table shows whole numbers while the totals keep their
 * fractions, and several expected values depend on which of the two is used.
 */
#include "FormFixture.h"
#include "editor/DetailForm.h"
#include "editor/EditorMessages.h"
#include "editor/NewRecipeForm.h"
#include "units/IngredientGrid.h"

#include <QColor>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

using editor::NutritionLineStatus;
using editor::NutritionValues;
using editortest::insertRow;
using editortest::storedRow;
using units::IngredientGridModel;

namespace {

// The nutrition library as the forms see it: records what each call was
// given and answers with a set result.
class FakeCalculator final : public editor::NutritionCalculator
{
public:
    // Adds its answer to the totals instead of setting them, so a caller that does not clear them
    // first is found out: a second run would give 612.6 + 612.6 = 1225.2 calories.
    qint16 analyse(const QString& ingredients, NutritionValues& totals, float servings,
                   NutritionLineStatus& lines, const QString& recipeName) override
    {
        // Noted before the status is looked at, so a call that ends in DatabaseMissing is recorded
        // too.
        given << ingredients;
        givenServings << servings;
        givenNames << recipeName;
        if (status == editor::nutritionStatus::DatabaseMissing)
            return status; // nothing analysed, nothing written
        for (size_t i = 0; i < totals.size(); ++i)
            totals[i] += answer[i];
        // The rest of the list is 0, which is also the index of the first ingredient line. Entries
        // that name no line therefore have to be -1, as in the default of unmatched.
        lines.fill(0);
        // Copies without a bound of its own: unmatched must not hold more entries than the status
        // list.
        std::copy(unmatched.begin(), unmatched.end(), lines.begin());
        return status;
    }

    QStringList given;
    QList<float> givenServings;
    QStringList givenNames;
    qint16 status = editor::nutritionStatus::AllMatched;
    // In the order of the table rows, from calories to cholesterol. The fractions are chosen to
    // show rounding: 612.6 goes up, 20.4 goes down and 6.5 is a half.
    NutritionValues answer = {612.6, 30.2, 20.4, 8, 75.5, 6.5, 900.4, 45};
    // Ten entries of -1: no line is unmatched.
    std::vector<qint16> unmatched = std::vector<qint16>(10, -1);
};

// An ingredient text of `count` lines: 1 cup of food1, food2, ...
QString lines(int count)
{
    QString text;
    // Counts from 1, so lines(2) gives "20~c food1~20~c food2~". The numbered names keep the lines
    // apart when a whole text is compared.
    for (int i = 1; i <= count; ++i)
        text += QStringLiteral("20~c food%1~").arg(i);
    return text;
}

QStringList column(const QTableWidget* grid, int col)
{
    QStringList texts;
    // item() returns null for a cell that was not filled, so the column needs an item in each row.
    for (int row = 0; row < grid->rowCount(); ++row)
        texts << grid->item(row, col)->text();
    return texts;
}

bool wordsRed(const IngredientGridModel* model, int row)
{
    // Compares with pure red. A row without a colour of its own yields an invalid QColor, which is
    // not equal to it and counts as unmarked.
    return model->data(model->index(row, IngredientGridModel::Words), Qt::ForegroundRole)
               .value<QColor>() == QColor(255, 0, 0);
}

} // namespace

class TestNutritionPanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void detailFormSwitchesBetweenDirectionsAndNutrition();
    void calculateTakesTheRecipeAsStored();
    void unmatchedLinesTurnRed();
    void missingDatabaseIsTold();
    void updateStoresWhatTheTableShows_data();
    void updateStoresWhatTheTableShows();
    void updateKeepsStoredFractionsLeftAlone();
    void newRecipeStoresTypedValues();

private:
    void openDetail(qint64 id);
    QTableWidget* table(const QWidget& form) const;

    // The order of these three matters: destruction runs backwards, so the form goes first, then
    // the calculator it refers to, then the world with its services.
    std::unique_ptr<FormWorld> m_world;
    std::unique_ptr<FakeCalculator> m_fake;
    std::unique_ptr<editor::DetailForm> m_detail;
};

void TestNutritionPanel::init()
{
    m_world = std::make_unique<FormWorld>();
    m_fake = std::make_unique<FakeCalculator>();
    m_detail = std::make_unique<editor::DetailForm>(m_world->services());
    // Passed by reference and used at later clicks. The fake must outlive the form, and a test can
    // change its status or answer after this call.
    m_detail->setNutritionCalculator(*m_fake);
    // Four of the eight nutrition values are given; the others are left out and show as 0 in the
    // table. The ingredient text of twelve lines leaves a spare row with index 12 in the grid.
    insertRow(m_world->connection(), {{QStringLiteral("RecipeID"), 12},
                                      {QStringLiteral("Title"), QStringLiteral("Apple pie")},
                                      {QStringLiteral("Servings"), 4},
                                      {QStringLiteral("Ingredients"), lines(12)},
                                      {QStringLiteral("Directions"), QStringLiteral("!!Bake.")},
                                      {QStringLiteral("ENERG_KCAL"), 500},
                                      {QStringLiteral("PROTEIN"), 20},
                                      {QStringLiteral("TOT_LIPID"), 10},
                                      {QStringLiteral("SODIUM"), 700}});
}

void TestNutritionPanel::cleanup()
{
    // The form is released before the calculator and the world that it still refers to.
    m_detail.reset();
    m_fake.reset();
    m_world.reset();
}

void TestNutritionPanel::openDetail(qint64 id)
{
    QVERIFY(m_detail->ShowRecipeDetail(id, true));
    // Waits for the window so that visibility and column widths can be checked right after this
    // call.
    QVERIFY(QTest::qWaitForWindowExposed(m_detail.get()));
}

QTableWidget* TestNutritionPanel::table(const QWidget& form) const
{
    return form.findChild<QTableWidget*>(QStringLiteral("grdNutrition"));
}

void TestNutritionPanel::detailFormSwitchesBetweenDirectionsAndNutrition()
{
    openDetail(12);
    const editor::RecipeControls& c = m_detail->controls();
    QPushButton* nutrition = formButton(*m_detail, "Nutrition");
    QPushButton* analyse = formButton(*m_detail, "cmdAnalyse");
    QCOMPARE(c.directionsFrame->objectName(), QStringLiteral("Frame3"));
    // The form opens on the directions, Calculate hidden.
    QCOMPARE(nutrition->text(), QStringLiteral("Nutrition"));
    QCOMPARE(c.directionsFrame->title(), QStringLiteral("Directions"));
    QVERIFY(c.txtDirections->isVisible());
    QVERIFY(!c.grdNutrition->isVisible());
    QVERIFY(!analyse->isVisible());

    QTest::mouseClick(nutrition, Qt::LeftButton);
    QCOMPARE(nutrition->text(), QStringLiteral("Directions"));
    QCOMPARE(c.directionsFrame->title(), QStringLiteral("Nutritional Information per Serving"));
    QVERIFY(!c.txtDirections->isVisible());
    QVERIFY(c.grdNutrition->isVisible());
    QVERIFY(analyse->isVisible());
    QCOMPARE(analyse->text(), QStringLiteral("Calculate"));
    QCOMPARE(column(c.grdNutrition, 1),
             (QStringList{"500", "20", "10", "0", "0", "0", "700", "0"}));
    // Protein counts 4 kcal per gram: 20 x 4 = 80, which is 16% of 500.
    QCOMPARE(column(c.grdNutrition, 0)[1], QStringLiteral("Protein (g)  (16% of calories)"));
    // Fat counts 9 kcal per gram: 10 x 9 = 90, which is 18% of 500.
    QCOMPARE(column(c.grdNutrition, 0)[2], QStringLiteral("Total Fat (g)  (18%)"));
    QCOMPARE(column(c.grdNutrition, 0)[4], QStringLiteral("Carbohydrate (g)  (0%)"));
    QCOMPARE(c.grdNutrition->currentRow(), 0);
    // Labels cannot be edited, values can.
    QVERIFY(!(c.grdNutrition->item(1, 0)->flags() & Qt::ItemIsEditable));
    QVERIFY(c.grdNutrition->item(1, 1)->flags() & Qt::ItemIsEditable);
    // Columns of 70 % and 20 % of the table, rows of 20 pixels.
    const int width = c.grdNutrition->viewport()->width();
    // Measured on the viewport, the area inside the frame that the columns really share.
    QCOMPARE(c.grdNutrition->columnWidth(0), qRound(width * 0.7));
    QCOMPARE(c.grdNutrition->columnWidth(1), qRound(width * 0.2));
    QCOMPARE(c.grdNutrition->rowHeight(7), 20);

    QTest::mouseClick(nutrition, Qt::LeftButton);
    QCOMPARE(nutrition->text(), QStringLiteral("Nutrition"));
    QCOMPARE(c.directionsFrame->title(), QStringLiteral("Directions"));
    QVERIFY(c.txtDirections->isVisible());
    QVERIFY(!c.grdNutrition->isVisible());
    QVERIFY(!analyse->isVisible());

    // Shown again after the form was closed: the directions first.
    QTest::mouseClick(nutrition, Qt::LeftButton);
    m_detail->hide();
    openDetail(12);
    QCOMPARE(nutrition->text(), QStringLiteral("Nutrition"));
    QVERIFY(!analyse->isVisible());
}

void TestNutritionPanel::calculateTakesTheRecipeAsStored()
{
    // With the trace on, the calculator is also given a name for the recipe; the end of this test
    // turns it off and expects an empty one.
    m_world->app.display.nutriTrace = 1;
    openDetail(12);
    const editor::RecipeControls& c = m_detail->controls();
    // Unsaved edits: another servings figure and a changed and an added line.
    c.txtServings->setText(QStringLiteral("8"));
    auto* grid = c.grdIngredients->ingredients();
    grid->setData(grid->index(0, IngredientGridModel::Words), QStringLiteral("sugar"));
    // Row 12 is the blank row after the twelve stored lines, so writing there adds a thirteenth
    // line.
    grid->setData(grid->index(12, IngredientGridModel::Quantity), QStringLiteral("2"));
    grid->setData(grid->index(12, IngredientGridModel::Words), QStringLiteral("butter"));

    QTest::mouseClick(formButton(*m_detail, "Nutrition"), Qt::LeftButton);
    QTest::mouseClick(formButton(*m_detail, "cmdAnalyse"), Qt::LeftButton);
    // Kept from the first run, to compare with the table after the second.
    const QStringList first = column(c.grdNutrition, 1);
    QTest::mouseClick(formButton(*m_detail, "cmdAnalyse"), Qt::LeftButton);

    // Neither sugar nor butter appears: both runs were given the text from the database, not the
    // edited grid.
    QCOMPARE(m_fake->given, (QStringList{lines(12), lines(12)}));
    // The stored 4 servings, not the 8 typed into the field.
    QCOMPARE(m_fake->givenServings, (QList<float>{4, 4}));
    QCOMPARE(m_fake->givenNames.first(), QStringLiteral("Apple pie (ID: 12)"));
    // Each calculation starts its totals from 0: the second shows the same.
    QCOMPARE(column(c.grdNutrition, 1), first);
    // Halves are rounded up: 75.5 becomes 76 and 6.5 becomes 7. Rounding to the even neighbour
    // would give 6 for the latter.
    QCOMPARE(first, (QStringList{"613", "30", "20", "8", "76", "7", "900", "45"}));
    QCOMPARE(column(c.grdNutrition, 0)[1], QStringLiteral("Protein (g)  (20% of calories)"));
    // Worked out from the unrounded figures: 20.4 x 9 = 183.6, and 183.6 / 612.6 is 29.97%, shown
    // as 30. The rounded 20 and 613 would give 29.
    QCOMPARE(column(c.grdNutrition, 0)[2], QStringLiteral("Total Fat (g)  (30%)"));
    // Here too the fractions decide: 75.5 x 4 / 612.6 is 49.3%, while 76 x 4 / 613 would round to
    // 50.
    QCOMPARE(column(c.grdNutrition, 0)[4], QStringLiteral("Carbohydrate (g)  (49%)"));
    // The panel keeps the totals with their fractions; the rounding is for display.
    QCOMPARE(m_detail->nutritionPanel().totals(), m_fake->answer);
    QVERIFY(c.grdNutrition->isVisible());
    QCOMPARE(c.grdNutrition->currentRow(), 0);
    QCOMPARE(c.grdNutrition->currentColumn(), 1);
    QVERIFY(m_world->prompter.shown.empty()); // every line matched: no beep

    // Switching back and forth shows the stored values again and resets the totals.
    QTest::mouseClick(formButton(*m_detail, "Nutrition"), Qt::LeftButton);
    QTest::mouseClick(formButton(*m_detail, "Nutrition"), Qt::LeftButton);
    // The calculated 613 was not saved, so the table goes back to the 500 in the database.
    QCOMPARE(column(c.grdNutrition, 1)[0], QStringLiteral("500"));
    QCOMPARE(m_detail->nutritionPanel().totals(), NutritionValues{});

    m_world->app.display.nutriTrace = 0;
    QTest::mouseClick(formButton(*m_detail, "cmdAnalyse"), Qt::LeftButton);
    QVERIFY(m_fake->givenNames.last().isEmpty());
}

void TestNutritionPanel::unmatchedLinesTurnRed()
{
    openDetail(12);
    const IngredientGridModel* grid = m_detail->controls().grdIngredients->ingredients();
    // Twelve unmatched lines: the list holds the first nine and the twelfth.
    m_fake->status = editor::nutritionStatus::SomeUnmatched;
    // Indexes count from 0, so 11 is the twelfth line. Rows 9 and 10 are missing from the list and
    // must stay black even though their lines had no match.
    m_fake->unmatched = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11};
    QTest::mouseClick(formButton(*m_detail, "Nutrition"), Qt::LeftButton);
    QTest::mouseClick(formButton(*m_detail, "cmdAnalyse"), Qt::LeftButton);
    QCOMPARE(m_world->prompter.shown.size(), size_t(1));
    // Unmatched lines cause a beep and no message box; the red rows tell which lines they are.
    QCOMPARE(m_world->prompter.shown[0].kind, QStringLiteral("beep"));
    // Thirteen rows: the twelve lines and the blank one after them, which must not turn red.
    for (int row = 0; row < 13; ++row)
        QCOMPARE(wordsRed(grid, row), row < 9 || row == 11);
    // The totals of the matched lines show.
    QCOMPARE(column(m_detail->controls().grdNutrition, 1)[0], QStringLiteral("613"));

    // A later calculation adds its marks to the earlier ones.
    m_fake->unmatched = {9, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    QTest::mouseClick(formButton(*m_detail, "cmdAnalyse"), Qt::LeftButton);
    for (int row = 0; row < 13; ++row)
        QCOMPARE(wordsRed(grid, row), row < 10 || row == 11);

    // Close puts the first row back to black. The calculated values are not
    // saved yet: the close question comes first.
    m_world->prompter.replies.push_back(core::Reply::No);
    QTest::mouseClick(formButton(*m_detail, "Command1"), Qt::LeftButton);
    QVERIFY(!wordsRed(grid, 0));
}

void TestNutritionPanel::missingDatabaseIsTold()
{
    openDetail(12);
    const editor::RecipeControls& c = m_detail->controls();
    m_fake->status = editor::nutritionStatus::DatabaseMissing;
    QTest::mouseClick(formButton(*m_detail, "Nutrition"), Qt::LeftButton);
    // A typed value that is not stored yet. It tells a table left as it was from one that was
    // loaded again from the database, where this cell would read 0.
    c.grdNutrition->item(3, 1)->setText(QStringLiteral("4"));
    const QStringList before = column(c.grdNutrition, 1);
    QTest::mouseClick(formButton(*m_detail, "cmdAnalyse"), Qt::LeftButton);

    // One message for the failed run, and no beep on top of it.
    QCOMPARE(m_world->prompter.shown.size(), size_t(1));
    QCOMPARE(m_world->prompter.shown[0].kind, QStringLiteral("inform"));
    QCOMPARE(m_world->prompter.shown[0].text,
             QStringLiteral("The Nutritional Database is not installed.\n"
                            "Please re-run Setup and select Nutrition under Custom Setup Type."));
    // The table shows again as it was; no line is marked.
    QVERIFY(c.grdNutrition->isVisible());
    QCOMPARE(column(c.grdNutrition, 1), before);
    QVERIFY(!wordsRed(c.grdIngredients->ingredients(), 0));
}

void TestNutritionPanel::updateStoresWhatTheTableShows_data()
{
    // An empty typedProtein means no typing in the calculated cases, but a cleared cell in the
    // stored ones.
    QTest::addColumn<bool>("calculate");
    QTest::addColumn<QString>("typedProtein");
    QTest::addColumn<int>("energy");
    QTest::addColumn<int>("protein");
    // Expected values are the rounded ones: 612.6 is stored as 613 and 30.2 as 30.
    QTest::addRow("calculated") << true << QString() << 613 << 30;
    QTest::addRow("calculated, protein typed") << true << QStringLiteral("12") << 613 << 12;
    QTest::addRow("stored, protein typed") << false << QStringLiteral("25") << 500 << 25;
    // Text that is not a number is stored as 0; it neither blocks the Update nor keeps the old 20.
    QTest::addRow("stored, text typed") << false << QStringLiteral("lots") << 500 << 0;
    QTest::addRow("stored, emptied") << false << QStringLiteral("") << 500 << 0;
}

void TestNutritionPanel::updateStoresWhatTheTableShows()
{
    QFETCH(bool, calculate);
    QFETCH(QString, typedProtein);
    QFETCH(int, energy);
    QFETCH(int, protein);
    openDetail(12);
    QTableWidget* grid = m_detail->controls().grdNutrition;
    QTest::mouseClick(formButton(*m_detail, "Nutrition"), Qt::LeftButton);
    if (calculate)
        QTest::mouseClick(formButton(*m_detail, "cmdAnalyse"), Qt::LeftButton);
    // The stored cases write their text whatever it is, so that clearing the cell is tested as
    // well. A calculated case without text skips this and keeps the calculated protein.
    if (!calculate || !typedProtein.isEmpty())
        grid->item(1, 1)->setText(typedProtein);
    // A calculation alone counts as a change, without a key being typed.
    QVERIFY(m_detail->hasUnsavedChanges());
    QTest::mouseClick(formButton(*m_detail, "Update"), Qt::LeftButton);

    QVERIFY(!m_detail->isVisible());
    const auto row = storedRow(m_world->connection(), 12);
    QCOMPARE(row->value(QStringLiteral("ENERG_KCAL")).toInt(), energy);
    QCOMPARE(row->value(QStringLiteral("PROTEIN")).toInt(), protein);
    // Not typed in any of the cases, so it shows whether the other values come from the
    // calculation (900.4 as 900) or stay as stored.
    QCOMPARE(row->value(QStringLiteral("SODIUM")).toInt(), calculate ? 900 : 700);
}

void TestNutritionPanel::updateKeepsStoredFractionsLeftAlone()
{
    // MyRecipes keeps the values with their fractions; the table shows them
    // rounded, and an Update that leaves a value alone keeps it as it was.
    m_detail.reset();
    m_world = std::make_unique<FormWorld>(QStringLiteral("MyRecipes.mdb"));
    // No calculator is set on this form; the test does not click Calculate.
    m_detail = std::make_unique<editor::DetailForm>(m_world->services());
    insertRow(m_world->connection(), {{QStringLiteral("RecipeID"), 90001},
                                      {QStringLiteral("REC_ID"), 0},
                                      {QStringLiteral("REC_STATUS"), 8},
                                      {QStringLiteral("Title"), QStringLiteral("Fig jam")},
                                      {QStringLiteral("Ingredients"), lines(1)},
                                      {QStringLiteral("ENERG_KCAL"), 250.4},
                                      {QStringLiteral("PROTEIN"), 2.4},
                                      {QStringLiteral("SODIUM"), 12.6}});
    openDetail(90001);
    QTableWidget* grid = m_detail->controls().grdNutrition;
    QTest::mouseClick(formButton(*m_detail, "Nutrition"), Qt::LeftButton);
    // What the table shows of the fractions: 250.4 as 250, 2.4 as 2 and 12.6 as 13.
    QCOMPARE(column(grid, 1), (QStringList{"250", "2", "0", "0", "0", "0", "13", "0"}));
    // Row 6 is sodium, the one value this test changes.
    grid->item(6, 1)->setText(QStringLiteral("20"));
    QTest::mouseClick(formButton(*m_detail, "Update"), Qt::LeftButton);
    const auto row = storedRow(m_world->connection(), 90001);
    // Had the Update written back what the table shows, this would be 250.
    QCOMPARE(row->value(QStringLiteral("ENERG_KCAL")).toDouble(), 250.4);
    QCOMPARE(row->value(QStringLiteral("PROTEIN")).toDouble(), 2.4);
    QCOMPARE(row->value(QStringLiteral("SODIUM")).toDouble(), 20.0);
}

void TestNutritionPanel::newRecipeStoresTypedValues()
{
    // A local object, so it is destroyed at the end of the test, before cleanup() releases the
    // world it uses.
    editor::NewRecipeForm form(m_world->services());
    QVERIFY(form.start());
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const editor::RecipeControls& c = form.controls();
    QPushButton* nutrition = formButton(form, "Nutrition");
    // Calculate takes the recipe as stored, and a new recipe has no stored row yet; this form
    // comes without the button.
    QVERIFY(!form.findChild<QPushButton*>(QStringLiteral("cmdAnalyse")));
    QTest::keyClicks(c.txtTitle, QStringLiteral("Pear tart"));

    QTest::mouseClick(nutrition, Qt::LeftButton);
    QVERIFY(c.grdNutrition->isVisible());
    QCOMPARE(c.directionsFrame->title(), QStringLiteral("Nutritional Information per Serving"));
    QCOMPARE(column(c.grdNutrition, 0),
             (QStringList{"Calories (kcal)", "Protein (g)", "Total Fat (g)", "Saturated Fat (g)",
                          "Carbohydrate (g)", "Fiber (g)", "Sodium (mg)", "Cholesterol (mg)"}));
    // Blank cells, where the detail form shows 0 for a value that was not stored. The labels carry
    // no percentages either.
    QCOMPARE(column(c.grdNutrition, 1), QStringList(8, QString()));
    QCOMPARE(c.grdNutrition->currentRow(), 0);
    c.grdNutrition->item(0, 1)->setText(QStringLiteral("350"));
    c.grdNutrition->item(1, 1)->setText(QStringLiteral("plenty"));
    c.grdNutrition->item(6, 1)->setText(QStringLiteral("2.6"));

    // Switching views leaves the typed values.
    QTest::mouseClick(nutrition, Qt::LeftButton);
    QVERIFY(c.txtDirections->isVisible());
    QTest::mouseClick(nutrition, Qt::LeftButton);
    QCOMPARE(column(c.grdNutrition, 1)[0], QStringLiteral("350"));
    // Typed values stay in the table cells; the totals are filled by a calculation, and none was
    // run.
    QCOMPARE(form.nutritionPanel().totals(), NutritionValues{});

    // The save is started from the directions or the table alike; here the table is still in view.
    const std::optional<qint64> saved = form.Save_Click();
    QVERIFY(saved);
    const auto row = storedRow(m_world->connection(), *saved);
    QCOMPARE(row->value(QStringLiteral("ENERG_KCAL")).toInt(), 350);
    // "plenty" is not a number and is stored as 0, as in the detail form.
    QCOMPARE(row->value(QStringLiteral("PROTEIN")).toInt(), 0);
    QCOMPARE(row->value(QStringLiteral("SODIUM")).toInt(), 3); // 2.6 in a whole-number column

    // The next recipe starts on the directions, without the last one's values.
    QVERIFY(c.txtDirections->isVisible());
    QVERIFY(!c.grdNutrition->isVisible());
    QCOMPARE(nutrition->text(), QStringLiteral("Nutrition"));
    // Blank again, so 350 and the other typed values cannot slip into the next recipe.
    QCOMPARE(column(c.grdNutrition, 1), QStringList(8, QString()));
}

// Each test source has its own main() and builds to its own program; this macro and the moc
// include below belong at the end, after the class.
QTEST_MAIN(TestNutritionPanel)
#include "tst_nutritionpanel.moc"
