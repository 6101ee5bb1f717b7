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
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace editor {

namespace {

// The grid's frame caption serves as its column heading.
const QString kIngredientsCaption = QStringLiteral("Qty           Unit                Ingredient");
const QString kNewServings = QStringLiteral("4");

} // namespace

NewRecipeForm::NewRecipeForm(const FormServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window), m_services(services)
{
    setObjectName(QStringLiteral("frmNew"));
    setWindowTitle(messages::NewCaption);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    RecipeControlsLayout shape;
    shape.gridKind = units::IngredientGridModel::Kind::NewRecipe;
    shape.categoryName = QStringLiteral("Category");
    shape.styleName = QStringLiteral("Style");
    shape.ingredientsCaption = kIngredientsCaption;
    shape.quantityShare = 14;
    shape.unitShare = 14;
    m_controls = buildRecipeControls(this, layout, shape);
    layout->addLayout(createBottomRow());

    m_controls.grdIngredients->setUnitList(
        units::loadUnitList(m_services.app.installPath(QStringLiteral("units.txt"))));
    fillClassificationLists(m_controls, m_services.lists);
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

    // The nutrition panel comes with its own feature.
    m_nutrition->setEnabled(false);

    core::HandlerGuard& guard = m_services.guard;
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
    if (!activate())
        return false;
    if (!m_placed) {
        m_placed = true;
        placeForm(this);
    }
    show();
    raise();
    activateWindow();
    m_controls.txtTitle->setFocus();
    return true;
}

bool NewRecipeForm::activate()
{
    if (m_services.database.InMyRecipes()) {
        m_services.prompter.inform(messages::NotInMyRecipes, messages::NotInMyRecipesTitle,
                                   core::Icon::Warning);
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
    m_controls.category->setCurrentIndex(m_controls.category->count() > 0 ? 0 : -1);
    m_controls.style->setCurrentIndex(m_controls.style->count() > 0 ? 0 : -1);
    const qint64 next = store::MaxrecNo(m_services.database.connection(), m_services.prompter);
    m_controls.txtRecipeID->setText(QString::number(next));
    m_favourite->setChecked(false);
    m_controls.txtDirections->show();
    m_controls.grdNutrition->hide();
    m_nutritionValues = {};
    m_controls.txtTitle->setFocus();
}

std::optional<qint64> NewRecipeForm::Save_Click()
{
    const units::NotationSettings notation = units::NotationSettings::from(m_services.app);
    RecipeDraft draft = readDraft(m_controls);
    draft.favourite = m_favourite->isChecked();
    draft.nutrition = m_nutritionValues;
    if (const auto refusal = saveRefusal(draft, notation)) {
        m_services.prompter.inform(*refusal);
        return std::nullopt;
    }

    const SaveContext context{m_services.lists, notation, m_services.app.handheldKind, false};
    qint64 recipeId = 0;
    m_controls.grdIngredients->hide();
    try {
        recipeId =
            saveNewRecipe(m_services.database.connection(), draft, context, RecordKind::Typed);
    } catch (const std::exception& error) {
        // Nothing was added; the form keeps what the user typed.
        m_controls.grdIngredients->show();
        m_services.prompter.inform(failureText(messages::SaveFailed, error), {},
                                   core::Icon::Critical);
        return std::nullopt;
    }
    m_controls.grdIngredients->show();
    emit saved(recipeId);
    // The paste is done with: the next recipe starts empty.
    emit smartPasteDone();
    activate();
    return recipeId;
}

void NewRecipeForm::pasteTitle(const QString& title)
{
    m_controls.txtTitle->setText(title);
}

void NewRecipeForm::pasteDirections(const QString& directions)
{
    m_controls.txtDirections->setPlainText(directions);
}

void NewRecipeForm::pasteIngredients(const units::IngredientRows& rows)
{
    m_controls.grdIngredients->ingredients()->setRows(rows);
    m_controls.grdIngredients->goToRow(0);
}

void NewRecipeForm::closeEvent(QCloseEvent* event)
{
    // Close and the close box only hide the form; it is made once and kept.
    emit smartPasteDone();
    event->accept();
    m_services.guard.run(QStringLiteral("Form_Unload"), [this] { emit closed(); });
}

} // namespace editor
