/*
 * Runs the new-recipe form together with the smart-paste window, using the clipboard as the way
 * in. Each test gets a fresh world, form and link from init(), shows the form with start(), and
 * only then presses the button that brings up the paste window. Text put on the clipboard is
 * carried by the window's paste calls into the form's controls, where the tests read it back. Both
 * tests end by checking that the paste window is no longer visible once the form is closed or
 * saved.
 */
#include "editor/FormFixture.h"
#include "editor/NewRecipeForm.h"
#include "exchange/SmartPasteWindow.h"
#include "shell/SmartPasteLink.h"
#include "units/IngredientGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using editor::NewRecipeForm;

// The new-recipe form with the smart-paste window the shell gives it.
class TestSmartPaste : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void smartPasteFillsTheForm();
    void smartPasteWindowGoesAwayAfterSave();

private:
    QPushButton* button(const char* name) const;
    // "Paste Recipe": the smart-paste window it shows.
    exchange::SmartPasteWindow* openPasteWindow() const;

    // Declared in the order they depend on each other: the form is built from the world's
    // services, and the link from the form and the world.
    std::unique_ptr<FormWorld> m_world;
    std::unique_ptr<NewRecipeForm> m_form;
    std::unique_ptr<shell::SmartPasteLink> m_link;
};

void TestSmartPaste::init()
{
    m_world = std::make_unique<FormWorld>();
    m_form = std::make_unique<NewRecipeForm>(m_world->services());
    m_link = std::make_unique<shell::SmartPasteLink>(*m_form, m_world->app, m_world->prompter,
                                                     m_world->guard);
}

void TestSmartPaste::cleanup()
{
    // Reverse order of init(), since the link was given the form and both were given parts of the
    // world.
    m_link.reset();
    m_form.reset();
    m_world.reset();
}

QPushButton* TestSmartPaste::button(const char* name) const
{
    return formButton(*m_form, name);
}

exchange::SmartPasteWindow* TestSmartPaste::openPasteWindow() const
{
    button("cmdSmartPaste")->click();
    // The window is looked up among the application's top-level widgets, not taken from the link,
    // so the caller can compare the two. A hidden window would be found too, which is why the
    // callers check isVisible() themselves.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<exchange::SmartPasteWindow*>(window))
            return found;
    }
    return nullptr;
}

void TestSmartPaste::smartPasteFillsTheForm()
{
    QVERIFY(m_form->start());
    exchange::SmartPasteWindow* paste = openPasteWindow();
    QVERIFY(paste);
    QCOMPARE(paste, m_link->window());
    QVERIFY(paste->isVisible());

    QApplication::clipboard()->setText(QStringLiteral("Shortbread"));
    paste->pasteTitle();
    // One clipboard text gives three rows, split at the line ends. "1 1/2 tbsp butter" becomes
    // quantity "1½" and unit "tb", while "Salt to taste" has no amount and lands in the row's
    // words.
    QApplication::clipboard()->setText(
        QStringLiteral("2 cups flour\r\n1 1/2 tbsp butter\r\nSalt to taste"));
    paste->pasteIngredients();
    QApplication::clipboard()->setText(QStringLiteral("Rub in the butter."));
    paste->pasteDirections();

    const editor::RecipeControls& c = m_form->controls();
    QCOMPARE(c.txtTitle->text(), QStringLiteral("Shortbread"));
    QCOMPARE(c.txtDirections->toPlainText(), QStringLiteral("Rub in the butter."));
    const units::IngredientRows rows = c.grdIngredients->ingredients()->rows();
    // At least three, so that spare rows in the grid do no harm; the check must stop the test
    // before rows[2] is read.
    QVERIFY(rows.size() >= 3);
    QCOMPARE(rows[0].quantity, QStringLiteral("2"));
    QCOMPARE(rows[0].unit.trimmed(), QStringLiteral("c"));
    QCOMPARE(rows[1].quantity, QString::fromUtf8("1½"));
    QCOMPARE(rows[1].unit.trimmed(), QStringLiteral("tb"));
    QCOMPARE(rows[2].words, QStringLiteral("Salt to taste"));

    // Closing the form (its changes discarded) puts the paste window away with it.
    m_world->prompter.replies = {core::Reply::No};
    m_form->close();
    QVERIFY(!paste->isVisible());
}

void TestSmartPaste::smartPasteWindowGoesAwayAfterSave()
{
    QVERIFY(m_form->start());
    exchange::SmartPasteWindow* paste = openPasteWindow();
    QVERIFY(paste);
    QVERIFY(paste->isVisible());
    m_form->controls().txtTitle->setText(QStringLiteral("Shortbread"));
    QTest::mouseClick(button("Save"), Qt::LeftButton);
    QVERIFY(!paste->isVisible());
    QVERIFY(m_form->isVisible()); // ready for the next recipe
    QCOMPARE(m_form->controls().txtTitle->text(), QString());
}

QTEST_MAIN(TestSmartPaste)
#include "tst_smartpaste.moc"
