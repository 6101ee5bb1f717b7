#include "tools/ConversionTables.h"
#include "tools/ConversionWindow.h"
#include "tools/UpdateMessages.h"
#include "tools/UpdateWindow.h"
#include "support/ScriptedPrompter.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace tools;

class TestToolWindows : public QObject
{
    Q_OBJECT

private slots:
    void conversionTablesShowEachTableWithItsWidths();
    void aMissingFileLeavesTheGridEmpty();
    void downloadIsOfferedOnlyForANewerVersion();
};

namespace {

QPushButton* button(QWidget* window, const char* name)
{
    return window->findChild<QPushButton*>(QString::fromLatin1(name));
}

} // namespace

void TestToolWindows::conversionTablesShowEachTableWithItsWidths()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(kConversionFile);
    QVERIFY(buildConversionDatabase(QStringLiteral(ZESTRA_DATA_DIR "/conversion.txt"), file));
    ConversionWindow window(file);
    QCOMPARE(window.windowTitle(), QStringLiteral("Saporia Conversion Tables"));
    QTableView* grid = window.grid();
    QCOMPARE(grid->objectName(), QStringLiteral("grdOutput"));
    // The terms table when the window opens.
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("British"));
    QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("Eggplant"));
    QCOMPARE(grid->columnWidth(0), 148);
    QCOMPARE(grid->columnWidth(1), 153);
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);

    QTest::mouseClick(button(&window, "cmdHeat"), Qt::LeftButton);
    QCOMPARE(grid->model()->columnCount(), 4);
    QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Gas Mark"));
    const QList<int> widths{86, 73, 60, 76};
    for (int column = 0; column < 4; ++column)
        QCOMPARE(grid->columnWidth(column), widths[column]);

    QTest::mouseClick(button(&window, "cmdWeight"), Qt::LeftButton);
    QCOMPARE(grid->model()->columnCount(), 2);
    QCOMPARE(grid->model()->rowCount(),
             int(readConversionTable(file, QStringLiteral("Conversion_Weight")).rows.size()));
    QCOMPARE(grid->model()->index(3, 0).data().toString(), QStringLiteral("28 g"));
}

void TestToolWindows::aMissingFileLeavesTheGridEmpty()
{
    QTemporaryDir dir;
    ConversionWindow window(dir.filePath(kConversionFile));
    QCOMPARE(window.grid()->model()->rowCount(), 0);
    QTest::mouseClick(button(&window, "cmdHeat"), Qt::LeftButton);
    QCOMPARE(window.grid()->model()->rowCount(), 0);
    QCOMPARE(window.grid()->model()->columnCount(), 4);
}

void TestToolWindows::downloadIsOfferedOnlyForANewerVersion()
{
    ScriptedPrompter prompter;
    QByteArray published = "9.0.0";
    QList<QUrl> opened;
    QUrl asked;
    UpdateSetup setup{QStringLiteral("https://saporia.example/dist/UpgradePatch/R50"),
                      {},
                      {},
                      core::HandheldKind::PocketPC,
                      QUrl(QStringLiteral("https://saporia.example/forum/login_user_2803.asp?FormType=2")),
                      [&](const QUrl& address, const QByteArray&) {
                          asked = address;
                          return FetchAnswer{published, {}};
                      },
                      [&](const QUrl& page) { opened << page; }};
    UpdateWindow window(setup, prompter);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("Check for new version of Saporia"));
    QPushButton* get = button(&window, "cmdGet");
    QVERIFY(!get->isVisible());

    QTest::mouseClick(button(&window, "cmdDownload"), Qt::LeftButton);
    QCOMPARE(asked.toString(),
             QStringLiteral("https://saporia.example/dist/UpgradePatch/R50PPCP/version.dat"));
    QVERIFY(get->isVisible());
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblStatus"))->text(), update::Newer);
    QCOMPARE(window.control().DownloadFile(),
             QStringLiteral("https://saporia.example/dist/UpgradePatch/R50PPCP/setup.exe"));
    QVERIFY(!window.control().AutoRun());
    QVERIFY(!window.control().ConfirmDownload());
    QTest::mouseClick(get, Qt::LeftButton);
    QCOMPARE(opened, QList<QUrl>{setup.downloadPage});

    published = "1.0";
    QTest::mouseClick(button(&window, "cmdDownload"), Qt::LeftButton);
    QVERIFY(!get->isVisible());
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblStatus"))->text(), update::Older);

    // Close hides the window; shown again, the Download button is hidden.
    published = "9.0.0";
    window.check();
    QTest::mouseClick(button(&window, "Command1"), Qt::LeftButton);
    QVERIFY(!window.isVisible());
    window.show();
    QVERIFY(!get->isVisible());
}

QTEST_MAIN(TestToolWindows)
#include "tst_toolwindows.moc"
