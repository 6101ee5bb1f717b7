/*
 * Drives the picture window, the print preview, the mail window and the mail set-up dialog as a
 * user would, and checks what they leave behind. Each test builds its own surroundings, a pictures
 * database in a temporary folder or isolated settings, and presses buttons found by objectName. A
 * ScriptedPrompter takes the place of message boxes, so a test can also tell that nothing was
 * said. Results are read back from the database, the settings or the window's own accessors rather
 * than from the click itself.
 */
#include "output/MailSender.h"
#include "output/MailSettings.h"
#include "output/MailSetupDialog.h"
#include "output/MailWindow.h"
#include "output/PictureStore.h"
#include "output/PictureWindow.h"
#include "output/PrintPreviewDialog.h"

#include "core/Settings.h"
#include "store/Catalog.h"
#include "store/Connection.h"
#include "store/RecipeDatabase.h"
#include "support/IsolatedSettings.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Set ZESTRA_SHOTS to a folder to keep pictures of the windows there.
static void keepShot(QWidget& window, const char* name)
{
    // An unset variable and an empty one both mean that no picture is written.
    const QString folder = qEnvironmentVariable("ZESTRA_SHOTS");
    if (!folder.isEmpty())
        window.grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

class TestOutputWindows : public QObject
{
    Q_OBJECT

private slots:
    void pictureWindowAttachesAndRemoves()
    {
        QTemporaryDir dir;
        store::createDatabaseFile(dir.filePath(QStringLiteral("pictures.mdb")));
        store::Connection pictures =
            store::Connection::open(dir.filePath(QStringLiteral("pictures.mdb")));
        store::Catalog(pictures).createTable(store::photosTableDef());
        QImage image(120, 90, QImage::Format_RGB32);
        image.fill(QColor(200, 120, 40));
        const QString file = dir.filePath(QStringLiteral("tart.jpg"));
        QVERIFY(image.save(file, "JPG"));
        // Named like a picture but filled with text, so the refusal has to come from reading the
        // contents and not from the extension.
        QFile text(dir.filePath(QStringLiteral("notes.jpg")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        // Closing flushes the text to disk, so that the window reads the full contents.
        text.close();

        ScriptedPrompter prompter;
        output::PictureRecords records(pictures);
        output::PictureWindow window(records, prompter);
        // Connected before the first click, because a spy records just the signals sent after it
        // is made. The count is 1 after attaching and 2 after removing.
        QSignalSpy changed(&window, &output::PictureWindow::pictureChanged);
        window.showFor(QStringLiteral("Party7"), QStringLiteral("Plum Tart"));
        window.show();
        QVERIFY(!window.hasPreview());

        window.chooseFile(text.fileName()); // passed over
        QVERIFY(window.chosenFile().isEmpty());
        window.chooseFile(file);
        QCOMPARE(window.chosenFile(), file);
        QVERIFY(window.hasPreview());
        window.findChild<QPushButton*>(QStringLiteral("cmdAttach"))->click();
        QCOMPARE(changed.count(), 1);
        // The recipe id is stored as text, here "Party7", so it need not be a number.
        QCOMPARE(pictures.scalar(QStringLiteral("SELECT count(*) FROM Photos WHERE recipeid = "
                                                "'Party7'"))
                     .toInt(),
                 1);
        keepShot(window, "picture-window");

        // Shown again, the window finds the stored picture by itself.
        window.showFor(QStringLiteral("Party7"), QStringLiteral("Plum Tart"));
        QVERIFY(window.hasPreview());
        window.findChild<QPushButton*>(QStringLiteral("cmdUnattach"))->click();
        QCOMPARE(changed.count(), 2);
        QVERIFY(!window.hasPreview());
        QCOMPARE(pictures.scalar(QStringLiteral("SELECT count(*) FROM Photos")).toInt(), 0);
        // Neither the refused file, nor attaching, nor removing puts a question or a message to
        // the user.
        QVERIFY(prompter.shown.empty());
    }

    void previewShowsEveryRecipeOnItsPage()
    {
        editor::RecipeView first;
        first.recipeId = 5;
        first.title = QStringLiteral("Banana Bread");
        first.servingsText = QStringLiteral("10");
        first.directions = QStringLiteral("Mix and bake.");
        first.ingredients = {{QStringLiteral("3"), QStringLiteral("ea"), QStringLiteral("Bananas"), {}}, {}};
        editor::RecipeView second = first;
        second.recipeId = 6;
        second.title = QStringLiteral("Plum Tart");
        // Starts at a value no page count can have, so that a preview that was not found cannot
        // pass for an empty one.
        int pages = -1;
        // Queued before the call because printWithPreview() does not return while its dialog is
        // open; the timer fires inside the dialog's own event loop. The capture by reference holds
        // because this function is still waiting in that call. Without the reject() the test would
        // hang.
        QTimer::singleShot(500, this, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* preview = qobject_cast<QPrintPreviewDialog*>(top)) {
                    pages = preview->findChild<QPrintPreviewWidget*>()->pageCount();
                    keepShot(*preview, "print-preview");
                    preview->reject();
                }
            }
        });
        // The rejected dialog makes the call return false. Two short recipes give two pages: the
        // second starts a page of its own though both would fit on one.
        QVERIFY(!output::printWithPreview(nullptr, {{first, std::nullopt}, {second, std::nullopt}}));
        QCOMPARE(pages, 2);
    }

    void mailWindowRefusesThenListsTheFailure()
    {
        // Constructed before Settings, so that the isolation is in place when the settings object
        // is made, and destroyed after it.
        IsolatedSettings isolated;
        core::Settings settings;
        ScriptedPrompter prompter;
        output::MailWindow window(settings, prompter);
        window.openWith(QStringLiteral("body"), false);
        window.findChild<QLineEdit*>(QStringLiteral("SendTo"))->setText(QStringLiteral("a@b.example"));
        window.sendMail();
        // Two entries are recorded, the first without text and the second with the message that no
        // server is set.
        QCOMPARE(prompter.texts(), QStringList({QString(), output::mailtext::NoServer}));
        QVERIFY(!window.isSending());

        // A server that refuses the connection: the failure lands in the status box.
        QVERIFY(!output::saveMailSettings(settings, {QStringLiteral("127.0.0.1"), 1,
                                                     QStringLiteral("me@b.example"), {}, {}, 5}));
        window.openWith(QStringLiteral("body"), false);
        window.findChild<QLineEdit*>(QStringLiteral("Subject"))->setText(QStringLiteral("Supper"));
        window.findChild<QPlainTextEdit*>(QStringLiteral("Message"))
            ->setPlainText(QStringLiteral("Here is the recipe."));
        // wait() counts just the signals that arrive while it is waiting, so the failure has to be
        // reported from the event loop after sendMail() has returned. Up to 30 seconds are
        // allowed.
        QSignalSpy finished(&window, &output::MailWindow::finishedSending);
        window.sendMail();
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.front().front().toBool(), false);
        // The status box adds to its text: the connecting line is still at the start when the
        // error line has followed it.
        QVERIFY(window.statusText().startsWith(output::mailtext::Connecting));
        QVERIFY(window.statusText().contains(QStringLiteral("Error 7: ")));
        window.resize(560, 440);
        keepShot(window, "mail-window");
    }

    void setupSavesSealedAndCancelKeepsTheSettings()
    {
        IsolatedSettings isolated;
        core::Settings settings;
        ScriptedPrompter prompter;
        output::MailSetupDialog dialog(settings, prompter);
        dialog.load();
        dialog.show();
        // The isolated settings hold no port at this point, so 25 is the dialog's own default.
        QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("txtPort"))->text(), QStringLiteral("25"));
        dialog.findChild<QLineEdit*>(QStringLiteral("txtServer"))->setText(QStringLiteral("smtp.example.org"));
        dialog.findChild<QLineEdit*>(QStringLiteral("txtFrom"))->setText(QStringLiteral("me@example.org"));
        dialog.findChild<QLineEdit*>(QStringLiteral("txtUsername"))->setText(QStringLiteral("me"));
        auto* password = dialog.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        password->setText(QStringLiteral("pa55word"));
        keepShot(dialog, "mail-setup");
        dialog.findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The setting holds a sealed form of the password, and loadMailSettings() gives back the
        // text that was typed.
        QVERIFY(settings.value(core::keys::SmtpPassword).startsWith(QStringLiteral("sealed:")));
        QCOMPARE(output::loadMailSettings(settings).password, QStringLiteral("pa55word"));

        // The dialog was closed by Save and is not shown again; click() works on a hidden button
        // as long as it is enabled. The server typed here must not reach the settings.
        dialog.load();
        dialog.findChild<QLineEdit*>(QStringLiteral("txtServer"))->setText(QStringLiteral("other"));
        dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        QCOMPARE(settings.value(core::keys::SmtpServer), QStringLiteral("smtp.example.org"));
    }
};

QTEST_MAIN(TestOutputWindows)
#include "tst_outputwindows.moc"
