/*
 * Turns what the user does in the browse and search frames into signals and lets the browser set
 * the controls, without reading or changing any recipe itself. The constructor wires the widgets
 * straight to the panel's signals, while the text fields of the two lists go through eventFilter,
 * which tells a final choice from a mere pick. Neither list has a current entry until the user
 * picks one; a prompt stands in its edit field instead. Some setters emit signals just as a user's
 * click would, and others are silent, so callers need to know which is which.
 */
#include "browser/BrowsePanel.h"

#include "browser/Messages.h"
#include "classify/ClassificationLists.h"
#include "ui_BrowsePanel.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>

namespace browser {

namespace {

// Each entry carries its itemNumber as item data. Adding the first entry to an empty combo box
// makes it current, so the index goes back to -1 afterwards. The prompt is set last because
// changing the index overwrites the edit text.
void fill(QComboBox* list, const core::EntryList& entries, const QString& prompt)
{
    list->clear();
    for (const core::ListEntry& entry : entries)
        list->addItem(entry.name, entry.itemNumber);
    list->setCurrentIndex(-1);
    list->setEditText(prompt);
}

} // namespace

BrowsePanel::BrowsePanel(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::BrowsePanel>())
{
    m_ui->setupUi(this);
    m_ui->cmdsearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_ui->cmdFind->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_ui->cmdFind->setToolTip(text::kFindTip);
    m_ui->txtWord->setToolTip(text::kFindTip);
    m_ui->cmdGO->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    m_ui->lstCategory->setEditText(text::kCategoryPrompt);
    m_ui->lstStyle->setEditText(text::kStylePrompt);
    // The filter sits on the line edits, not the combo boxes, because the line edit is what
    // receives the double click and the Return key. Both lists must stay editable in the form,
    // since lineEdit() is null otherwise.
    m_ui->lstCategory->lineEdit()->installEventFilter(this);
    m_ui->lstStyle->lineEdit()->installEventFilter(this);

    // QComboBox::activated fires only on a user's pick, so fillLists and resetFilters cause no
    // categoryPicked or stylePicked.
    connect(m_ui->lstCategory, &QComboBox::activated, this,
            [this](int index) { emit categoryPicked(m_ui->lstCategory->itemText(index), index); });
    connect(m_ui->lstStyle, &QComboBox::activated, this,
            [this](int index) { emit stylePicked(m_ui->lstStyle->itemText(index), index); });
    // Unlike activated, toggled also fires when code changes the box, so setImported and
    // resetFilters reach the browser through these two connections.
    connect(m_ui->chkFavorite, &QCheckBox::toggled, this, &BrowsePanel::favoritesToggled);
    connect(m_ui->chkImport, &QCheckBox::toggled, this, &BrowsePanel::importedToggled);
    connect(m_ui->cmdsearch, &QPushButton::clicked, this, &BrowsePanel::gotoRequested);
    connect(m_ui->cmdGO, &QToolButton::clicked, this, &BrowsePanel::gotoRequested);
    connect(m_ui->txtRecipeNo, &QLineEdit::returnPressed, this, &BrowsePanel::gotoRequested);
    connect(m_ui->cmdFind, &QToolButton::clicked, this, &BrowsePanel::findRequested);
    connect(m_ui->txtWord, &QLineEdit::returnPressed, this, &BrowsePanel::findRequested);
    connect(m_ui->cmdClearit, &QPushButton::clicked, this, &BrowsePanel::resetRequested);

    // The group makes the three options exclusive, and the ids 0 to 2 are the mode numbers that
    // searchModeChosen carries. idClicked reports clicks only, not setChecked.
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_ui->Option1_0, 0);
    modes->addButton(m_ui->Option1_1, 1);
    modes->addButton(m_ui->Option1_2, 2);
    connect(modes, &QButtonGroup::idClicked, this, &BrowsePanel::searchModeChosen);
}

// Defined here because the unique_ptr needs the complete Ui::BrowsePanel to delete it, and the
// header only declares that class.
BrowsePanel::~BrowsePanel() = default;

void BrowsePanel::fillLists(const classify::ClassificationLists& lists)
{
    fill(m_ui->lstCategory, lists.mainWindowList(classify::ListKind::Category),
         text::kCategoryPrompt);
    fill(m_ui->lstStyle, lists.mainWindowList(classify::ListKind::Style), text::kStylePrompt);
}

void BrowsePanel::resetFilters()
{
    m_ui->lstCategory->setCurrentIndex(-1);
    m_ui->lstCategory->setEditText(text::kCategoryPrompt);
    m_ui->lstStyle->setCurrentIndex(-1);
    m_ui->lstStyle->setEditText(text::kStylePrompt);
    // Clearing a ticked box emits its toggled signal, and clearing an unticked one emits nothing.
    // With both ticked, a reset therefore sends favoritesToggled(false) and then
    // importedToggled(false).
    m_ui->chkFavorite->setChecked(false);
    m_ui->chkImport->setChecked(false);
}

void BrowsePanel::resetSearchMode()
{
    // Emits no searchModeChosen, so a caller that keeps the mode must set it back itself.
    m_ui->Option1_0->setChecked(true);
}

QString BrowsePanel::numberText() const
{
    return m_ui->txtRecipeNo->text();
}

void BrowsePanel::clearNumber()
{
    m_ui->txtRecipeNo->clear();
}

void BrowsePanel::setNumberText(const QString& text)
{
    m_ui->txtRecipeNo->setText(text);
}

QString BrowsePanel::wordText() const
{
    return m_ui->txtWord->text();
}

void BrowsePanel::setWordText(const QString& text)
{
    m_ui->txtWord->setText(text);
}

void BrowsePanel::focusStyleList()
{
    m_ui->lstStyle->setFocus();
}

void BrowsePanel::focusWordBox()
{
    m_ui->txtWord->setFocus(Qt::ShortcutFocusReason);
    m_ui->txtWord->selectAll();
}

void BrowsePanel::setImported(bool on)
{
    m_ui->chkImport->setChecked(on);
}

QComboBox* BrowsePanel::categoryList() const
{
    return m_ui->lstCategory;
}

QComboBox* BrowsePanel::styleList() const
{
    return m_ui->lstStyle;
}

// Watches the edit fields of both lists. A double click, Return or the keypad's Enter makes the
// current text the choice; other events go on to the base class.
bool BrowsePanel::eventFilter(QObject* watched, QEvent* event)
{
    const bool category = watched == m_ui->lstCategory->lineEdit();
    const bool styleText = watched == m_ui->lstStyle->lineEdit();
    if (!category && !styleText)
        return QWidget::eventFilter(watched, event);
    bool chosen = event->type() == QEvent::MouseButtonDblClick;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        chosen = key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    if (!chosen)
        return QWidget::eventFilter(watched, event);
    // For an editable list currentText() is whatever the field holds, so it can be typed text that
    // matches no entry, or the prompt itself.
    if (category)
        emit categoryChosen(m_ui->lstCategory->currentText());
    else
        emit styleChosen(m_ui->lstStyle->currentText());
    // Returning true keeps the event from the line edit, so the combo box does not also handle the
    // Return key in its own way.
    return true;
}

} // namespace browser
