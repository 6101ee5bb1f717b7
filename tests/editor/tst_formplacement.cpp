#include "FormFixture.h"
#include "editor/DetailForm.h"
#include "editor/NewRecipeForm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

// Where the recipe forms open: over the main window, the whole window with its
// frame inside the screen's available area. The test runs once for each screen
// size its configuration names.
class TestFormPlacement : public QObject
{
    Q_OBJECT

private slots:
    void formsOpenOverTheMainWindowInsideTheScreen_data();
    void formsOpenOverTheMainWindowInsideTheScreen();
};

void TestFormPlacement::formsOpenOverTheMainWindowInsideTheScreen_data()
{
    QTest::addColumn<QRect>("mainWindow"); // empty: not shown
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::newRow("main window at the top left") << QRect(area.topLeft(), QSize(640, 480));
    QTest::newRow("main window near the bottom right corner")
        << QRect(area.bottomRight() - QPoint(300, 200), QSize(640, 480));
    QTest::newRow("main window hidden") << QRect();
}

void TestFormPlacement::formsOpenOverTheMainWindowInsideTheScreen()
{
    QFETCH(QRect, mainWindow);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    qInfo() << "screen" << area;

    FormWorld world;
    world.connection().execute(
        QStringLiteral("INSERT INTO CRecipe (RecipeID, Title) VALUES (12, 'Apple pie')"));
    QWidget main;
    main.setWindowTitle(QStringLiteral("Saporia Zestra Companion"));
    if (!mainWindow.isEmpty()) {
        main.setGeometry(mainWindow);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
    }
    editor::FormServices services = world.services();
    services.mainWindow = &main;

    editor::DetailForm detail(services);
    editor::NewRecipeForm newRecipe(services);
    QVERIFY(detail.ShowRecipeDetail(12, true));
    QVERIFY(newRecipe.start());
    QVERIFY(QTest::qWaitForWindowExposed(&newRecipe));
    // (The smart-paste window belongs to the shell, whose placement test has it.)
    for (QWidget* form : {static_cast<QWidget*>(&detail), static_cast<QWidget*>(&newRecipe)}) {
        QVERIFY(QTest::qWaitForWindowExposed(form));
        const QRect frame = form->frameGeometry();
        QVERIFY2(area.contains(frame),
                 qPrintable(QStringLiteral("%1: %2,%3 %4x%5 outside the screen")
                                .arg(form->windowTitle())
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height())));
        // Usable: not squeezed below what its controls need.
        QVERIFY(form->width() >= form->minimumSizeHint().width());
        QVERIFY(form->height() >= form->minimumSizeHint().height());
        if (!mainWindow.isEmpty())
            QVERIFY2(frame.intersects(main.frameGeometry()), qPrintable(form->windowTitle()));
        // Not pushed into the screen's corner, where the form used to open.
        if (mainWindow.topLeft() != area.topLeft())
            QVERIFY2(frame.topLeft() != area.topLeft(), qPrintable(form->windowTitle()));
    }
}

QTEST_MAIN(TestFormPlacement)
#include "tst_formplacement.moc"
