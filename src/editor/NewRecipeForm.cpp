/*
 * Runs the window in which a new recipe is typed and saved, then emptied for the next one. Both
 * start() and a successful Save_Click() pass through activate(), which turns the form away in
 * MyRecipes and otherwise has prepareEmptyRecipe() reset the controls. That reset ends by storing
 * a draft in m_empty, and hasUnsavedChanges() compares the controls with it, so the snapshot has
 * to follow the last change to a control. Closing by button, close box or Escape ends in
 * closeEvent(), which asks about unsaved changes before the window goes.
 */
#include "editor/NewRecipeForm.h"

#include "core/AppState.h"
#include "core/HandlerGuard.h"
#include "core/Prompter.h"
#include "editor/EditorMessages.h"
#include "editor/RecipeCompress.h"
#include "editor/RecipeView.h"
#include "store/CurrentDatabase.h"
#include "store/RecipeNumbers.h"
#include "units/IngredientGrid.h"
#include "units/UnitCode.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace editor {

namespace {

// The grid shows its own column headings (Qty, Unit, Ingredient).
const QString kIngredientsCaption = QStringLiteral("Ingredients");
// Part of the m_empty snapshot too, so an untouched form showing 4 servings does not count as
// changed.
const QString kNewServings = QStringLiteral("4");

} // namespace

NewRecipeForm::NewRecipeForm(const FormServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window), m_services(services)
{
    setObjectName(QStringLiteral("frmNew"));
    setWindowTitle(messages::NewCaption);

    RecipeControlsLayout shape;
    shape.gridKind = units::IngredientGridModel::Kind::NewRecipe;
    shape.categoryName = QStringLiteral("Category");
    shape.styleName = QStringLiteral("Style");
    shape.ingredientsCaption = kIngredientsCaption;
    shape.quantityShare = 14;
    shape.unitShare = 14;
    // The callback can run while buildRecipeForm is still at work, before m_controls is assigned.
    // createBottomRow() therefore has to do without m_controls and use m_services and its own
    // widgets.
    m_controls = buildRecipeForm(this, shape, m_services, [this] { return createBottomRow(); });
}

NewRecipeForm::~NewRecipeForm() = default;

QLayout* NewRecipeForm::createBottomRow()
{
    m_favourite = new QCheckBox(QStringLiteral("Favorite"), this);
    m_favourite->setObjectName(QStringLiteral("ChkFav"));
    m_smartPaste = makeButton(this, "cmdSmartPaste", QStringLiteral("Paste Recipe"));
    m_nutrition = makeButton(this, "Nutrition", QStringLiteral("Nutrition"));
    m_save = makeButton(this, "Save", QStringLiteral("Save Recipe"));
    m_close = makeButton(this, "Command1", QStringLiteral("Close"));

    // Ctrl+S saves, wherever the focus is (an open cell editor included).
    m_save->setToolTip(
        QStringLiteral("Save Recipe (%1)")
            .arg(QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText)));
    // Going through the button's click() gives the shortcut the same guarded path as the mouse,
    // and a disabled button ignores both.
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, m_save,
            &QPushButton::click);

    core::HandlerGuard& guard = m_services.guard;
    connect(m_nutrition, &QPushButton::clicked, this,
            guard.slot(QStringLiteral("Nutrition"), [this] { Nutrition_Click(); }));
    connect(m_smartPaste, &QPushButton::clicked, this,
            guard.slot(QStringLiteral("cmdSmartPaste"), [this] { emit smartPasteRequested(); }));
    connect(m_save, &QPushButton::clicked, this,
            guard.slot(QStringLiteral("Save"), [this] { Save_Click(); }));
    connect(m_close, &QPushButton::clicked, this,
            guard.slot(QStringLiteral("Command1"), [this] { close(); }));

    auto* row = new QHBoxLayout;
    row->addWidget(m_favourite);
    row->addStretch(1);
    for (QPushButton* button : {m_smartPaste, m_nutrition, m_save, m_close})
        row->addWidget(button);
    return row;
}

bool NewRecipeForm::start()
{
    // The check comes before anything is shown, so a refusal in MyRecipes leaves no empty window
    // behind.
    if (!activate())
        return false;
    // The form gets its starting place once. Later starts leave it where the user moved it and
    // just make sure it is still on the screen.
    if (!m_placed) {
        m_placed = true;
        placeForm(this, m_services.mainWindow);
    } else {
        keepOnScreen(this);
    }
    show();
    raise();
    activateWindow();
    m_controls.txtTitle->setFocus();
    return true;
}

// Also runs after a successful save, so the form leaves the screen if the current database is
// MyRecipes by then.
bool NewRecipeForm::activate()
{
    if (m_services.database.InMyRecipes()) {
        m_services.prompter.inform(messages::NotInMyRecipes, messages::NotInMyRecipesTitle,
                                   core::Icon::Warning);
        // hide() sends no close event, so closeEvent() with its question does not run and closed()
        // has to be emitted here.
        hide();
        emit closed();
        return false;
    }
    prepareEmptyRecipe();
    return true;
}

void NewRecipeForm::prepareEmptyRecipe()
{
    const bool metric = m_services.app.display.metric();
    m_controls.ovenFrame->setTitle(ovenCaption(metric));
    units::IngredientGridModel* grid = m_controls.grdIngredients->ingredients();
    grid->setSettings(units::NotationSettings::from(m_services.app));
    grid->clear();
    m_controls.grdIngredients->goToRow(0);

    m_controls.txtServings->setText(kNewServings);
    m_controls.txtTitle->clear();
    m_controls.txtDirections->clear();
    m_controls.txtPrepTime->clear();
    m_controls.txtOven->clear();
    // An empty list has no entry 0, so the index becomes -1, which is no selection.
    m_controls.category->setCurrentIndex(m_controls.category->count() > 0 ? 0 : -1);
    m_controls.style->setCurrentIndex(m_controls.style->count() > 0 ? 0 : -1);
    const store::RecipeNumber next = store::MaxrecNo(m_services.database.connection());
    if (!next.ok())
        m_services.prompter.inform(next.failure);
    // This number is a proposal. Saving checks it again and takes the next free one if another
    // recipe got it meanwhile, so use the number that Save_Click() returns.
    m_controls.txtRecipeID->setText(QString::number(next.number));
    m_favourite->setChecked(false);
    // The next recipe starts in the directions view and without the values the
    // last one was saved with.
    m_panel.showDirections();
    showNutritionView(m_controls, m_panel, m_nutrition, nullptr);
    // The empty value list leaves the value column as it is, hence the separate call that clears
    // it.
    showNutritionCells(m_controls.grdNutrition, {NutritionPanel::plainLabels(), {}});
    clearNutritionValues(m_controls.grdNutrition);
    m_controls.txtTitle->setFocus();
    // Has to stay last: a control set after this line would look like an edit by the user, and
    // closing would ask about it.
    m_empty = currentDraft();
}

// Favourite and nutrition are added to what readDraft() delivers. The nutrition cells are read
// even while the directions are showing, so typed values are saved from either view.
RecipeDraft NewRecipeForm::currentDraft() const
{
    RecipeDraft draft = readDraft(m_controls);
    draft.favourite = m_favourite->isChecked();
    draft.nutrition = NutritionPanel::cellValues(nutritionValueCells(m_controls.grdNutrition),
                                                 m_services.app.decimalSeparator);
    return draft;
}

void NewRecipeForm::Nutrition_Click()
{
    // The panel's state changes first, then showNutritionView() brings the controls in line with
    // it. In this form showNutrition() returns no values, so switching back and forth keeps what
    // was typed.
    if (m_panel.nutritionShown())
        m_panel.showDirections();
    else
        showNutritionCells(m_controls.grdNutrition, m_panel.showNutrition({}));
    showNutritionView(m_controls, m_panel, m_nutrition, nullptr);
}

bool NewRecipeForm::hasUnsavedChanges() const
{
    // Compares contents instead of keeping a changed flag: servings altered from 4 to 6 and back
    // to 4 count as unchanged. A hidden form has nothing to ask about.
    return isVisible() && currentDraft() != m_empty;
}

bool NewRecipeForm::mayClose()
{
    // A save that is refused or fails returns no number, which counts as "may not close", so the
    // typed recipe stays on the screen.
    return !hasUnsavedChanges() ||
           mayCloseWithChanges(m_services.prompter, m_controls.txtTitle->text(), windowTitle(),
                               [this] { return Save_Click().has_value(); });
}

void NewRecipeForm::pasteTitle(const QString& title)
{
    // An empty clipboard leaves the typed title alone.
    if (!title.trimmed().isEmpty())
        m_controls.txtTitle->setText(title);
}

void NewRecipeForm::pasteDirections(const QString& directions)
{
    // The trimmed copy serves the test for blank text; the directions go in with their own spacing
    // and line breaks.
    if (!directions.trimmed().isEmpty())
        m_controls.txtDirections->setPlainText(directions);
}

void NewRecipeForm::pasteIngredients(const units::IngredientRows& rows)
{
    const auto filled = [](const units::IngredientRows& list) {
        return std::any_of(list.begin(), list.end(),
                           [](const units::IngredientRow& row) { return !row.isEmpty(); });
    };
    // Rows that are present but empty count as nothing to paste, so they cannot wipe the grid.
    if (!filled(rows))
        return;
    units::IngredientGridModel* grid = m_controls.grdIngredients->ingredients();
    // Rows the user typed go only when the user agrees; rows pasted before are
    // replaced without a question.
    if (grid->typedByUser() && filled(grid->rows()) &&
        !m_services.prompter.confirm(messages::ReplaceTypedIngredients))
        return;
    grid->setRows(rows);
    m_controls.grdIngredients->goToRow(0);
}

std::optional<qint64> NewRecipeForm::Save_Click()
{
    const SaveOutcome outcome = saveForm(m_services, m_controls, currentDraft(), std::nullopt);
    if (!outcome.saved())
        return std::nullopt; // nothing was added; the form keeps what the user typed
    const qint64 recipeId = outcome.recipeId;
    // Emitted before activate() empties the controls, so a directly connected receiver still finds
    // the saved recipe in the form.
    emit saved(recipeId);
    // The paste is done with: the next recipe starts empty.
    emit smartPasteDone();
    // The result is ignored on purpose of the return value: the recipe is stored whether or not
    // the form can take another one.
    activate();
    return recipeId;
}

void NewRecipeForm::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the form as its Close button does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_close->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void NewRecipeForm::closeEvent(QCloseEvent* event)
{
    // Close and the close box only hide the form; it is made once and kept.
    // Unsaved changes are asked about first; Cancel keeps the form open.
    bool mayGo = true;
    m_services.guard.run(QStringLiteral("Form_QueryUnload"), [&] { mayGo = mayClose(); });
    if (!mayGo) {
        event->ignore();
        return;
    }
    // After "save and close" this signal comes a second time, as Save_Click() has already sent it,
    // so receivers have to accept a repeat.
    emit smartPasteDone();
    event->accept();
    // Qt hides the window after this handler returns, so the form is still visible while receivers
    // of closed() run.
    m_services.guard.run(QStringLiteral("Form_Unload"), [this] { emit closed(); });
}

} // namespace editor
