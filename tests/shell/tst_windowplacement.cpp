#include "classify/ClassificationLists.h"
#include "core/AppState.h"
#include "core/HandlerGuard.h"
#include "core/Settings.h"
#include "editor/WindowGeometry.h"
#include "exchange/ImportFlow.h"
#include "exchange/ImportingWindow.h"
#include "exchange/SmartPasteWindow.h"
#include "shell/MainWindow.h"
#include "shell/WindowPlacement.h"
#include "store/CurrentDatabase.h"
#include "store/RecipeDatabase.h"
#include "support/IsolatedSettings.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace shell;

// Where the program's windows open. The geometry rules are checked with
// rectangles; the windows themselves on the screen this run was given (the
// test runs once on a 1024 x 768 screen and once on a 1920 x 1080 one).
class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void fitInsideMovesAndShrinks_data();
    void fitInsideMovesAndShrinks();
    void besideOrOverPrefersTheRightThenTheLeft_data();
    void besideOrOverPrefersTheRightThenTheLeft();
    void startingPlace_data();
    void startingPlace();
    void everyWindowLiesInsideTheScreen();
};

void TestWindowPlacement::fitInsideMovesAndShrinks_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("fitted");
    QTest::newRow("inside stays") << QRect(10, 10, 300, 200) << QRect(10, 10, 300, 200);
    QTest::newRow("past the right edge") << QRect(1318, 100, 400, 300)
                                         << QRect(966, 100, 400, 300);
    QTest::newRow("above the top") << QRect(100, -40, 300, 200) << QRect(100, 0, 300, 200);
    QTest::newRow("larger than the screen") << QRect(-10, 20, 1500, 900)
                                            << QRect(0, 0, 1366, 768);
}

void TestWindowPlacement::fitInsideMovesAndShrinks()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, fitted);
    QCOMPARE(editor::fitInside(frame, QRect(0, 0, 1366, 768)), fitted);
}

void TestWindowPlacement::besideOrOverPrefersTheRightThenTheLeft_data()
{
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<int>("gap");
    QTest::addColumn<editor::Overlap>("overlap");
    QTest::addColumn<QRect>("placed");
    using editor::Overlap;
    QTest::newRow("room on the right")
        << QRect(100, 50, 600, 500) << 0 << Overlap::TopLeft << QRect(700, 50, 400, 300);
    QTest::newRow("room on the left")
        << QRect(800, 50, 500, 500) << 0 << Overlap::TopLeft << QRect(400, 50, 400, 300);
    // A form filling the screen: the window goes over it, inside the screen.
    QTest::newRow("no room: over it")
        << QRect(0, 0, 1366, 768) << 0 << Overlap::TopLeft << QRect(0, 0, 400, 300);
    QTest::newRow("over, kept inside")
        << QRect(200, 600, 1000, 168) << 0 << Overlap::TopLeft << QRect(200, 468, 400, 300);
    // The paste window's rule: a gap to the form, and over its lower right
    // (clear of its buttons) when neither side has room.
    QTest::newRow("right, with a gap")
        << QRect(100, 50, 600, 500) << 8 << Overlap::LowerRight << QRect(708, 50, 400, 300);
    QTest::newRow("left, with a gap")
        << QRect(800, 50, 500, 500) << 8 << Overlap::LowerRight << QRect(392, 50, 400, 300);
    QTest::newRow("beside, slid up")
        << QRect(100, 600, 600, 168) << 8 << Overlap::LowerRight << QRect(708, 468, 400, 300);
    QTest::newRow("no room: over its lower right")
        << QRect(0, 0, 1366, 768) << 8 << Overlap::LowerRight << QRect(966, 420, 400, 300);
}

void TestWindowPlacement::besideOrOverPrefersTheRightThenTheLeft()
{
    QFETCH(QRect, anchor);
    QFETCH(int, gap);
    QFETCH(editor::Overlap, overlap);
    QFETCH(QRect, placed);
    QCOMPARE(editor::besideOrOver(QSize(400, 300), anchor, QRect(0, 0, 1366, 768), gap, overlap),
             placed);
}

void TestWindowPlacement::startingPlace_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("given");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QRect>("place");
    const QRect defaults(351, 184, 575, 533); // 5265, 2760, 8625 x 8000 twips
    // The default size is only a little widened on a small screen.
    QTest::newRow("first start, 1024 x 768")
        << QRect(0, 0, 1024, 768) << defaults << false << QRect(157, 130, 709, 533);
    QTest::newRow("first start, 800 x 600")
        << QRect(0, 0, 800, 600) << defaults << false << QRect(221, 63, 575, 533);
    // A large screen: 70 % of it (at most 1280 wide), in the middle, the
    // frame's title bar included.
    QTest::newRow("first start, 1920 x 1080")
        << QRect(0, 0, 1920, 1080) << defaults << false << QRect(324, 192, 1272, 722);
    QTest::newRow("stored, kept") << QRect(0, 0, 1920, 1080) << defaults << true << defaults;
    // A place stored on a larger screen is brought back inside.
    QTest::newRow("stored off screen") << QRect(0, 0, 1024, 768) << QRect(1500, 900, 575, 533)
                                       << true << QRect(445, 231, 575, 533);
}

void TestWindowPlacement::startingPlace()
{
    QFETCH(QRect, available);
    QFETCH(QRect, given);
    QFETCH(bool, stored);
    QFETCH(QRect, place);
    QCOMPARE(shell::startingPlace(given, stored, available), place);
}

void TestWindowPlacement::everyWindowLiesInsideTheScreen()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(screen.width() == 1024 || screen.width() == 1920,
             "the test is run with a screen of 1024 x 768 or 1920 x 1080");

    IsolatedSettings isolated;
    QTemporaryDir folder;
    const QString db = folder.filePath(QStringLiteral("Recipes.mdb"));
    store::CreateDatabaseFile(db, QStringLiteral("quince"));
    store::CreateRecipeTable(db, core::HandheldKind::Standalone, QStringLiteral("quince"));
    core::AppState state;
    state.installFolder = folder.path() + QLatin1Char('/');
    state.handheldKind = core::HandheldKind::Standalone;
    store::CurrentDatabase current(state);
    current.openDefault(db);
    core::Settings settings;
    ScriptedPrompter prompter;
    core::HandlerGuard guard(prompter, [](int) {});

    // The main window at its first start.
    MainWindow main(settings, prompter, guard);
    main.load(state, current);
    ScreenKeeper keeper(&main);
    qApp->installEventFilter(&keeper);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY2(screen.contains(main.frameGeometry()),
             qPrintable(QStringLiteral("main window at %1,%2 %3x%4")
                            .arg(main.frameGeometry().x())
                            .arg(main.frameGeometry().y())
                            .arg(main.frameGeometry().width())
                            .arg(main.frameGeometry().height())));
    if (screen.width() > 1024)
        QVERIFY(main.width() > 800); // a comfortable size on a large screen

    // The paste window, opened beside a form at the right edge of the screen.
    QWidget form;
    form.setGeometry(screen.right() - 600, screen.top() + 40, 560, 500);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    exchange::SmartPasteWindow paste(prompter, nullptr, &form);
    paste.setWindowFlag(Qt::Window);
    paste.move(form.frameGeometry().topRight() + QPoint(8, 0));
    paste.show();
    QVERIFY(QTest::qWaitForWindowExposed(&paste));
    QVERIFY2(screen.contains(paste.frameGeometry()), "paste window");

    // The import windows while the main window is hidden.
    exchange::ImportEnvironment environment;
    environment.mainWindow = &main;
    environment.prompter = &prompter;
    environment.database = &current;
    classify::ClassificationLists lists;
    environment.lists = &lists;
    environment.app = &state;
    exchange::ImportFlow flow(environment);
    const QString file = folder.filePath(QStringLiteral("one.mmf"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title: Soup\r\n"
                  "\r\nMMMMM\r\n");
    }
    prompter.files = {file};
    const QRect mainPlace = main.frameGeometry();
    flow.start(exchange::ImportKind::MealMaster);
    QVERIFY(!main.isVisible());
    exchange::ImportingWindow* importing = flow.progressWindow();
    QVERIFY(importing->isVisible());
    QVERIFY2(screen.contains(importing->frameGeometry()), "import window");
    // Over the main window's place, wide enough for its title.
    QVERIFY(mainPlace.contains(importing->frameGeometry().center()));
    QVERIFY(importing->width() >= titleBarWidth(importing->windowTitle()));
    importing->close();
}

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
