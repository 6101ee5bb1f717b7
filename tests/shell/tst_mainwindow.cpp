#include "core/Settings.h"
#include "shell/MainWindow.h"
#include "store/Connection.h"
#include "store/CurrentDatabase.h"
#include "store/RecipeDatabase.h"
#include "support/IsolatedSettings.h"
#include "support/ScriptedPrompter.h"

#include <QAction>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace shell;

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void visibleEntriesByHandheldKind_data();
    void visibleEntriesByHandheldKind();
    void listsTheRecipesByTitle();
};

void TestMainWindow::visibleEntriesByHandheldKind_data()
{
    QTest::addColumn<QString>("pda");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");

    const QStringList always = {"mnuFile", "mnuNewdatabase", "mnuopen", "mnuDefRec", "mnunew",
                                "mnuFileExit", "mnuSetup", "mnucat", "mnustyle", "mnuToolsOptions",
                                "mnuProcess", "mnuExportMC", "mnuConversion", "mnuImport",
                                "mnuHelpAbout"};
    QTest::newRow("Pocket PC") << "2"
                               << always + QStringList{"mnuDownload", "mnuresync", "mnuInstall_PPC",
                                                       "mnuInstall_PPC2003", "mnumoveMY", "mnucopyMY",
                                                       "mnuMYRecipes", "mnuIgnore", "sep21", "sep31"}
                               << QStringList{"mnuswpalm", "mnuSHingred", "mnuMetricUS", "mnuDSNDEL",
                                              "mnuCreateDSN", "mnuHotUser"};
    const QStringList palmShown = always + QStringList{"mnuDownload", "mnuswpalm", "mnuSHingred",
                                                       "mnuMetricUS", "mnuDSNDEL", "mnuCreateDSN",
                                                       "mnuHotUser", "mnumoveMY", "mnuMYRecipes",
                                                       "sep21"};
    const QStringList palmHidden = {"mnuresync", "mnuInstall_PPC", "mnuInstall_PPC2003"};
    QTest::newRow("Palm") << "1" << palmShown << palmHidden;
    QTest::newRow("PDA 7 as Palm") << "7" << palmShown << palmHidden;
    QTest::newRow("Standalone") << "3" << always
                                << QStringList{"mnuDownload", "mnuresync", "mnuswpalm", "mnuSHingred",
                                               "mnuMetricUS", "mnuDSNDEL", "mnuCreateDSN",
                                               "mnuHotUser", "mnumoveMY", "mnucopyMY",
                                               "mnuMYRecipes", "mnuIgnore", "sep21", "sep31"};
}

void TestMainWindow::visibleEntriesByHandheldKind()
{
    QFETCH(QString, pda);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);

    IsolatedSettings isolated;
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("Recipes.mdb"));
    store::CreateDatabaseFile(db, QStringLiteral("quince"));
    store::CreateRecipeTable(db, core::HandheldKind::Palm, QStringLiteral("quince"));

    core::Settings settings;
    ScriptedPrompter prompter;
    MainWindow window(settings, prompter);
    core::AppState state;
    state.handheldKind = core::handheldKindFromSetting(pda);
    store::CurrentDatabase current(state);
    current.openDefault(db);
    window.load(state, current);

    for (const QString& name : shown) {
        QVERIFY2(window.action(name), qPrintable(name));
        QVERIFY2(window.action(name)->isVisible(), qPrintable(name + " should be shown"));
    }
    for (const QString& name : hidden) {
        QVERIFY2(window.action(name), qPrintable(name));
        QVERIFY2(!window.action(name)->isVisible(), qPrintable(name + " should be hidden"));
    }
    QCOMPARE(window.windowTitle(), QStringLiteral("Saporia Zestra Companion (Recipes.mdb)"));
    QCOMPARE(window.action(QStringLiteral("mnuFileExit"))->text(), QStringLiteral("E&xit"));
    // Entries whose features are not wired yet are disabled, never pretending to work.
    QVERIFY(!window.action(QStringLiteral("mnuprintselected"))->isEnabled());
}

void TestMainWindow::listsTheRecipesByTitle()
{
    IsolatedSettings isolated;
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("Recipes.mdb"));
    store::CreateDatabaseFile(db, QStringLiteral("quince"));
    store::CreateRecipeTable(db, core::HandheldKind::Palm, QStringLiteral("quince"));
    store::Connection connection = store::Connection::open(db, QStringLiteral("quince"));
    int id = 0;
    for (const char* title : {"Zucchini bake", "apple crumble", "Borscht"})
        connection.execute(QStringLiteral("INSERT INTO CRecipe (RecipeID, Title, Ignore) VALUES (?, ?, '0')"),
                           {++id, QString::fromLatin1(title)});

    core::Settings settings;
    ScriptedPrompter prompter;
    MainWindow window(settings, prompter);
    const core::AppState state;
    store::CurrentDatabase current(state);
    current.openDefault(db);
    window.load(state, current);
    QAbstractItemModel* model = window.listing()->model();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("apple crumble"));
    QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("Zucchini bake"));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
