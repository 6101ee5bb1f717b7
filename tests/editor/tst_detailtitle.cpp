/*
 * Opens two stored recipes one after the other in the same detail form and compares the title box
 * and the database row with a 58-character title. The first half clicks Update without typing, so
 * the row must come back unchanged. The second half types that same title over a short one and
 * expects a cut. The order matters: the long title is shown first, so a wider limit left over from
 * it would be caught.
 */
#include "FormFixture.h"
#include "editor/DetailForm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using editortest::insertRow;
using editortest::storedRow;

// Imported titles may be longer than a typed one: the detail form shows them
// whole and Update keeps them, while typing keeps the form's 50 characters.
class TestDetailTitle : public QObject
{
    Q_OBJECT

private slots:
    void aLongStoredTitleSurvivesUpdate();
};

void TestDetailTitle::aLongStoredTitleSurvivesUpdate()
{
    FormWorld world;
    const QString title58 =
        QStringLiteral("Grandmother's Slow-Roasted Tomato and Fennel Soup, Autumn!");
    QCOMPARE(title58.size(), 58);
    insertRow(world.connection(), {{QStringLiteral("RecipeID"), 12},
                                   {QStringLiteral("Title"), title58},
                                   {QStringLiteral("Category"), QStringLiteral("23")},
                                   {QStringLiteral("Servings"), 4}});
    insertRow(world.connection(), {{QStringLiteral("RecipeID"), 13},
                                   {QStringLiteral("Title"), QStringLiteral("Short")},
                                   {QStringLiteral("Category"), QStringLiteral("23")},
                                   {QStringLiteral("Servings"), 4}});
    editor::DetailForm form(world.services());
    auto* update = form.findChild<QPushButton*>(QStringLiteral("Update"));
    QVERIFY(update);

    QVERIFY(form.ShowRecipeDetail(12, true));
    QCOMPARE(form.controls().txtTitle->text(), title58);
    QTest::mouseClick(update, Qt::LeftButton);
    QCOMPARE(storedRow(world.connection(), 12)->value(QStringLiteral("Title")).toString(),
             title58);

    // The next recipe's title box takes 50 typed characters again.
    QVERIFY(form.ShowRecipeDetail(13, true));
    // With everything selected, the first key replaces "Short" instead of joining it. The last 8
    // of the 58 keys are dropped, so the text ends at "Soup,".
    form.controls().txtTitle->selectAll();
    QTest::keyClicks(form.controls().txtTitle, title58);
    QCOMPARE(form.controls().txtTitle->text(), title58.left(50));
}

QTEST_MAIN(TestDetailTitle)
#include "tst_detailtitle.moc"
