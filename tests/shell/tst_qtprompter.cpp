#include "shell/QtPrompter.h"

#include <QApplication>
#include <QFile>
#include <QAbstractItemView>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The program's dialogs driven as a user would: a name is typed into the real
// file dialog and the questions it asks are answered.
class TestQtPrompter : public QObject
{
    Q_OBJECT

private slots:
    void saveDialogAsksAboutTheNameWithItsSuffix_data();
    void saveDialogAsksAboutTheNameWithItsSuffix();
    void enterAnswersTheDefaultButton();
    void openDialogLeavesOutTheNamedFiles();
};

void TestQtPrompter::saveDialogAsksAboutTheNameWithItsSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("chosen");
    // "party" with the suffix is the existing party.mxp: the dialog asks before
    // it would be replaced.
    QTest::newRow("name without suffix") << "party" << "mxp" << true << QString();
    QTest::newRow("name with suffix") << "party.mxp" << "mxp" << true << QString();
    QTest::newRow("new name") << "picnic" << "mxp" << false << "picnic.mxp";
    QTest::newRow("no default suffix") << "party" << QString() << false << "party";
}

void TestQtPrompter::saveDialogAsksAboutTheNameWithItsSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, suffix);
    QFETCH(bool, asked);
    QFETCH(QString, chosen);
    QTemporaryDir folder;
    {
        QFile existing(folder.filePath(QStringLiteral("party.mxp")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
    }

    QStringList questions;
    bool typedIn = false;
    QTimer user;
    connect(&user, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            questions << box->text();
            box->reject(); // No: keep the file
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            if (!typedIn) {
                typedIn = true;
                dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
                // As the Save button does; queued, since the question it may ask
                // runs its own event loop, in which this timer must fire again.
                QMetaObject::invokeMethod(
                    dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); },
                    Qt::QueuedConnection);
            } else {
                dialog->reject(); // the question was answered No: give up
            }
        }
    });
    user.start(20);
    shell::QtPrompter prompter;
    const std::optional<QString> result = prompter.saveFileName(
        QStringLiteral("Export"), folder.path(), QStringLiteral("*.mxp"),
        QStringLiteral("MasterCook (*.mxp)"), true, suffix);
    user.stop();

    QCOMPARE(questions.size(), asked ? 1 : 0);
    if (asked) {
        QVERIFY2(questions.first().contains(QLatin1String("party.mxp")),
                 qPrintable(questions.first()));
        QVERIFY(!result);
    } else {
        QVERIFY(result);
        QCOMPARE(*result, folder.filePath(chosen));
    }
}

void TestQtPrompter::enterAnswersTheDefaultButton()
{
    // A hurried Enter: Yes for an ordinary question, No before a deletion. The
    // box is wide enough for its whole title.
    QString title;
    int boxWidth = 0;
    QTimer user;
    connect(&user, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            boxWidth = box->width();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    user.start(20);
    shell::QtPrompter prompter;
    const QString longTitle = QStringLiteral("Re-Style-ize all Selected Recipes");
    QVERIFY(prompter.confirm(QStringLiteral("Copy?"), longTitle, core::Icon::Question));
    QCOMPARE(title, longTitle);
    QVERIFY(boxWidth > QFontMetrics(QApplication::font()).horizontalAdvance(longTitle));
    QVERIFY(!prompter.confirmDestructive(QStringLiteral("Delete?"), {}, core::Icon::Question));
    user.stop();
}

void TestQtPrompter::openDialogLeavesOutTheNamedFiles()
{
    QTemporaryDir folder;
    for (const char* name : {"Party.mdb", "pictures.mdb", "Nutrition.MDB"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QStringList offered;
    QTimer user;
    connect(&user, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
        if (!list || list->model()->rowCount(list->rootIndex()) == 0)
            return; // the folder is still being read
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
            offered << list->model()->index(row, 0, list->rootIndex()).data().toString();
        dialog->reject();
    });
    user.start(20);
    shell::QtPrompter prompter;
    const auto chosen = prompter.openFileNameHiding(
        QStringLiteral("Open a Recipe Database"), folder.path(),
        QStringLiteral("Recipe Databases (*.mdb)"),
        {QStringLiteral("pictures.mdb"), QStringLiteral("nutrition.mdb")});
    user.stop();
    QVERIFY(!chosen);
    QCOMPARE(offered, QStringList{QStringLiteral("Party.mdb")});
}

QTEST_MAIN(TestQtPrompter)
#include "tst_qtprompter.moc"
