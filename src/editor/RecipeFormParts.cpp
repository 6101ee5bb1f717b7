/*
 * Builds the controls that the recipe forms share and carries a recipe through them, from stored
 * view to screen, to draft and to the database. buildRecipeForm lays out the controls and then
 * gives them their lists and services, and showView fills them from a stored recipe. On the way
 * back readDraft ends open cell editors and collects the texts, and saveForm hands the draft to
 * save and reports what went wrong. Nutrition values take their own path, through
 * showNutritionCells and nutritionValueCells, and are not part of what readDraft collects. The
 * widgets belong to their Qt parents; RecipeControls holds plain pointers to them.
 */
#include "editor/RecipeFormParts.h"

#include "classify/ClassificationLists.h"
#include "core/AppState.h"
#include "core/ErrorReport.h"
#include "core/Prompter.h"
#include "store/CurrentDatabase.h"
#include "editor/EditorMessages.h"
#include "editor/RecipeCompress.h"
#include "editor/RecipeView.h"
#include "units/IngredientGrid.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace editor {

namespace {

// The nutrition table's two columns and its row height.
constexpr int kLabelColumn = 0;
constexpr int kValueColumn = 1;
// Also sets the fixed height of the table: eight rows and a frame one pixel wide give 8 * 20 + 2 *
// 1 = 162 pixels.
constexpr int kNutritionRowHeight = 20;

// A captioned frame holding one control.
QGroupBox* frameAround(QWidget* form, const QString& caption, QWidget* control,
                       QWidget* extra = nullptr)
{
    auto* frame = new QGroupBox(caption, form);
    auto* inner = new QHBoxLayout(frame);
    inner->setContentsMargins(4, 2, 4, 4);
    // Adding the control to this layout makes the frame its parent, so the form is only its first
    // parent. With stretch 1 the control takes the spare width and `extra`, if there is one, keeps
    // its own size.
    inner->addWidget(control, 1);
    if (extra)
        inner->addWidget(extra);
    return frame;
}

// The object name is more than a label: the title's style sheet finds its box by it.
QLineEdit* lineEdit(QWidget* form, const char* name)
{
    auto* edit = new QLineEdit(form);
    edit->setObjectName(QLatin1String(name));
    edit->setMinimumWidth(40);
    return edit;
}

// Makes a list-only drop-down look like the main window's drop-downs (a text
// field with its arrow) while it still takes only entries of its list: its
// text field is read-only, a click on it opens the list, and typed letters
// pick the entry whose name begins with them.
class ListOnlyField final : public QObject
{
public:
    // The filter is a child of the combo box, so it lives exactly as long as the widget it serves
    // and nobody has to delete it.
    explicit ListOnlyField(QComboBox* combo) : QObject(combo), m_combo(combo) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sits on the combo's text field, not on the combo itself. Returning true keeps
        // the press from the field, which would otherwise place a cursor or start a selection.
        if (event->type() == QEvent::MouseButtonPress) {
            m_combo->showPopup();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // Keys that give no text or a control character, such as the arrows, Tab, Enter and
            // Backspace, fall through to the normal handling below.
            if (!text.isEmpty() && text.at(0).isPrint()) {
                m_combo->view()->keyboardSearch(text);
                // The search moves only the current row of the popup's list, even while that list
                // is closed, so the row found has to be copied to the combo. When nothing matches,
                // the row has not moved and the choice stays as it is.
                const QModelIndex found = m_combo->view()->currentIndex();
                if (found.isValid() && found.row() != m_combo->currentIndex())
                    m_combo->setCurrentIndex(found.row());
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* m_combo;
};

QComboBox* dropDown(QWidget* form, const QString& name)
{
    auto* combo = new QComboBox(form);
    combo->setObjectName(name);
    // This has to come first: only an editable combo has the line edit that the calls below use,
    // and lineEdit() is null without it. NoInsert and the removed completer keep the field from
    // adding or completing entries by itself.
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->lineEdit()->setReadOnly(true);
    combo->lineEdit()->installEventFilter(new ListOnlyField(combo));
    // The width follows a fixed count of characters instead of the longest entry, so a long
    // category name cannot widen the form.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    return combo;
}

// Keeps the nutrition table's columns at 70 % (labels) and 20 % (values) of
// its width.
class NutritionColumns final : public QObject
{
public:
    explicit NutritionColumns(QTableWidget* grid) : QObject(grid), m_grid(grid) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter watches the viewport, whose width already leaves out a vertical scroll bar. A
        // viewport 300 pixels wide gives columns of 210 and 60 pixels, and 30 stay free.
        if (event->type() == QEvent::Resize) {
            const int width = m_grid->viewport()->width();
            m_grid->setColumnWidth(kLabelColumn, qRound(width * 0.7));
            m_grid->setColumnWidth(kValueColumn, qRound(width * 0.2));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTableWidget* m_grid;
};

// The nutrition table behind the directions, hidden until the panel shows it:
// eight rows of 20 pixels, labels that cannot be edited, values that can.
QTableWidget* nutritionTable(QWidget* form)
{
    auto* grid = new QTableWidget(kNutritionRows, 2, form);
    grid->setObjectName(QStringLiteral("grdNutrition"));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(kNutritionRowHeight);
    grid->verticalHeader()->setMinimumSectionSize(kNutritionRowHeight);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // A value is typed over at once, or edited after a double click or F2.
    grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::SelectedClicked);
    // Every cell gets an item here because the functions that show, read and clear the cells use
    // grid->item() without checking for null. A row added without items would crash them.
    for (int row = 0; row < kNutritionRows; ++row) {
        auto* label = new QTableWidgetItem;
        // The flags leave out ItemIsEditable, so the edit triggers set above have no effect on
        // labels.
        label->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(row, kLabelColumn, label);
        auto* value = new QTableWidgetItem;
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(row, kValueColumn, value);
    }
    grid->viewport()->installEventFilter(new NutritionColumns(grid));
    // As high as its eight rows, at the top of the frame.
    grid->setFixedHeight(kNutritionRows * kNutritionRowHeight + 2 * grid->frameWidth());
    grid->hide();
    return grid;
}

} // namespace

// Creates and arranges the controls only. The drop-downs are still empty and the ingredient grid
// has no unit list or prompter until connectControls has run.
RecipeControls buildRecipeControls(QWidget* form, QBoxLayout* layout,
                                   const RecipeControlsLayout& shape)
{
    RecipeControls c;

    c.txtTitle = lineEdit(form, "txtTitle");
    // This limits typing in an empty form; showView raises the limit when a stored title is
    // longer.
    c.txtTitle->setMaxLength(kTypedTitleLength);
    c.txtTitle->setAlignment(Qt::AlignCenter);
    QFont large = c.txtTitle->font();
    large.setPointSizeF(large.pointSizeF() * 1.6);
    large.setBold(true);
    c.txtTitle->setFont(large);
    c.txtTitle->setStyleSheet(QStringLiteral("QLineEdit#txtTitle { color: white; "
                                             "background-color: #00007f; }"));
    layout->addWidget(c.txtTitle);

    c.category = dropDown(form, shape.categoryName);
    c.style = dropDown(form, shape.styleName);
    c.txtRecipeID = lineEdit(form, "txtRecipeID");
    // The user cannot change the number, but readDraft still takes it from this box, so the box
    // has to hold the right number before a save.
    c.txtRecipeID->setReadOnly(true);
    c.txtServings = lineEdit(form, "txtServings");
    c.txtPrepTime = lineEdit(form, "txtPrepTime");
    c.txtOven = lineEdit(form, "txtOven");

    auto* small = new QHBoxLayout;
    // The last arguments are shares of the row, 12 in all: Category and Style get 3 each, a
    // quarter of the width, and Servings and Oven 1 each, as far as minimum widths allow.
    small->addWidget(frameAround(form, QStringLiteral("Category"), c.category), 3);
    small->addWidget(frameAround(form, QStringLiteral("Style"), c.style), 3);
    small->addWidget(
        frameAround(form, QStringLiteral("Recipe ID"), c.txtRecipeID, shape.besideRecipeId), 2);
    small->addWidget(frameAround(form, QStringLiteral("Servings"), c.txtServings), 1);
    small->addWidget(frameAround(form, QStringLiteral("Prep Time"), c.txtPrepTime), 2);
    // This frame is kept in the result because showView rewrites its caption with the unit of the
    // recipe shown.
    c.ovenFrame = frameAround(form, ovenCaption(false), c.txtOven);
    small->addWidget(c.ovenFrame, 1);
    layout->addLayout(small);

    c.grdIngredients = new units::IngredientGrid(shape.gridKind, form);
    c.grdIngredients->setObjectName(QStringLiteral("grdIngredients"));
    c.grdIngredients->setColumnShares(shape.quantityShare, shape.unitShare);
    c.grdIngredients->setMinimumSize(120, 80);
    c.ingredientsFrame = frameAround(form, shape.ingredientsCaption, c.grdIngredients);
    c.ingredientsFrame->setObjectName(QStringLiteral("ingredientsFrame"));

    c.txtDirections = new QPlainTextEdit(form);
    c.txtDirections->setObjectName(QStringLiteral("txtDirections"));
    c.txtDirections->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    c.txtDirections->setMinimumSize(120, 80);

    // The table shares the directions frame with the text box. It starts hidden, and
    // showNutritionView shows one of the two at a time.
    c.grdNutrition = nutritionTable(form);

    c.directionsFrame = new QGroupBox(QStringLiteral("Directions"), form);
    c.directionsFrame->setObjectName(QStringLiteral("Frame3"));
    auto* directions = new QVBoxLayout(c.directionsFrame);
    directions->setContentsMargins(4, 2, 4, 4);
    directions->addWidget(c.txtDirections, 1);
    directions->addWidget(c.grdNutrition);
    // The text box has stretch 1 and takes all the height while it is visible. When the
    // fixed-height table replaces it, this spacer fills the room below and so holds the table at
    // the top.
    directions->addStretch(0);

    auto* middle = new QHBoxLayout;
    middle->addWidget(c.ingredientsFrame, 1);
    middle->addWidget(c.directionsFrame, 1);
    layout->addLayout(middle, 1);
    return c;
}

// The grid gets the prompter by address, so the prompter has to live for as long as the grid may
// use it.
void connectControls(const RecipeControls& controls, const FormServices& services)
{
    controls.grdIngredients->setUnitList(services.app.unitList);
    controls.grdIngredients->setPrompter(&services.prompter);
    fillClassificationLists(controls, services.lists);
}

RecipeControls buildRecipeForm(QWidget* form, const RecipeControlsLayout& shape,
                               const FormServices& services,
                               const std::function<QLayout*()>& createBottomRow)
{
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(6, 6, 6, 6);
    const RecipeControls controls = buildRecipeControls(form, layout, shape);
    // The callback runs after the controls exist but before they are returned and before the lists
    // are filled, so it can use neither the result of this function nor any drop-down entries. The
    // layout it returns passes into the ownership of the form's layout.
    layout->addLayout(createBottomRow());
    connectControls(controls, services);
    return controls;
}

// Can be called again when the lists change: each drop-down keeps its choice by name, not by
// position. A name that is no longer listed leaves the drop-down with no choice.
void fillClassificationLists(const RecipeControls& controls,
                             const classify::ClassificationLists& lists)
{
    const std::pair<QComboBox*, classify::ListKind> pairs[] = {
        {controls.category, classify::ListKind::Category},
        {controls.style, classify::ListKind::Style}};
    for (const auto& [combo, kind] : pairs) {
        // Has to be read before clear(), which also empties the text field.
        const QString current = combo->currentText();
        combo->clear();
        for (const core::ListEntry& entry : lists.recipeFormList(kind))
            combo->addItem(entry.name, entry.itemNumber);
        // Needed on the first filling too: Qt selects the first entry when items are added to an
        // empty combo, and the empty name sets that back to no choice.
        selectName(combo, current);
    }
}

// The match ignores case, so "soup" finds "Soup", but the whole name has to agree. An unknown name
// gives -1 from findText, which empties the field like an empty name does; readDraft then reads an
// empty text.
void selectName(QComboBox* combo, const QString& name)
{
    combo->setCurrentIndex(name.isEmpty() ? -1 : combo->findText(name, Qt::MatchFixedString));
}

void showView(const RecipeControls& c, const RecipeView& view)
{
    // A stored title longer than the box takes when typing (an imported one) is
    // shown whole, so that Update keeps it.
    c.txtTitle->setMaxLength(qMax(kTypedTitleLength, int(view.title.size())));
    // Has to follow setMaxLength, since QLineEdit cuts a text to the limit in force. A title of 55
    // characters sets the limit to 55, and a later one of 20 brings it back to 50.
    c.txtTitle->setText(view.title);
    c.txtRecipeID->setText(QString::number(view.recipeId));
    c.txtServings->setText(view.servingsText);
    c.txtOven->setText(view.ovenText);
    c.ovenFrame->setTitle(QStringLiteral("Oven ") + view.ovenUnit);
    c.txtPrepTime->setText(view.prepTime);
    selectName(c.category, view.categoryName);
    selectName(c.style, view.styleName);
    // A copy, because replace() changes the string in place and the view is const. readDraft turns
    // the line ends back into CR LF.
    QString directions = view.directions;
    c.txtDirections->setPlainText(directions.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    c.grdIngredients->ingredients()->setRows(view.ingredients);
}

// Leaves the draft's nutrition at zeros and favourite at false; a caller that wants other values
// has to set them afterwards.
RecipeDraft readDraft(const RecipeControls& c)
{
    // Has to come first: text in a cell editor that is still open is not yet in the grid's rows
    // and would be left out of the draft.
    commitOpenEditors(c);
    RecipeDraft draft;
    draft.recipeId = c.txtRecipeID->text();
    draft.title = c.txtTitle->text();
    draft.categoryName = c.category->currentText();
    draft.styleName = c.style->currentText();
    draft.servingsText = c.txtServings->text();
    draft.prepTime = c.txtPrepTime->text();
    draft.ovenText = c.txtOven->text();
    // Stored directions end their lines with CR LF, as the recipe files do.
    draft.directions =
        c.txtDirections->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    draft.ingredients = c.grdIngredients->ingredients()->rows();
    return draft;
}

// Rows beyond the end of either list keep their old text, and entries beyond the last row are
// ignored. With three values only rows 0 to 2 change, so clear the values first if the rest should
// be blank.
void showNutritionCells(QTableWidget* grid, const NutritionPanel::Cells& cells)
{
    for (int row = 0; row < kNutritionRows; ++row) {
        if (row < cells.labels.size())
            grid->item(row, kLabelColumn)->setText(cells.labels[row]);
        if (row < cells.values.size())
            grid->item(row, kValueColumn)->setText(cells.values[row]);
    }
}

// Gives one text for each row, in row order, and an empty one for a blank cell, so positions match
// the fixed order of the values. Text in an open editor is not included until commitOpenEditors
// has run.
QStringList nutritionValueCells(const QTableWidget* grid)
{
    QStringList texts;
    for (int row = 0; row < kNutritionRows; ++row)
        texts << grid->item(row, kValueColumn)->text();
    return texts;
}

void clearNutritionValues(QTableWidget* grid)
{
    for (int row = 0; row < kNutritionRows; ++row)
        grid->item(row, kValueColumn)->setText(QString());
}

// Only draws the state that the panel holds, so it has to be called again after the panel changes.
// `analyse` may be null for a form without that button.
void showNutritionView(const RecipeControls& c, const NutritionPanel& panel,
                       QPushButton* nutrition, QPushButton* analyse)
{
    const bool shown = panel.nutritionShown();
    nutrition->setText(panel.buttonCaption());
    c.directionsFrame->setTitle(panel.frameCaption());
    c.txtDirections->setVisible(!shown);
    c.grdNutrition->setVisible(shown);
    if (analyse)
        analyse->setVisible(shown);
    // Starts on the first value, not on its label, because typing over a cell works only in the
    // value column.
    if (shown)
        c.grdNutrition->setCurrentCell(0, kValueColumn);
}

void commitOpenEditors(const RecipeControls& controls)
{
    const std::initializer_list<QAbstractItemView*> views = {controls.grdIngredients,
                                                             controls.grdNutrition};
    for (QAbstractItemView* view : views) {
        // An editor opens on the current cell; the view's delegate ends it as
        // Enter would, without moving on.
        const QModelIndex current = view->currentIndex();
        // Null when the current cell has no open editor; that view is then skipped.
        QWidget* editor = current.isValid() ? view->indexWidget(current) : nullptr;
        if (!editor)
            continue;
        QAbstractItemDelegate* delegate = view->itemDelegateForIndex(current);
        // The view listens to these signals of its delegate: the first writes the editor's text
        // into the model, the second ends the editor. Reversed, the editor would be closed before
        // its text was taken. NoHint keeps the current cell where it is.
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// Saves the draft as given and does not read the controls, so the caller has to run readDraft
// first and can add to the draft in between. Without `storedRecipeId` a new recipe is added; with
// it, that recipe is updated.
SaveOutcome saveForm(const FormServices& services, const RecipeControls& controls,
                     const RecipeDraft& draft, std::optional<qint64> storedRecipeId)
{
    // The last value is markImported: a recipe saved from a form is not marked as an unchecked
    // import.
    const SaveContext context{services.lists, units::NotationSettings::from(services.app),
                              services.app.handheldKind, false};
    controls.grdIngredients->hide();
    const SaveOutcome outcome = save(services.database.connection(), draft, context, storedRecipeId);
    // The grid comes back whatever the outcome, and before a message is shown.
    controls.grdIngredients->show();
    if (!outcome.saved())
        services.prompter.inform(outcome.message, {},
                                 outcome.kind == SaveOutcome::Kind::Failed ? core::Icon::Critical
                                                                           : core::Icon::None);
    // Returned for failures as well, so the caller can keep the form open, and after adding a
    // recipe can take its new number from recipeId.
    return outcome;
}

namespace {

// Below and to the right of the main window's corner, so that both title bars show.
constexpr int kOverMainWindow = 32;

} // namespace

void placeForm(QWidget* form, const QWidget* mainWindow)
{
    // Without a visible main window the form is centred in its own available area instead.
    const bool overMain = mainWindow && mainWindow->isVisible();
    const QRect area = availableArea(overMain ? mainWindow : form);
    const QMargins frame = frameMargins(form, mainWindow);
    // The minimum size can raise 900 by 640, but the screen has the last word. In an area of 800
    // by 600, with a window frame of 8 pixels at the sides and bottom and 31 at the top, the form
    // gets 784 by 561.
    QSize size = QSize(900, 640).expandedTo(form->minimumSizeHint());
    if (area.isValid())
        size = size.boundedTo(area.marginsRemoved(frame).size());
    // From here on the rectangle includes the window frame, as the main window's frameGeometry
    // does. A main window at (100, 50) puts the form's outer corner at (132, 82).
    QRect outer = QRect(QPoint(), size).marginsAdded(frame);
    if (overMain)
        outer.moveTopLeft(mainWindow->frameGeometry().topLeft() +
                          QPoint(kOverMainWindow, kOverMainWindow));
    else
        outer.moveCenter(area.center());
    setOuterGeometry(form, fitInside(outer, area), frame);
}

// True means that the form may close. After Yes that depends on `save`, so a save that returns
// false keeps the form open with its changes; No closes without saving.
bool mayCloseWithChanges(core::Prompter& prompter, const QString& title, const QString& caption,
                         const std::function<bool()>& save)
{
    // A title of nothing but spaces counts as empty, and the question then names the form's
    // caption.
    const QString name = title.trimmed().isEmpty() ? caption : title.trimmed();
    switch (prompter.askSaveChanges(messages::SaveChanges.arg(name))) {
    case core::Reply::Yes:
        return save();
    case core::Reply::No:
        return true;
    case core::Reply::Cancel:
        break;
    }
    return false;
}

QPushButton* makeButton(QWidget* form, const char* objectName, const QString& caption)
{
    auto* button = new QPushButton(caption, form);
    button->setObjectName(QLatin1String(objectName));
    // In a dialog Qt makes push buttons auto-default, and Enter in a text field could then press
    // one of them.
    button->setAutoDefault(false);
    // Buttons may shrink to their caption, so that the bottom row fits narrow
    // screens; they keep their usual width where there is room.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(caption) + 16);
    return button;
}

} // namespace editor
