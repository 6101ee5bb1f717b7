#include "editor/RecipeFormParts.h"

#include "classify/ClassificationLists.h"
#include "core/ErrorReport.h"
#include "editor/RecipeCompress.h"
#include "editor/RecipeView.h"
#include "units/IngredientGrid.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

namespace editor {

namespace {

constexpr int kNutritionRows = 8;

// A captioned frame holding one control.
QGroupBox* frameAround(QWidget* form, const QString& caption, QWidget* control,
                       QWidget* extra = nullptr)
{
    auto* frame = new QGroupBox(caption, form);
    auto* inner = new QHBoxLayout(frame);
    inner->setContentsMargins(4, 2, 4, 4);
    inner->addWidget(control, 1);
    if (extra)
        inner->addWidget(extra);
    return frame;
}

QLineEdit* lineEdit(QWidget* form, const char* name)
{
    auto* edit = new QLineEdit(form);
    edit->setObjectName(QLatin1String(name));
    edit->setMinimumWidth(40);
    return edit;
}

QComboBox* dropDown(QWidget* form, const QString& name)
{
    auto* combo = new QComboBox(form);
    combo->setObjectName(name);
    combo->setEditable(false);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    return combo;
}

} // namespace

RecipeControls buildRecipeControls(QWidget* form, QBoxLayout* layout,
                                   const RecipeControlsLayout& shape)
{
    RecipeControls c;

    c.txtTitle = lineEdit(form, "txtTitle");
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
    c.txtRecipeID->setReadOnly(true);
    c.txtServings = lineEdit(form, "txtServings");
    c.txtPrepTime = lineEdit(form, "txtPrepTime");
    c.txtOven = lineEdit(form, "txtOven");

    auto* small = new QHBoxLayout;
    small->addWidget(frameAround(form, QStringLiteral("Category"), c.category), 3);
    small->addWidget(frameAround(form, QStringLiteral("Style"), c.style), 3);
    small->addWidget(
        frameAround(form, QStringLiteral("Recipe ID"), c.txtRecipeID, shape.besideRecipeId), 2);
    small->addWidget(frameAround(form, QStringLiteral("Servings"), c.txtServings), 1);
    small->addWidget(frameAround(form, QStringLiteral("Prep Time"), c.txtPrepTime), 2);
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

    // The nutrition table behind the directions; the nutrition panel shows it.
    c.grdNutrition = new QTableWidget(kNutritionRows, 2, form);
    c.grdNutrition->setObjectName(QStringLiteral("grdNutrition"));
    c.grdNutrition->horizontalHeader()->hide();
    c.grdNutrition->verticalHeader()->hide();
    c.grdNutrition->hide();

    c.directionsFrame = new QGroupBox(QStringLiteral("Directions"), form);
    c.directionsFrame->setObjectName(QStringLiteral("Frame3"));
    auto* directions = new QVBoxLayout(c.directionsFrame);
    directions->setContentsMargins(4, 2, 4, 4);
    directions->addWidget(c.txtDirections, 1);
    directions->addWidget(c.grdNutrition, 1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(c.ingredientsFrame, 1);
    middle->addWidget(c.directionsFrame, 1);
    layout->addLayout(middle, 1);
    return c;
}

void fillClassificationLists(const RecipeControls& controls,
                             const classify::ClassificationLists& lists)
{
    const std::pair<QComboBox*, classify::ListKind> pairs[] = {
        {controls.category, classify::ListKind::Category},
        {controls.style, classify::ListKind::Style}};
    for (const auto& [combo, kind] : pairs) {
        const QString current = combo->currentText();
        combo->clear();
        for (const core::ListEntry& entry : lists.recipeFormList(kind))
            combo->addItem(entry.name, entry.itemNumber);
        selectName(combo, current);
    }
}

void selectName(QComboBox* combo, const QString& name)
{
    combo->setCurrentIndex(name.isEmpty() ? -1 : combo->findText(name, Qt::MatchFixedString));
}

void showView(const RecipeControls& c, const RecipeView& view)
{
    // A stored title longer than the box takes when typing (an imported one) is
    // shown whole, so that Update keeps it.
    c.txtTitle->setMaxLength(qMax(kTypedTitleLength, int(view.title.size())));
    c.txtTitle->setText(view.title);
    c.txtRecipeID->setText(QString::number(view.recipeId));
    c.txtServings->setText(view.servingsText);
    c.txtOven->setText(view.ovenText);
    c.ovenFrame->setTitle(QStringLiteral("Oven ") + view.ovenUnit);
    c.txtPrepTime->setText(view.prepTime);
    selectName(c.category, view.categoryName);
    selectName(c.style, view.styleName);
    QString directions = view.directions;
    c.txtDirections->setPlainText(directions.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    c.grdIngredients->ingredients()->setRows(view.ingredients);
}

RecipeDraft readDraft(const RecipeControls& c)
{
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

void placeForm(QWidget* form)
{
    QSize wanted(900, 640);
    if (const QScreen* screen = form->screen())
        wanted = wanted.boundedTo(screen->availableGeometry().size());
    form->resize(wanted.expandedTo(form->minimumSizeHint()));
    if (form->parentWidget())
        form->move(form->parentWidget()->geometry().topLeft());
}

QPushButton* makeButton(QWidget* form, const char* objectName, const QString& caption)
{
    auto* button = new QPushButton(caption, form);
    button->setObjectName(QLatin1String(objectName));
    button->setAutoDefault(false);
    // Buttons may shrink to their caption, so that the bottom row fits narrow
    // screens; they keep their usual width where there is room.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(caption) + 16);
    return button;
}

QString failureText(const QString& message, const std::exception& error)
{
    QString detail;
    if (const auto* numbered = dynamic_cast<const core::NumberedError*>(&error))
        detail =
            QStringLiteral("Error %1: %2").arg(numbered->number()).arg(numbered->description());
    else
        detail = QString::fromLocal8Bit(error.what());
    return message + QStringLiteral("\n\n") + detail;
}

} // namespace editor
