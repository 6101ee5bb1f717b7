/*
 * Drives the Options dialog and the About box through their widgets with QtTest and checks what
 * they show, store and refuse. A dialog under test sits in a rig that empties the settings file,
 * loads a program state from it and shows the dialog over both. A test then sets widgets by object
 * name, presses a button or key, and compares three places: the dialog itself, the settings read
 * back through a new object, and the state in memory. The expected value lists share one key
 * order, so a change to that order must be made in all of them.
 */
#include "core/AppState.h"
#include "core/Settings.h"
#include "shell/AboutBox.h"
#include "shell/OptionsDialog.h"
#include "support/IsolatedSettings.h"
#include "support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace shell;

namespace {

// The order here is the order of the strings that stored() returns, and kDefaults and kChanged are
// written to match it position by position.
const QStringList kFive = {core::keys::Units, core::keys::Servings, core::keys::NutriTrace,
                           core::keys::HTMLMail, core::keys::IngredCap};

// The Options dialog over isolated settings and a program state of its own.
struct Rig
{
    // Members are built top to bottom and destroyed in reverse. The isolation is therefore in
    // place before the settings object exists, and the dialog goes first, while the settings,
    // state and prompter it was given are still alive.
    IsolatedSettings isolated;
    core::Settings settings;
    core::AppState state;
    ScriptedPrompter prompter;
    std::unique_ptr<OptionsDialog> dialog;

    explicit Rig(const QString& lastValue = QStringLiteral("0"))
    {
        // The settings file's place is taken once per process: each rig
        // starts from an empty file.
        QSettings(QSettings::IniFormat, QSettings::UserScope, core::kSettingsName,
                  core::kSettingsName)
            .clear();
        // Must be written before loadAppState, which takes the PC number from it: a rig built with
        // "2" opens with optPC2 checked, while the default "0" leaves the three PC buttons hidden.
        settings.setValue(core::keys::LastValue, lastValue);
        state = core::loadAppState(settings);
        dialog = std::make_unique<OptionsDialog>(settings, state, prompter);
        dialog->show();
    }

    template <typename T>
    T* find(const char* name) const
    {
        T* widget = dialog->findChild<T*>(QString::fromLatin1(name));
        // Stops the whole run instead of returning null, so callers can use the result unchecked.
        // QVERIFY cannot stand here because on failure it does a plain return, which a function
        // with a return value does not allow.
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }
    void click(const char* name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }

    // Every box of the four pages set against its setting's default.
    void changeEverything()
    {
        find<QRadioButton>("optMetric")->setChecked(true);
        find<QCheckBox>("chkServings")->setChecked(false);
        find<QLineEdit>("txtServings")->setText(QStringLiteral("6"));
        find<QCheckBox>("chkTrace")->setChecked(true);
        find<QCheckBox>("chkHTML")->setChecked(false);
        find<QCheckBox>("chkCapitals")->setChecked(false);
    }

    QStringList stored() const
    {
        // A new Settings object, so the values come from what was stored and not from the dialog
        // or the rig's own object. A key that was never written reads as its default.
        const core::Settings reread;
        QStringList values;
        for (const QString& key : kFive)
            values << reread.value(key);
        return values;
    }
};

// Units 1 is US. Servings 0 stands for "As per Recipe", even though the disabled box still shows
// 4.
const QStringList kDefaults = {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"),
                               QStringLiteral("1"), QStringLiteral("1")};
// What changeEverything() leads to once applied: metric gives 2, the typed 6 is stored as it is,
// trace goes on, HTML and capitals go off.
const QStringList kChanged = {QStringLiteral("2"), QStringLiteral("6"), QStringLiteral("1"),
                              QStringLiteral("0"), QStringLiteral("0")};

} // namespace

// QtTest runs the private slots one by one, in the order declared, so a new test only needs a slot
// here. Tests of the Options dialog build their own Rig and pass nothing on to the next.
class TestOptions : public QObject
{
    Q_OBJECT

private slots:
    void pagesFramesAndCaptions();
    void cancelAfterChangingEverythingLeavesTheSettings();
    void applyThenCancelKeepsTheAppliedValues();
    void okAppliesAndCloses();
    void servingsThatAreNotAWholeNumberAreRefused();
    void pcButtonsHiddenAtZeroAndStoredAtOnce();
    void ctrlTabGoesRoundTheTabs();
    void aboutBoxTextsAndSystemInfo();
};

void TestOptions::pagesFramesAndCaptions()
{
    Rig rig;
    QCOMPARE(rig.dialog->windowTitle(), QStringLiteral("Options"));
    QTabWidget* tabs = rig.dialog->tabs();
    QCOMPARE(tabs->count(), 4);
    const QStringList titles{QStringLiteral("Units"), QStringLiteral("Servings"), QStringLiteral("PDA"),
                             QStringLiteral("General")};
    const QStringList frames{QStringLiteral("Measurement Units"), QStringLiteral("Default Servings"),
                             QStringLiteral("Type of PDA"), QStringLiteral("Nutrition")};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(tabs->tabText(i), titles[i]);
        QCOMPARE(tabs->widget(i)->findChild<QGroupBox*>()->title(), frames[i]);
    }
    QCOMPARE(rig.find<QCheckBox>("chkHTML")->text(), QStringLiteral("Use HTMLfor E-Mail"));
    QVERIFY(rig.find<QRadioButton>("optUS")->isChecked());
    // The servings box only while "As per Recipe" is clear; it keeps 4.
    QLineEdit* servings = rig.find<QLineEdit>("txtServings");
    QCOMPARE(servings->text(), QStringLiteral("4"));
    QVERIFY(!servings->isEnabled());
    rig.find<QCheckBox>("chkServings")->setChecked(false);
    QVERIFY(servings->isEnabled());
    // The PDA page only tells the kind: Pocket PC when nothing is set.
    for (const char* name : {"optPalm", "optPocketPC", "optStandalone"})
        QVERIFY(!rig.find<QRadioButton>(name)->isEnabled());
    QVERIFY(rig.find<QRadioButton>("optPocketPC")->isChecked());
}

void TestOptions::cancelAfterChangingEverythingLeavesTheSettings()
{
    // Cancel and Escape must end alike. The rig is made inside the loop, so the second round
    // starts from an emptied file again.
    for (const bool escape : {false, true}) {
        Rig rig;
        // A copy, taken before any widget is touched, to compare with the state after the dialog
        // closes.
        const core::DisplaySettings before = rig.state.display;
        rig.changeEverything();
        if (escape)
            QTest::keyClick(rig.find<QLineEdit>("txtServings"), Qt::Key_Escape);
        else
            rig.click("cmdCancel");
        QVERIFY(!rig.dialog->isVisible());
        QCOMPARE(rig.dialog->result(), int(QDialog::Rejected));
        QCOMPARE(rig.stored(), kDefaults);
        // Comparing with kDefaults is not enough, because a missing key also reads as its default.
        // This shows that the keys were not written at all.
        for (const QString& key : kFive)
            QVERIFY(!core::Settings().contains(key));
        QCOMPARE(rig.state.display.units, before.units);
        QCOMPARE(rig.state.display.servings, before.servings);
        QCOMPARE(rig.state.display.htmlMail, before.htmlMail);
    }
}

void TestOptions::applyThenCancelKeepsTheAppliedValues()
{
    Rig rig;
    rig.changeEverything();
    // Created before the click so that it catches the signal; one press of Apply must emit it
    // exactly once.
    QSignalSpy applied(rig.dialog.get(), &OptionsDialog::applied);
    rig.click("cmdApply");
    QCOMPARE(applied.count(), 1);
    QVERIFY(rig.dialog->isVisible());
    QCOMPARE(rig.stored(), kChanged);
    QCOMPARE(rig.state.display.units, 2);
    QCOMPARE(rig.state.display.servings, 6);
    QCOMPARE(rig.state.display.nutriTrace, 1);
    QCOMPARE(rig.state.display.htmlMail, 0);
    QCOMPARE(rig.state.display.ingredCap, 0);

    // A second round of edits after Apply. Cancel drops only these: units stay 2 although optUS
    // was checked last.
    rig.find<QRadioButton>("optUS")->setChecked(true);
    rig.find<QCheckBox>("chkServings")->setChecked(true);
    rig.click("cmdCancel");
    QCOMPARE(rig.stored(), kChanged);
    QCOMPARE(rig.state.display.units, 2);
}

void TestOptions::okAppliesAndCloses()
{
    Rig rig;
    rig.changeEverything();
    rig.click("cmdOK");
    QVERIFY(!rig.dialog->isVisible());
    QCOMPARE(rig.dialog->result(), int(QDialog::Accepted));
    QCOMPARE(rig.stored(), kChanged);
    // Opened again, it shows what was applied.
    OptionsDialog again(rig.settings, rig.state, rig.prompter);
    QVERIFY(again.findChild<QRadioButton*>(QStringLiteral("optMetric"))->isChecked());
    QCOMPARE(again.findChild<QLineEdit*>(QStringLiteral("txtServings"))->text(), QStringLiteral("6"));
    QVERIFY(!again.findChild<QCheckBox*>(QStringLiteral("chkServings"))->isChecked());
}

void TestOptions::servingsThatAreNotAWholeNumberAreRefused()
{
    Rig rig;
    rig.changeEverything();
    // With 2.5 in the box OK must store nothing, not even the valid changes on the other pages:
    // units stay 1. The dialog stays open, gives one message and turns to the Servings page, index
    // 1. Typing 3 then lets the same button succeed.
    rig.find<QLineEdit>("txtServings")->setText(QStringLiteral("2.5"));
    rig.click("cmdOK");
    QVERIFY(rig.dialog->isVisible());
    QCOMPARE(rig.prompter.shown.size(), size_t(1));
    QVERIFY(rig.prompter.shown[0].text.contains(QStringLiteral("whole number")));
    QCOMPARE(rig.dialog->tabs()->currentIndex(), 1);
    QCOMPARE(rig.stored(), kDefaults);
    QCOMPARE(rig.state.display.units, 1);
    rig.find<QLineEdit>("txtServings")->setText(QStringLiteral("3"));
    rig.click("cmdOK");
    QVERIFY(!rig.dialog->isVisible());
    QCOMPARE(core::Settings().value(core::keys::Servings), QStringLiteral("3"));
}

void TestOptions::pcButtonsHiddenAtZeroAndStoredAtOnce()
{
    {
        // The inner block destroys this rig before the next one clears and refills the settings.
        Rig fresh;
        for (const char* name : {"optPC1", "optPC2", "optPC3"})
            QVERIFY(fresh.find<QRadioButton>(name)->isHidden());
    }
    Rig rig(QStringLiteral("2"));
    // isHidden() rather than isVisible(): the buttons are on a page that is not current yet, so
    // isVisible() would be false even for buttons that are meant to show.
    for (const char* name : {"optPC1", "optPC2", "optPC3"})
        QVERIFY(!rig.find<QRadioButton>(name)->isHidden());
    QVERIFY(rig.find<QRadioButton>("optPC2")->isChecked());
    // The General page has to be current before the mouse click, so that the button is really on
    // screen to receive it.
    rig.dialog->tabs()->setCurrentIndex(3);
    QTest::mouseClick(rig.find<QRadioButton>("optPC3"), Qt::LeftButton);
    // Stored at the click, kept whatever closes the dialog.
    QCOMPARE(core::Settings().value(core::keys::LastValue), QStringLiteral("3"));
    QCOMPARE(rig.state.pcNumber, 3);
    rig.click("cmdCancel");
    QCOMPARE(core::Settings().value(core::keys::LastValue), QStringLiteral("3"));
}

void TestOptions::ctrlTabGoesRoundTheTabs()
{
    Rig rig;
    QTabWidget* tabs = rig.dialog->tabs();
    QWidget* focused = rig.find<QRadioButton>("optUS");
    focused->setFocus();
    QCOMPARE(tabs->currentIndex(), 0);
    for (const int expected : {1, 2, 3, 0}) {
        // focusWidget() is null when the window is not active, as can happen on a test machine;
        // the key then goes to the US button. Forward from page 0 the pages run 1, 2, 3 and wrap
        // to 0.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : focused,
                        Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), expected);
    }
    // Starts at page 0, where the first loop ended, so the first step back wraps to 3. Qt reports
    // Shift+Tab as Key_Backtab, hence that key together with the Shift modifier.
    for (const int expected : {3, 2}) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : focused,
                        Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(tabs->currentIndex(), expected);
    }
}

void TestOptions::aboutBoxTextsAndSystemInfo()
{
    ScriptedPrompter prompter;
    QTemporaryDir noTools;
    // An empty folder given as the place to look for the system information tool, so the button
    // finds none and the outcome does not depend on the machine.
    AboutBox box(aboutText(core::HandheldKind::PocketPC, 42), prompter, nullptr, {noTools.path()});
    box.show();
    QCOMPARE(box.windowTitle(), QStringLiteral("About Companion"));
    const auto text = [&](const char* name) {
        return box.findChild<QLabel*>(QString::fromLatin1(name));
    };
    QCOMPARE(text("lblTitle")->text(), QStringLiteral("Saporia Zestra v5"));
    QCOMPARE(text("lblVersion")->text(), QStringLiteral("Version 5.1.178"));
    QCOMPARE(text("lblRecipes")->text(), QStringLiteral("There are 42 recipes in the database."));
    QVERIFY(text("lblDescription")->isVisible());
    QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("cmdSysInfo")), Qt::LeftButton);
    // Compares the whole list, so a second message would fail the test too.
    QCOMPARE(prompter.texts(), QStringList{kNoSystemInfo});
    QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QVERIFY(!box.isVisible());

    AboutBox alone(aboutText(core::HandheldKind::Standalone, 0), prompter);
    // Needed for the last check: in a window that was never shown, isVisible() is false for every
    // label and the test would prove nothing.
    alone.show();
    QCOMPARE(alone.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(),
             QStringLiteral("Saporia for Windows v5"));
    QVERIFY(!alone.findChild<QLabel*>(QStringLiteral("lblDescription"))->isVisible());
}

// Supplies main() with the QApplication that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestOptions)
#include "tst_options.moc"
