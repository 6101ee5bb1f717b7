/*
 * Builds the modal Options dialog, fills it from the settings and writes the changes back. The
 * constructor creates the four tab pages first, since fill needs their widgets, and then reads the
 * settings into m_shown. OK and Apply share one path: values() collects the boxes, checkOptions
 * may refuse them, and applyOptions stores them before applied() is emitted. The PC buttons stand
 * apart from this: a click is stored at once, and Cancel does not take it back.
 */
#include "shell/OptionsDialog.h"

#include "core/AppState.h"
#include "core/Prompter.h"
#include "core/Settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace shell {

namespace {

const QString kCaption = QStringLiteral("Options");

// Returns the widget with its own type, so it can be created, named and assigned in one
// expression.
template <typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A tab page holding one frame.
QWidget* pageWith(QGroupBox* frame)
{
    // Created without a parent: addTab later takes the page over, and adding the frame to the
    // layout makes the page the frame's parent. The tab widget thus ends up owning both.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(frame);
    // Takes up the spare height, so a short frame stays at the top of its page.
    layout->addStretch();
    return page;
}

} // namespace

OptionsDialog::OptionsDialog(core::Settings& settings, core::AppState& state,
                             core::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_state(state), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(kCaption);
    setModal(true);

    m_tabs = named(new QTabWidget(this), "tbsOptions");
    // The order of these calls fixes the tab numbers. apply() goes to index 1 for the servings
    // box, so moving the Servings tab means changing that number too.
    m_tabs->addTab(unitsPage(), QStringLiteral("Units"));
    m_tabs->addTab(servingsPage(), QStringLiteral("Servings"));
    m_tabs->addTab(pdaPage(), QStringLiteral("PDA"));
    m_tabs->addTab(generalPage(), QStringLiteral("General"));
    // All four tabs in view, never behind scroll arrows.
    m_tabs->tabBar()->setUsesScrollButtons(false);
    // Measured after the tabs were added, because the size hint covers only the tabs present at
    // the time.
    m_tabs->setMinimumWidth(m_tabs->tabBar()->sizeHint().width() + 24);

    // Ctrl+Tab and Ctrl+Shift+Tab go round the tabs, whichever box has the focus.
    for (const auto& [keys, step] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                     std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                                     std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1}}) {
        // Going back has two key sequences because Qt usually reports Shift+Tab as Key_Backtab,
        // while the other form catches it arriving as Key_Tab with Shift held.
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // The step is copied into a capture of its own because C++17 lambdas cannot capture a
        // structured binding by name.
        connect(shortcut, &QShortcut::activated, this, [this, step = step] { moveTab(step); });
    }

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = named(buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole), "cmdOK");
    QPushButton* cancel = named(
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole), "cmdCancel");
    QPushButton* applyButton = named(
        buttons->addButton(QStringLiteral("&Apply"), QDialogButtonBox::ApplyRole), "cmdApply");
    ok->setDefault(true);
    // The dialog closes only when the values were taken; after a refusal it stays open with the
    // servings box ready for correction.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (apply())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    // Ties the dialog to the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Kept as the starting point for values(), which needs it for the fields that have no editable
    // box.
    m_shown = readOptions(settings);
    fill(m_shown);
}

QWidget* OptionsDialog::unitsPage()
{
    auto* frame = named(new QGroupBox(QStringLiteral("Measurement Units")), "fraUnits");
    // Both buttons have the frame as parent, which makes them exclusive: checking one clears the
    // other, so fill only ever checks and values() needs to read just one.
    m_us = named(new QRadioButton(QStringLiteral("US units"), frame), "optUS");
    m_metric = named(new QRadioButton(QStringLiteral("Metric units"), frame), "optMetric");
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(m_us);
    layout->addWidget(m_metric);
    return pageWith(frame);
}

QWidget* OptionsDialog::servingsPage()
{
    auto* frame = named(new QGroupBox(QStringLiteral("Default Servings")), "fraServings");
    m_asPerRecipe = named(new QCheckBox(QStringLiteral("As per Recipe"), frame), "chkServings");
    m_servings = named(new QLineEdit(frame), "txtServings");
    // Three digits match kMaxDefaultServings of 999; a larger limit could not be typed unless this
    // grows with it.
    m_servings->setMaxLength(3);
    m_servings->setFixedWidth(m_servings->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
    auto* label = named(new QLabel(QStringLiteral("Servings"), frame), "lblServings");
    label->setBuddy(m_servings);
    // Covers later clicks only. The signal comes just when the tick changes, so fill sets the
    // enabled state itself.
    connect(m_asPerRecipe, &QCheckBox::toggled, m_servings,
            [this](bool on) { m_servings->setEnabled(!on); });
    auto* row = new QHBoxLayout;
    row->addWidget(m_servings);
    row->addWidget(label);
    row->addStretch();
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(m_asPerRecipe);
    layout->addLayout(row);
    return pageWith(frame);
}

QWidget* OptionsDialog::pdaPage()
{
    auto* frame = named(new QGroupBox(QStringLiteral("Type of PDA")), "fraPDA");
    m_palm = named(new QRadioButton(QStringLiteral("Palm or compatible"), frame), "optPalm");
    m_pocket = named(new QRadioButton(QStringLiteral("Pocket PC"), frame), "optPocketPC");
    m_standalone = named(new QRadioButton(QStringLiteral("Standalone"), frame), "optStandalone");
    auto* layout = new QVBoxLayout(frame);
    for (QRadioButton* option : {m_palm, m_pocket, m_standalone}) {
        option->setEnabled(false); // they only tell the handheld kind
        layout->addWidget(option);
    }
    return pageWith(frame);
}

QWidget* OptionsDialog::generalPage()
{
    auto* frame = named(new QGroupBox(QStringLiteral("Nutrition")), "fraGeneral");
    m_trace = named(new QCheckBox(QStringLiteral("Nutrition Trace"), frame), "chkTrace");
    m_html = named(new QCheckBox(QStringLiteral("Use HTMLfor E-Mail"), frame), "chkHTML");
    m_capitals = named(new QCheckBox(QStringLiteral("Ingredient Capitals"), frame), "chkCapitals");
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(m_trace);
    layout->addWidget(m_html);
    layout->addWidget(m_capitals);
    // The group gives each button a number; the buttons' common parent would already make them
    // exclusive.
    m_pcButtons = new QButtonGroup(this);
    auto* pcRow = new QHBoxLayout;
    for (int pc = 1; pc <= 3; ++pc) {
        auto* button = new QRadioButton(QStringLiteral("PC%1").arg(pc), frame);
        button->setObjectName(QStringLiteral("optPC%1").arg(pc));
        // The id is the PC number itself, so idClicked delivers the value to store and fill can
        // find the button by it.
        m_pcButtons->addButton(button, pc);
        pcRow->addWidget(button);
    }
    pcRow->addStretch();
    layout->addLayout(pcRow);
    // idClicked follows a user's click but not setChecked, so filling the dialog does not write
    // the setting.
    connect(m_pcButtons, &QButtonGroup::idClicked, this,
            [this](int pc) { storePcNumber(m_settings, m_state, pc); });
    return pageWith(frame);
}

// Puts the values into the widgets. It needs all four pages to exist, because it uses the pointers
// they set.
void OptionsDialog::fill(const OptionsValues& v)
{
    (v.metric ? m_metric : m_us)->setChecked(true);
    m_asPerRecipe->setChecked(v.asPerRecipe);
    m_servings->setText(v.servingsText);
    m_servings->setEnabled(!v.asPerRecipe);
    m_trace->setChecked(v.nutriTrace);
    m_html->setChecked(v.htmlMail);
    m_capitals->setChecked(v.ingredCap);
    switch (v.kind) {
    case core::HandheldKind::Palm:
        m_palm->setChecked(true);
        break;
    case core::HandheldKind::PocketPC:
        m_pocket->setChecked(true);
        break;
    case core::HandheldKind::Standalone:
        m_standalone->setChecked(true);
        break;
    }
    // All three buttons are shown or hidden together, depending on whether a PC number is set.
    for (QAbstractButton* button : m_pcButtons->buttons())
        button->setVisible(v.pcNumber > 0);
    // With number 0, or one above 3, the group has no such button and returns nullptr, so none is
    // checked.
    if (QAbstractButton* current = m_pcButtons->button(v.pcNumber))
        current->setChecked(true);
}

// Starts from the values read at opening, so kind and pcNumber keep what they had then, even after
// a click on a PC button. displayFrom uses neither of them.
OptionsValues OptionsDialog::values() const
{
    OptionsValues v = m_shown;
    v.metric = m_metric->isChecked();
    v.asPerRecipe = m_asPerRecipe->isChecked();
    v.servingsText = m_servings->text();
    v.nutriTrace = m_trace->isChecked();
    v.htmlMail = m_html->isChecked();
    v.ingredCap = m_capitals->isChecked();
    return v;
}

// Gives false when the servings are refused, and in that case neither the state nor the settings
// are touched.
bool OptionsDialog::apply()
{
    const OptionsValues v = values();
    if (const auto refusal = checkOptions(v)) {
        m_prompter.inform(*refusal, kCaption, core::Icon::Warning);
        // The page is brought forward first, so the box is in view when it gets the focus. It is
        // also enabled, because a refusal happens only with "As per Recipe" clear.
        m_tabs->setCurrentIndex(1);
        m_servings->setFocus();
        m_servings->selectAll();
        return false;
    }
    applyOptions(m_settings, m_state, displayFrom(v));
    // Emitted after state and settings hold the new values, so a receiver can read them straight
    // away.
    emit applied();
    return true;
}

void OptionsDialog::moveTab(int step)
{
    const int count = m_tabs->count();
    // Adding count keeps the sum from going negative when stepping back: with four tabs, from tab
    // 0 by -1 gives (0 - 1 + 4) % 4 = 3, and from tab 3 by 1 gives 8 % 4 = 0.
    m_tabs->setCurrentIndex((m_tabs->currentIndex() + step + count) % count);
}

} // namespace shell
