/*
 * Drives the ingredient grid and its model through real key presses, an opened cell editor or
 * direct model writes, then checks what the rows hold. Most tests work on a grid built anew by
 * init() and go through typeInto(), which opens a cell, types and waits until the editor has gone.
 * Tests of the detail kind build their own grid and mostly write to its model, and the Tab test
 * builds a form with a second field to receive the focus. Beeps and messages are read from a
 * signal spy or from the scripted prompter, which records them instead of stopping the run.
 */
#include "units/IngredientGrid.h"

#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QComboBox>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using units::IngredientGrid;
using units::IngredientGridModel;
using units::NotationSettings;

// Qt Test runs the private slots as tests, apart from init() and cleanup(), which surround every
// test and every data row, and the slots ending in _data, which supply the rows for the test of
// the same name.
class TestIngredientGrid : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typedQuantityShowsTheNotation_data();
    void typedQuantityShowsTheNotation();
    void enterMovesOnAndTypingPastTheLastRowAddsOne();
    void wordsFollowIngredCap();
    void detailGridInMetricModeKeepsTypedQuantities();
    void unitDropDownOffersTheListAndTakesTypedCodes();
    void typedUnitWordsAreReadNeverCut_data();
    void typedUnitWordsAreReadNeverCut();
    void unreadableQuantityBeepsThroughThePrompter();
    void tabLeavesTheGrid();
    void loadsShadesHeadingsAndSavesBack();
    void typingOnACellStartsEditingWithThatKey();

private:
    QWidget* editorOf(const QModelIndex& index);
    void typeInto(int row, int column, const QString& text);

    // Owned here without a parent, so it lives from init() to cleanup().
    IngredientGrid* m_grid = nullptr;
    // Outlives the grids that point to it, so its record carries over from test to test unless it
    // is cleared.
    ScriptedPrompter m_prompter;
};

void TestIngredientGrid::init()
{
    m_grid = new IngredientGrid(IngredientGridModel::Kind::NewRecipe);
    // The settings are the decimal separator, metric mode and capitalised words; here a point, US
    // fractions and capitals on.
    m_grid->ingredients()->setSettings(NotationSettings{QLatin1Char('.'), false, true});
    // Codes are padded to two characters, hence the two blanks for no unit and the blank after c.
    m_grid->setUnitList(
        {QStringLiteral("  "), QStringLiteral("ts"), QStringLiteral("tb"), QStringLiteral("c ")});
    m_prompter.shown.clear();
    m_grid->setPrompter(&m_prompter);
    m_grid->resize(400, 200);
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid));
    // Key presses sent to the focus widget need an active window.
    m_grid->activateWindow();
}

void TestIngredientGrid::cleanup()
{
    delete m_grid;
    m_grid = nullptr;
}

// Makes the cell current, opens its editor and returns it, or null if none opened.
QWidget* TestIngredientGrid::editorOf(const QModelIndex& index)
{
    m_grid->setCurrentIndex(index);
    m_grid->edit(index);
    // The combo box is looked for first because an editable one holds a line edit of its own,
    // which the second search would return in its place.
    QWidget* editor = m_grid->findChild<QComboBox*>();
    if (!editor)
        editor = m_grid->findChild<QLineEdit*>();
    return editor;
}

// Replaces the content of a cell as a user would and returns only when the edit is over, so
// callers can check the model at once.
void TestIngredientGrid::typeInto(int row, int column, const QString& text)
{
    QWidget* editor = editorOf(m_grid->ingredients()->index(row, column));
    QVERIFY(editor);
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        line = combo->lineEdit();
    QVERIFY(line);
    // With everything selected, the first key replaces the old content instead of adding to it.
    line->selectAll();
    // Key clicks carry Latin-1 only; a fraction glyph goes in as an input method would.
    bool latin1 = true;
    // The limit is ASCII: ½ is U+00BD, within Latin-1 but above 0x80, so it is inserted rather
    // than clicked.
    for (QChar c : text)
        latin1 = latin1 && c.unicode() < 0x80;
    if (latin1)
        QTest::keyClicks(line, text);
    else
        line->insert(text);
    QTest::keyClick(line, Qt::Key_Return);
    // The delegate commits Enter through a queued call.
    QTRY_VERIFY(!m_grid->findChild<QLineEdit*>());
}

void TestIngredientGrid::typedQuantityShowsTheNotation_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("beeps");
    QTest::newRow("one and a half") << QStringLiteral("1 1/2") << QString::fromUtf8("1½") << false;
    QTest::newRow("a third") << QStringLiteral("1/3") << QString::fromUtf8("⅓") << false;
    QTest::newRow("glyph") << QString::fromUtf8("2⅔") << QString::fromUtf8("2⅔") << false;
    // The decimal need not be exact: .3 becomes the nearby fraction ⅓.
    QTest::newRow("decimal") << QStringLiteral(".3") << QString::fromUtf8("⅓") << false;
    QTest::newRow("unreadable") << QStringLiteral("abc") << QStringLiteral("Err") << true;
    QTest::newRow("zero denominator") << QStringLiteral("1/0") << QStringLiteral("Err") << true;
}

void TestIngredientGrid::typedQuantityShowsTheNotation()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, beeps);
    // The spy must exist before the typing, since it counts only signals sent after it is made.
    QSignalSpy beep(m_grid->ingredients(), &IngredientGridModel::beepRequested);
    typeInto(0, IngredientGridModel::Quantity, typed);
    QCOMPARE(m_grid->ingredients()->rows().at(0).quantity, shown);
    QCOMPARE(beep.count(), beeps ? 1 : 0);
}

// A new grid has one empty row. Filling its quantity adds row 1, and the signal carries the index
// of that new row.
void TestIngredientGrid::enterMovesOnAndTypingPastTheLastRowAddsOne()
{
    IngredientGridModel* model = m_grid->ingredients();
    QSignalSpy added(model, &IngredientGridModel::afterAddRow);
    QCOMPARE(model->rowCount(), 1);

    typeInto(0, IngredientGridModel::Quantity, QStringLiteral("2"));
    QCOMPARE(m_grid->currentIndex().column(), int(IngredientGridModel::Unit));
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.at(0).at(0).toInt(), 1);
    QCOMPARE(m_grid->rowHeight(1), IngredientGrid::kRowHeight);

    typeInto(0, IngredientGridModel::Words, QStringLiteral("eggs"));
    // Words is the last column Enter visits, so the next stop is the quantity of the row below.
    QCOMPARE(m_grid->currentIndex(), model->index(1, IngredientGridModel::Quantity));
    QCOMPARE(model->rowCount(), 2); // row 1 is still the empty one
    QVERIFY(m_grid->isColumnHidden(IngredientGridModel::Base));
}

// With capitals on, the rest of a word is lowered too, so BASIL becomes Basil; with them off the
// text stays as typed.
void TestIngredientGrid::wordsFollowIngredCap()
{
    typeInto(0, IngredientGridModel::Words, QStringLiteral("fresh BASIL leaves"));
    QCOMPARE(m_grid->ingredients()->rows().at(0).words, QStringLiteral("Fresh Basil Leaves"));

    m_grid->ingredients()->setSettings(NotationSettings{QLatin1Char('.'), false, false});
    typeInto(0, IngredientGridModel::Words, QStringLiteral("fresh BASIL leaves"));
    QCOMPARE(m_grid->ingredients()->rows().at(0).words, QStringLiteral("fresh BASIL leaves"));
}

// Writes straight to the model, so no window or editor is needed and the result can be checked
// without waiting.
void TestIngredientGrid::detailGridInMetricModeKeepsTypedQuantities()
{
    IngredientGrid detail(IngredientGridModel::Kind::Detail);
    detail.ingredients()->setSettings(NotationSettings{QLatin1Char('.'), true, true});
    const QModelIndex cell = detail.ingredients()->index(0, IngredientGridModel::Quantity);
    // A readable quantity stays as typed; anything else is refused as in US mode.
    const struct
    {
        const char* typed;
        const char* shown;
        bool beeps;
    } cases[] = {
        {"250.5", "250.5", false}, {"1 1/2", "1 1/2", false}, {"", "", false},
        {"1,5", "Err", true},      {"abc", "Err", true},      {"1/0", "Err", true},
        {"2 x", "Err", true},
    };
    for (const auto& c : cases) {
        // A new spy per case starts the count at zero again.
        QSignalSpy beep(detail.ingredients(), &IngredientGridModel::beepRequested);
        detail.ingredients()->setData(cell, QString::fromLatin1(c.typed));
        QCOMPARE(detail.ingredients()->rows().at(0).quantity, QString::fromLatin1(c.shown));
        QCOMPARE(beep.count(), c.beeps ? 1 : 0);
    }
    detail.ingredients()->setData(cell, QStringLiteral("250.5"));

    // The same text in the same cell now turns into a fraction, which shows that the settings in
    // force at the time of the edit decide: 250.5 becomes 250½.
    detail.ingredients()->setSettings(NotationSettings{QLatin1Char('.'), false, true});
    detail.ingredients()->setData(cell, QStringLiteral("250.5"));
    QCOMPARE(detail.ingredients()->rows().at(0).quantity, QString::fromUtf8("250½"));
}

void TestIngredientGrid::unitDropDownOffersTheListAndTakesTypedCodes()
{
    IngredientGridModel* model = m_grid->ingredients();
    auto* combo = qobject_cast<QComboBox*>(editorOf(model->index(0, IngredientGridModel::Unit)));
    QVERIFY(combo);
    QCOMPARE(combo->count(), 4);
    QCOMPARE(combo->itemText(2), QStringLiteral("tb"));
    QCOMPARE(combo->maxVisibleItems(), 10);
    combo->setCurrentIndex(2);
    // Setting the index from code does not send activated(), which Qt keeps for a choice by the
    // user, so the test sends it to end the edit.
    emit combo->activated(2);
    QTRY_VERIFY(!m_grid->findChild<QComboBox*>());
    QCOMPARE(model->rows().at(0).unit, QStringLiteral("tb"));

    // A typed code is taken as typed.
    typeInto(0, IngredientGridModel::Unit, QStringLiteral("T"));
    QCOMPARE(model->rows().at(0).unit, QStringLiteral("T"));
    QVERIFY(m_prompter.shown.empty());
}

void TestIngredientGrid::typedUnitWordsAreReadNeverCut_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("unit"); // empty: refused, the cell keeps "c "
    // Cutting the word to two letters would give cl, a different unit; reading it whole gives x.
    QTest::newRow("clove is no centilitre") << QStringLiteral("clove") << QStringLiteral("x ");
    QTest::newRow("cups") << QStringLiteral("cups") << QStringLiteral("c ");
    QTest::newRow("pinch") << QStringLiteral("pinch") << QStringLiteral("pn");
    QTest::newRow("Tbsp") << QStringLiteral("Tbsp") << QStringLiteral("tb");
    QTest::newRow("fluid ounces") << QStringLiteral("fl. oz.") << QStringLiteral("fl");
    QTest::newRow("a word that is no unit") << QStringLiteral("handful") << QString();
    QTest::newRow("a dozen counts, it is no unit") << QStringLiteral("dozen") << QString();
}

void TestIngredientGrid::typedUnitWordsAreReadNeverCut()
{
    QFETCH(QString, typed);
    QFETCH(QString, unit);
    IngredientGridModel* model = m_grid->ingredients();
    // The row starts with a known unit, so a refused word can be seen to leave it alone.
    model->setRows({{QStringLiteral("2"), QStringLiteral("c "), QStringLiteral("flour"), {}}});
    typeInto(0, IngredientGridModel::Unit, typed);
    if (!unit.isEmpty()) {
        QCOMPARE(model->rows().at(0).unit, unit);
        // Lets queued events run first, so a late message would be caught. For cups the cell holds
        // the same code before and after, and only the absence of a message shows that the word
        // was accepted.
        QTest::qWait(0);
        QVERIFY(m_prompter.shown.empty());
        return;
    }
    QCOMPARE(model->rows().at(0).unit, QStringLiteral("c "));
    // The message comes once the edit has ended, and names the codes.
    QTRY_COMPARE(int(m_prompter.shown.size()), 1);
    const QString message = m_prompter.shown.front().text;
    QVERIFY2(message.contains(typed) && message.contains(QLatin1String("tb, ")) &&
                 message.contains(QLatin1String("pn")),
             qPrintable(message));
}

// Follows the beep one step further than the signal: it must reach the prompter once, while the
// cell shows Err.
void TestIngredientGrid::unreadableQuantityBeepsThroughThePrompter()
{
    typeInto(0, IngredientGridModel::Quantity, QStringLiteral("abc"));
    QCOMPARE(m_grid->ingredients()->rows().at(0).quantity, QStringLiteral("Err"));
    QCOMPARE(int(m_prompter.shown.size()), 1);
    QCOMPARE(m_prompter.shown.front().kind, QStringLiteral("beep"));
}

// Tab must go to the next widget of the form, not to the next cell, and must first commit what is
// being edited.
void TestIngredientGrid::tabLeavesTheGrid()
{
    QWidget form;
    auto* grid = new IngredientGrid(IngredientGridModel::Kind::NewRecipe, &form);
    auto* after = new QLineEdit(&form);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(grid);
    layout->addWidget(after);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    QTRY_VERIFY(form.isActiveWindow());

    // From a cell, and from a cell being edited.
    for (const bool editing : {false, true}) {
        grid->setFocus();
        grid->setCurrentIndex(grid->ingredients()->index(0, IngredientGridModel::Quantity));
        if (editing) {
            QTest::keyClicks(grid, QStringLiteral("2"));
            // The first key opens the editor; Tab may be sent only once that editor has the focus,
            // or it would go to the grid instead.
            QTRY_VERIFY(grid->findChild<QLineEdit*>() && grid->findChild<QLineEdit*>()->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(grid->ingredients()->rows().at(0).quantity, QStringLiteral("2"));
        } else {
            QTest::keyClick(grid, Qt::Key_Tab);
        }
        QTRY_VERIFY2(after->hasFocus(), editing ? "editing" : "not editing");
    }
}

void TestIngredientGrid::loadsShadesHeadingsAndSavesBack()
{
    IngredientGrid detail(IngredientGridModel::Kind::Detail);
    IngredientGridModel* model = detail.ingredients();
    model->setSettings(NotationSettings{QLatin1Char('.'), false, false});
    // A line is an amount, a tilde, two characters of unit joined to the words, and a closing
    // tilde. The amount is in twentieths: 30 / 20 = 1.5, shown as 1½. The heading has amount 0 and
    // a blank unit.
    const QString stored = QStringLiteral("30~c flour~0~  *** Icing ***~40~eaeggs~");
    model->load(stored);
    // Three stored lines and the empty row for typing, which is not written back.
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->data(model->index(0, 0)).toString(), QString::fromUtf8("1½"));
    QCOMPARE(model->data(model->index(0, IngredientGridModel::Base)).toString(),
             QStringLiteral("1.5"));
    const QColor heading(192, 255, 255);
    // Checks the three visible columns; an ordinary row returns no background at all.
    for (int column = 0; column < 3; ++column) {
        QCOMPARE(model->data(model->index(1, column), Qt::BackgroundRole).value<QColor>(), heading);
        QVERIFY(!model->data(model->index(0, column), Qt::BackgroundRole).isValid());
    }
    QCOMPARE(model->ingredientText(), stored);

    model->setWordsMarked(2, true);
    QCOMPARE(model->data(model->index(2, IngredientGridModel::Words), Qt::ForegroundRole)
                 .value<QColor>(),
             QColor(255, 0, 0));

    // From 4 to 8 doubles the amounts: 1.5 becomes 3, stored as 60, and 40 becomes 80, while the
    // heading stays at 0.
    QVERIFY(model->rescale(QStringLiteral("8"), 4) == units::Rescale::Done);
    QCOMPARE(model->rows().at(0).quantity, QStringLiteral("3"));
    QCOMPARE(model->ingredientText(), QStringLiteral("60~c flour~0~  *** Icing ***~80~eaeggs~"));

    model->setData(model->index(0, 0), QStringLiteral("abc"));
    // The line is counted from one, so row 0 gives 1.
    QCOMPARE(model->quantityErrorLine(), 1);

    detail.resize(420, 160);
    detail.show();
    QVERIFY(QTest::qWaitForWindowExposed(&detail));
    QCOMPARE(detail.rowHeight(0), IngredientGrid::kRowHeight);
    // A picture is saved only if this variable names a folder; the quantity is set again first
    // because the cell still holds Err.
    const QString shots = qEnvironmentVariable("ZESTRA_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        model->setData(model->index(0, 0), QStringLiteral("1 1/2"));
        detail.grab().save(shots + QStringLiteral("/ingredient-grid.png"));
    }
}

void TestIngredientGrid::typingOnACellStartsEditingWithThatKey()
{
    // A user types straight onto the grid: the first key opens the editor and
    // is part of what is typed.
    m_grid->setCurrentIndex(m_grid->ingredients()->index(0, IngredientGridModel::Quantity));
    m_grid->setFocus();
    // Keys go where the keyboard focus is, as the window system sends them.
    const auto type = [](const QString& text) {
        for (const QChar c : text) {
            // The focus widget is looked up for each key, because the first key moves the focus
            // from the grid to the new editor; processing events lets that happen before the next
            // key.
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QCoreApplication::processEvents();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    // Six entries fill rows 0 and 1 from left to right with Enter alone moving the cell, so a
    // wrong step would put later text in the wrong place.
    type(QStringLiteral("1 1/2"));
    type(QStringLiteral("c"));
    type(QStringLiteral("red lentils"));
    type(QStringLiteral("2"));
    type(QStringLiteral("tb"));
    type(QStringLiteral("olive oil"));
    const units::IngredientRow second = m_grid->ingredients()->rows().at(1);
    QCOMPARE(second.quantity, QStringLiteral("2"));
    // Trimmed, because a unit code may be padded with a blank.
    QCOMPARE(second.unit.trimmed(), QStringLiteral("tb"));
    QCOMPARE(second.words, QStringLiteral("Olive Oil"));
    // Enter on cells left empty moves on as well.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Two presses go from the quantity of row 2 past its unit to its words, where the heading is
    // typed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    type(QStringLiteral("*** To serve ***"));
    QCOMPARE(m_grid->ingredients()->rows().at(2).words, QStringLiteral("*** To Serve ***"));
    const units::IngredientRow row = m_grid->ingredients()->rows().at(0);
    QCOMPARE(row.quantity, QString::fromUtf8("1½"));
    QCOMPARE(row.unit.trimmed(), QStringLiteral("c"));
    QCOMPARE(row.words, QStringLiteral("Red Lentils"));
}

// Supplies main() with the QApplication that widgets need.
QTEST_MAIN(TestIngredientGrid)
#include "tst_ingredientgrid.moc"
