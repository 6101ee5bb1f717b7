/*
 * Drives the windows for list editing, the shopping list and the Palm user choice as a user would,
 * with keys, clicks and menu actions, and checks both the widgets and the files they write. init()
 * gives each test a new install folder, guard and Palm user, while the settings, prompter and
 * lists are members that live through the whole run. Windows get these through context() and
 * editorServices(). Along the way shoot() can save pictures, and the last test does nothing else.
 */
#include "classify/ListEditorWindow.h"
#include "core/HandlerGuard.h"
#include "core/Settings.h"
#include "handheld/HandheldMessages.h"
#include "handheld/PalmDesktop.h"
#include "handheld/PalmWindows.h"
#include "handheld/PocketDevice.h"
#include "handheld/ShoppingWindows.h"
#include "support/IsolatedSettings.h"
#include "support/ScriptedPrompter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives empty bytes when the file cannot be opened, so a caller cannot tell a missing file from an
// empty one.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Saves a picture of the window when ZESTRA_SCREENSHOT_DIR names a folder.
void shoot(QWidget& window, const char* name)
{
    const QString shots = qEnvironmentVariable("ZESTRA_SCREENSHOT_DIR");
    if (shots.isEmpty())
        return;
    // Brings the window to the size its contents ask for, so that the picture does not depend on
    // an earlier size.
    window.adjustSize();
    // The folder has to exist already, because saving a picture does not create it.
    window.grab().save(shots + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

} // namespace

// Qt Test makes one object and calls init() before each test function, so whatever a test leaves
// in a member is still there for the next one unless init() resets it.
class TestHandheldWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void listEditorAddsRenamesAndSaves();
    void listEditorShowsRefusalsOnTheMessageLine();
    void shoppingWindowsEditSaveAndExport();
    void palmWindows();
    void transferMessages();

private:
    QString install() const { return m_dir->path(); }
    // The settings and the prompter are the shared members. The program runner starts nothing and
    // reports 0, as a successful run would.
    handheld::PalmContext context()
    {
        return {install(), m_settings, m_prompter, [](const QString&, const QStringList&) { return 0; }};
    }
    // Needs the guard and the folder made by init(). The function that receives the count on
    // saving only records it in m_handoffs, where a test can compare it.
    classify::ListEditorServices editorServices()
    {
        return {m_prompter, *m_guard, install(), m_lists, [] { return nullptr; },
                [this](classify::ListKind, int countPlusOne) { m_handoffs << countPlusOne; }, false};
    }

    // Members are constructed in the order they are declared, so the isolation stands before the
    // settings object is made and is taken down after it.
    IsolatedSettings m_isolated;
    core::Settings m_settings;
    ScriptedPrompter m_prompter;
    // Held by pointer so that init() can replace it; windows refer to the object itself and must
    // be gone before the next init().
    std::unique_ptr<core::HandlerGuard> m_guard;
    std::unique_ptr<QTemporaryDir> m_dir;
    classify::ClassificationLists m_lists;
    QList<int> m_handoffs;
};

void TestHandheldWindows::init()
{
    // Replacing the object removes the folder of the test before, so install() names a different,
    // empty folder from here on.
    m_dir = std::make_unique<QTemporaryDir>();
    m_prompter.shown.clear();
    m_handoffs.clear();
    // Ending the program is turned into a test failure. QFAIL returns only from the lambda, so the
    // code that called it goes on running.
    m_guard = std::make_unique<core::HandlerGuard>(m_prompter, [](int) { QFAIL("program ended"); });
    // The tests edit these lists, so they work on copies. QFile::copy does not overwrite, which is
    // no hindrance in a new folder.
    for (const char* name : {"category.txt", "style.txt"})
        QFile::copy(QStringLiteral(ZESTRA_DATA_DIR "/") + QLatin1String(name),
                    m_dir->filePath(QLatin1String(name)));
    // Written again for each test, since the settings outlive the folder and would otherwise still
    // point to the removed one.
    m_settings.setValue(core::keys::Install, install());
    m_settings.setValue(core::keys::PDA, QStringLiteral("1"));
    m_settings.setValue(core::keys::HotSyncUser, QStringLiteral("Alice"));
    m_settings.setValue(handheld::keys::PalmDesktop, m_dir->filePath(QStringLiteral("palm")));
    QDir().mkpath(m_dir->filePath(QStringLiteral("palm")));
    // The Palm folder is created just above because opening a file for writing does not make its
    // parent folders.
    QFile users(handheld::palm::usersFilePath(m_dir->filePath(QStringLiteral("palm"))));
    QVERIFY(users.open(QIODevice::WriteOnly));
    users.write(handheld::palm::usersFileText({{1, QStringLiteral("Alice"), QStringLiteral("Alice")},
                                               {2, QStringLiteral("Bob Baker"), QStringLiteral("Bob")}}));
    // Closing flushes the text, so that a window reading the file later finds all of it.
    users.close();
    // The list of Palm users depends on this component; palmWindows() deletes it to get the case
    // without users.
    QFile::copy(QStringLiteral(ZESTRA_COMPONENT_DIR "/userdata.so"), m_dir->filePath(QStringLiteral("userdata.so")));
}

void TestHandheldWindows::listEditorAddsRenamesAndSaves()
{
    classify::ListEditorWindow window(editorServices());
    QSignalSpy closed(&window, &classify::ListEditorWindow::closed);
    window.start(classify::ListKind::Category);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Edit Categories"));
    QCOMPARE(window.combo()->currentText(), classify::ListEditor::kPlaceholder);
    // Saving hands over the count plus one. If the combo starts with 30 entries, the added one
    // makes 31 and the recorded number is 32, hence before + 2 below.
    const int before = window.combo()->count();

    // A typed comma is taken out at once.
    QLineEdit* edit = window.combo()->lineEdit();
    edit->clear();
    // Real key events are needed here, because the comma has to be refused while the user is
    // typing.
    QTest::keyClicks(edit, QStringLiteral("Tapas,"));
    QCOMPARE(edit->text(), QStringLiteral("Tapas"));
    QCOMPARE(m_prompter.texts(), QStringList{QStringLiteral("Comma not allowed in name")});
    // Return adds the typed name and puts the placeholder back, ready for the next entry.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(window.combo()->count(), before + 1);
    QCOMPARE(window.combo()->currentText(), classify::ListEditor::kPlaceholder);
    shoot(window, "list-editor");

    // Rename the entry just added through the Edit menu.
    const int row = window.combo()->findText(QStringLiteral("Tapas"));
    QVERIFY(row >= 0);
    window.combo()->setCurrentIndex(row);
    // Setting the index from code does not emit activated(), which Qt sends only for a choice by
    // the user, so the test emits it itself.
    emit window.combo()->activated(row);
    // Typed in lower case to show that renaming capitalises each word.
    window.combo()->setEditText(QStringLiteral("tapas and pintxos"));
    window.findChild<QAction*>(QStringLiteral("mnuRename"))->trigger();
    QVERIFY(window.combo()->findText(QStringLiteral("Tapas And Pintxos")) >= 0);

    window.findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!window.isVisible());
    // In the file a comma follows the name, which is also why one inside a name would split the
    // entry.
    QVERIFY(readFile(m_dir->filePath(QStringLiteral("category.txt"))).contains("Tapas And Pintxos,"));
    QCOMPARE(m_handoffs, QList<int>{before + 2});
    // The shared lists know the new name right after saving, and the lookup ignores letter case.
    QVERIFY(!m_lists.ConvertCat(QStringLiteral("tapas and pintxos"), classify::ListKind::Category).isEmpty());
}

void TestHandheldWindows::listEditorShowsRefusalsOnTheMessageLine()
{
    classify::ListEditorWindow window(editorServices());
    window.start(classify::ListKind::Style);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.messageLine()->isVisible());
    window.combo()->setEditText(QStringLiteral("NONE"));
    // The entry NONE cannot be deleted; the refusal appears in the window, on a line that is
    // hidden until then.
    window.findChild<QAction*>(QStringLiteral("mnuDelete"))->trigger();
    QVERIFY(window.messageLine()->isVisible());
    QCOMPARE(window.messageLine()->text(), QStringLiteral("It is not possible to delete this particular entry!"));
    shoot(window, "list-editor-message");
    // Read after the refused deletion and just before Cancel, so the comparison shows that Cancel
    // writes nothing.
    const QByteArray before = readFile(m_dir->filePath(QStringLiteral("style.txt")));
    window.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    QVERIFY(!window.isVisible());
    QCOMPARE(readFile(m_dir->filePath(QStringLiteral("style.txt"))), before);
}

void TestHandheldWindows::shoppingWindowsEditSaveAndExport()
{
    // The password comes from the same settings that the window receives through context(), so
    // that the window can open the database.
    handheld::ShoppingDatabase::create(m_dir->filePath(handheld::kShoppingFile),
                                       m_settings.value(core::keys::RecipePassword),
                                       QStringLiteral(ZESTRA_DATA_DIR "/shopping.txt"));
    handheld::ShoppingListWindow list(context(), *m_guard);
    QSignalSpy closed(&list, &handheld::ShoppingListWindow::closed);
    QVERIFY(list.activateList());
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(list.list()->item(0)->text(), QStringLiteral("Flour"));
    shoot(list, "shopping-list");

    // An existing ingredient: name locked, Delete enabled; a refused aisle keeps the editor.
    list.openIngredient(QStringLiteral("Flour"));
    // The list window uses one editor for both existing and new ingredients, so this pointer still
    // serves after newIngredient() below.
    handheld::ShoppingEditWindow* editor = list.editor();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    QVERIFY(!list.isVisible());
    QVERIFY(editor->box(handheld::ShoppingField::Name)->isReadOnly());
    QVERIFY(editor->deleteButton()->isEnabled());
    QCOMPARE(editor->box(handheld::ShoppingField::Factor)->text(), QStringLiteral("125"));
    shoot(*editor, "shopping-editor");
    // Three characters are too long for an aisle. A refused save leaves the editor open and moves
    // the focus to the box at fault.
    editor->box(handheld::ShoppingField::Aisle)->setText(QStringLiteral("123"));
    editor->save();
    QVERIFY(editor->isVisible());
    // Qt reports a focus widget only while the window is active, so this relies on the wait for
    // the editor above.
    QCOMPARE(QApplication::focusWidget(), editor->box(handheld::ShoppingField::Aisle));
    editor->cancel();
    QVERIFY(list.isVisible());

    // A new ingredient is saved normalised and listed.
    list.newIngredient();
    QVERIFY(!editor->deleteButton()->isEnabled());
    QVERIFY(!editor->box(handheld::ShoppingField::Name)->isReadOnly());
    // The editor applies the same rules as Checkfields: the name is trimmed and gets a capital, 7
    // becomes 07 and "solid" becomes S.
    editor->box(handheld::ShoppingField::Name)->setText(QStringLiteral(" olive tapenade "));
    editor->box(handheld::ShoppingField::Aisle)->setText(QStringLiteral("7"));
    editor->box(handheld::ShoppingField::Type)->setText(QStringLiteral("solid"));
    editor->save();
    QVERIFY(!editor->isVisible());
    QVERIFY(list.isVisible());
    QVERIFY(!list.list()->findItems(QStringLiteral("Olive tapenade"), Qt::MatchExactly).isEmpty());
    QVERIFY(list.changed());

    // Done exports the changed list into the user's CASL folder.
    list.findChild<QPushButton*>(QStringLiteral("cmdBack"))->click();
    QCOMPARE(closed.count(), 1);
    const QByteArray cdi = readFile(m_dir->filePath(QStringLiteral("palm/Alice/CASL/SHIngred.cdi")));
    // Price and factor were left empty and go out as "0". The fields follow the order name, aisle,
    // price, type, factor.
    QVERIFY(cdi.contains("\"Olive tapenade\",\"07\",\"0\",\"S\",\"0\"\r\n"));
}

void TestHandheldWindows::palmWindows()
{
    const QList<handheld::HotSyncUserEntry> users = {{1, QStringLiteral("Alice")},
                                                     {2, QStringLiteral("Bob Baker")}};
    handheld::HotSyncUserDialog choice(users);
    QCOMPARE(choice.windowTitle(), handheld::text::userChoiceCaption);
    QCOMPARE(choice.users()->count(), 2);
    // The first user is selected before anybody chooses.
    QCOMPARE(choice.selectedUser(), QStringLiteral("Alice"));
    choice.show();
    QVERIFY(QTest::qWaitForWindowExposed(&choice));
    shoot(choice, "palm-user-choice");

    handheld::InstallDialog install;
    install.show();
    QVERIFY(QTest::qWaitForWindowExposed(&install));
    shoot(install, "palm-install");

    handheld::PalmWelcomeDialog welcome(users);
    QVERIFY(welcome.findChild<QWidget*>(QStringLiteral("txtSync")));
    QCOMPARE(welcome.windowTitle(), handheld::text::welcomeCaption);
    // Moves the choice away from the first entry, so that the name must come from the current
    // selection.
    welcome.users()->setCurrentIndex(1);
    QCOMPARE(welcome.selectedUser(), QStringLiteral("Bob Baker"));
    welcome.show();
    QVERIFY(QTest::qWaitForWindowExposed(&welcome));
    shoot(welcome, "palm-welcome");

    // Without users the welcome window is not shown and the program ends.
    QFile::remove(m_dir->filePath(QStringLiteral("userdata.so")));
    // The false result tells the caller not to go on; the reason was already shown, and its title
    // is compared next.
    QVERIFY(!handheld::runPalmWelcome(context(), nullptr));
    QCOMPARE(m_prompter.shown.back().title, handheld::text::welcomeNoUsersTitle);
}

void TestHandheldWindows::transferMessages()
{
    // Pictures of every message of the transfer, as the program's message boxes show them.
    if (qEnvironmentVariable("ZESTRA_SCREENSHOT_DIR").isEmpty())
        QSKIP("pictures only");
    const struct
    {
        const char* name;
        QString text;
        QString title;
        QMessageBox::Icon icon;
    } messages[] = {
        {"transfer-1-resync", handheld::text::resyncNotice, core::kSettingsName, QMessageBox::NoIcon},
        {"transfer-2-rapi", handheld::text::rapiInitFailed, core::kSettingsName, QMessageBox::NoIcon},
        {"transfer-3-registry", handheld::text::noDeviceRegistry, core::kSettingsName, QMessageBox::NoIcon},
        {"transfer-4-installed", handheld::text::notInstalledOnDevice, core::kSettingsName, QMessageBox::NoIcon},
        {"transfer-5-component", handheld::text::unableToOpen + QStringLiteral("adofiltr.so"),
         core::kSettingsName, QMessageBox::NoIcon},
        {"transfer-6-error",
         QStringLiteral("-2147024893") + handheld::text::transferErrorLine + QStringLiteral("\n") +
             handheld::text::transferErrorAdvice,
         handheld::text::transferErrorTitle, QMessageBox::Critical},
        {"transfer-7-note", handheld::text::syncSoftwareNote, core::kSettingsName, QMessageBox::NoIcon},
        {"transfer-8-finished", handheld::text::resyncFinished, handheld::text::resyncFinishedTitle,
         QMessageBox::Information},
    };
    for (const auto& m : messages) {
        // The texts carry CRLF line ends, which are reduced to LF for display. The replacement
        // works on a copy because the array is const.
        QMessageBox box(m.icon, m.title, QString(m.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                        QMessageBox::Ok);
        // Uses show(), since exec() would wait for somebody to press OK.
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        shoot(box, m.name);
    }
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestHandheldWindows)
#include "tst_handheldwindows.moc"
