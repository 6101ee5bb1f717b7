/*
 * Loads one stored recipe into a window, lets the user edit it in place, and saves, deletes,
 * prints or mails it. ShowRecipeDetail() keeps the record in m_view, its database path in
 * m_viewPath and a snapshot of the controls in m_loaded. Saving, deleting and ticking a box first
 * get their connection from openRecipeConnection(), which refuses when the record or its database
 * is no longer current. The Close button, Escape and the close box go through mayClose(), which
 * compares the controls with the snapshot and may itself save and hide the form, so visibility is
 * tested again afterwards.
 */
#include "editor/DetailForm.h"

#include "classify/ClassificationLists.h"
#include "core/AppState.h"
#include "core/ErrorReport.h"
#include "core/HandlerGuard.h"
#include "core/Prompter.h"
#include "editor/EditorMessages.h"
#include "editor/RecipeCompress.h"
#include "editor/RecipeOutputs.h"
#include "store/CurrentDatabase.h"
#include "units/IngredientGrid.h"
#include "units/UnitCode.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace editor {

namespace {

const QString kOpenLabel = QStringLiteral("OverviewFlexGrid1");
const QString kFillLabel = QStringLiteral("OverviewFlexGrid2");

} // namespace

// The order of the steps matters. m_picDisplay must exist before it goes into the layout through
// besideRecipeId, and buildRecipeForm() is given createBottomRow(), which makes the buttons;
// m_picture, m_print and m_mail are null until that has run, so they are connected after it.
DetailForm::DetailForm(const FormServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window), m_services(services)
{
    setObjectName(QStringLiteral("frmdetail"));
    setWindowTitle(messages::DetailCaption);

    m_picDisplay = makeButton(this, "cmdPicDisplay", QString());
    m_picDisplay->setFixedSize(16, 16);
    m_picDisplay->setStyleSheet(QStringLiteral("background-color: #202020;"));
    m_picDisplay->hide(); // shown only for a recipe with a picture

    RecipeControlsLayout shape;
    shape.gridKind = units::IngredientGridModel::Kind::Detail;
    shape.categoryName = QStringLiteral("txtCategory");
    shape.styleName = QStringLiteral("txtStyle");
    shape.ingredientsCaption = QStringLiteral("Ingredients");
    shape.quantityShare = 13;
    shape.unitShare = 12;
    shape.besideRecipeId = m_picDisplay;
    m_controls = buildRecipeForm(this, shape, m_services, [this] { return createBottomRow(); });
    // QLineEdit has no signal for a double click, so eventFilter() watches the box for one.
    m_controls.txtServings->installEventFilter(this);
    // Enter in the servings box rescales, as a double click does.
    connect(m_controls.txtServings, &QLineEdit::returnPressed, this,
            m_services.guard.slot(QStringLiteral("txtServings_KeyPress"),
                                  [this] { recalculateFromServings(); }));
    // A quantity typed into the grid stands for the servings the box shows.
    connect(m_controls.txtServings, &QLineEdit::textChanged,
            m_controls.grdIngredients->ingredients(), &units::IngredientGridModel::setShownServings);

    // Serves until setOutputs() replaces it, so that the other methods can use m_outputs without
    // testing for null.
    m_outputs = new NoRecipeOutputs(this);
    m_image = new QLabel(m_controls.ingredientsFrame);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setScaledContents(true);
    m_image->setMinimumSize(1, 1);
    // The pixmap is scaled to the label; the Ignored policy keeps the pixmap's own size from
    // deciding the size of the frame.
    m_image->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_image->hide();
    m_controls.ingredientsFrame->layout()->addWidget(m_image);
    connect(m_picDisplay, &QPushButton::clicked, this, &DetailForm::showPicture);
    // One button with two uses: it leads back to the ingredients while the photograph is shown,
    // and otherwise opens the picture window under the title now in the box.
    connect(m_picture, &QPushButton::clicked, this, [this] {
        if (m_pictureShown)
            showIngredients();
        else if (m_view && picturesAllowed())
            m_outputs->openPictureWindow(m_view->pictureKey, m_controls.txtTitle->text());
    });
    connect(m_print, &QPushButton::clicked, this, &DetailForm::Print_Click);
    connect(m_mail, &QPushButton::clicked, this, &DetailForm::Mail_Click);
    applyDisplaySettings();
}

DetailForm::~DetailForm() = default;

void DetailForm::setOutputs(RecipeOutputs& outputs)
{
    // Without this a replaced object could still change the form, and a second call with the same
    // object would run the handler below twice for each signal.
    if (m_outputs)
        disconnect(m_outputs, nullptr, this, nullptr);
    m_outputs = &outputs;
    // The picture window changed the picture: the button follows.
    connect(m_outputs, &RecipeOutputs::pictureChanged, this, [this] {
        // The photograph on show may be the old one, so the form goes back to the ingredients
        // before it looks the picture up again.
        if (m_pictureShown)
            showIngredients();
        lookUpPicture();
    });
}

// Runs while m_controls is still being built, so nothing here may read m_controls directly; the
// slots read it only when they are clicked.
QLayout* DetailForm::createBottomRow()
{
    m_nutrition = makeButton(this, "Nutrition", QStringLiteral("Nutrition"));
    m_analyse = makeButton(this, "cmdAnalyse", QStringLiteral("Calculate"));
    m_picture = makeButton(this, "cmdPicture", QStringLiteral("Picture"));
    m_ignore = new QCheckBox(QStringLiteral("Ignore"), this);
    m_ignore->setObjectName(QStringLiteral("checkIgnore"));
    m_favourite = new QCheckBox(QStringLiteral("Favorite"), this);
    m_favourite->setObjectName(QStringLiteral("Checkfavorite"));
    m_delete = makeButton(this, "Delete", QStringLiteral("Delete"));
    m_print = makeButton(this, "Print", QStringLiteral("Print"));
    m_mail = makeButton(this, "mail", QStringLiteral("Email"));
    m_update = makeButton(this, "Update", QStringLiteral("Update"));
    m_recalculate = makeButton(this, "Command2", QStringLiteral("Recalculate"));
    m_close = makeButton(this, "Command1", QStringLiteral("Close"));

    m_analyse->hide(); // shown with the nutrition table
    // Ctrl+S updates, wherever the focus is (an open cell editor included).
    m_update->setToolTip(
        QStringLiteral("Update (%1)")
            .arg(QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText)));
    // Clicking the button instead of calling Update_Click() takes the shortcut through the same
    // guarded slot as the mouse.
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, m_update,
            &QPushButton::click);

    core::HandlerGuard& guard = m_services.guard;
    connect(m_nutrition, &QPushButton::clicked, this,
            guard.slot(QStringLiteral("Nutrition"), [this] { Nutrition_Click(); }));
    connect(m_analyse, &QPushButton::clicked, this,
            guard.slot(QStringLiteral("cmdAnalyse"), [this] { cmdAnalyse_Click(); }));
    connect(m_update, &QPushButton::clicked, this,
            guard.slot(QStringLiteral("Update"), [this] { Update_Click(); }));
    connect(m_delete, &QPushButton::clicked, this,
            guard.slot(QStringLiteral("Delete"), [this] { Delete_Click(); }));
    connect(m_recalculate, &QPushButton::clicked, this,
            guard.slot(QStringLiteral("Command2"), [this] {
                // The grid is out of sight while its quantities change. When there are no servings
                // to scale to, recalculate() shows it again itself before the message.
                m_controls.grdIngredients->hide();
                recalculate();
                m_controls.grdIngredients->goToRow(0);
                m_controls.grdIngredients->show();
            }));
    connect(m_close, &QPushButton::clicked, this, guard.slot(QStringLiteral("Command1"), [this] {
        if (!mayClose())
            return;
        // The nutrition analysis may have marked unmatched words in red.
        m_controls.grdIngredients->ingredients()->setWordsMarked(0, false);
        // hideAfterChange() has emitted closed() by then; without the test it would be sent twice.
        if (isVisible()) // saving has hidden it already
            closeForm();
    }));
    // clicked() comes from the user only: filling the boxes writes nothing.
    connect(m_favourite, &QCheckBox::clicked, this,
            guard.slot(QStringLiteral("Checkfavorite"),
                       [this](bool on) { writeFlag(RecipeFlag::Favourite, on); }));
    connect(m_ignore, &QCheckBox::clicked, this,
            guard.slot(QStringLiteral("checkIgnore"),
                       [this](bool on) { writeFlag(RecipeFlag::Ignore, on); }));

    // The row has no parent yet; it gets an owner when the caller adds it to the form's layout.
    auto* row = new QHBoxLayout;
    const auto group = [row](std::initializer_list<QWidget*> widgets) {
        auto* box = new QHBoxLayout;
        box->setSpacing(4);
        for (QWidget* w : widgets)
            box->addWidget(w);
        row->addLayout(box);
        row->addSpacing(8);
    };
    group({m_nutrition, m_analyse, m_picture});
    group({m_ignore, m_favourite});
    row->addStretch(1);
    group({m_delete, m_print, m_mail, m_update});
    group({m_recalculate, m_close});
    return row;
}

// Called at each load, so a changed unit or notation setting reaches the form with the next recipe
// opened.
void DetailForm::applyDisplaySettings()
{
    const bool metric = m_services.app.display.metric();
    m_controls.ovenFrame->setTitle(ovenCaption(metric));
    m_controls.grdIngredients->ingredients()->setSettings(
        units::NotationSettings::from(m_services.app));
}

// Replaces the held recipe without asking about unsaved edits; a caller that must ask calls
// mayReleaseRecipe() first, as openFromListing() does.
bool DetailForm::ShowRecipeDetail(qint64 recipeId, bool show)
{
    // The old recipe is let go first, and m_view is set again only when reading and filling have
    // both succeeded. After a failure in either, Update and Delete find no open recipe instead of
    // writing to the wrong record.
    releaseRecipe();
    applyDisplaySettings();
    const ViewContext context = ViewContext::from(m_services.app, m_services.lists);
    std::optional<RecipeView> view = core::atLabel(kOpenLabel, [&] {
        return loadRecipeView(m_services.database.connection(), recipeId, context);
    });
    if (!view)
        return false;
    core::atLabel(kFillLabel, [&] {
        showView(m_controls, *view);
        m_favourite->setChecked(view->favourite);
        m_ignore->setChecked(view->ignored);
    });
    m_controls.grdIngredients->ingredients()->setStoredServings(view->baseServings);
    // Set by hand because textChanged is not emitted when the new recipe has the same servings
    // text as the one before.
    m_controls.grdIngredients->ingredients()->setShownServings(m_controls.txtServings->text());
    // The table holds the stored values from the start, so that an Update that
    // never showed it keeps them.
    showNutritionCells(m_controls.grdNutrition,
                       {NutritionPanel::labels(NutritionPanel::Form::Detail, view->nutrition),
                        NutritionPanel::valueTexts(view->nutrition)});
    m_view = std::move(view);
    m_viewPath = m_services.database.path();
    // Taken once all controls are filled and read back the same way as in the later comparison, so
    // that formatting done by the controls does not pass for an edit. m_view must be set by now,
    // as currentDraft() uses its nutrition values.
    m_loaded = comparableDraft();
    if (show) {
        activate();
        // Only the first showing places the form; later ones leave it where the user moved it,
        // apart from keepOnScreen().
        if (!m_placed) {
            m_placed = true;
            placeForm(this, m_services.mainWindow);
        } else {
            keepOnScreen(this);
        }
        this->show();
        raise();
        activateWindow();
    }
    return true;
}

bool DetailForm::openFromListing(qint64 recipeId)
{
    // If the user chooses to save here, the form has been hidden and closed() emitted by the time
    // this returns; ShowRecipeDetail() then shows the form again with the new recipe.
    if (!mayReleaseRecipe()) {
        // The edited recipe stays; it comes to the front so that it is seen.
        if (isVisible()) {
            raise();
            activateWindow();
        }
        return false;
    }
    if (!ShowRecipeDetail(recipeId, true))
        return false;
    raise();
    activateWindow();
    return true;
}

// Clears what the previous recipe left behind: the nutrition table, the photograph, the mail body
// and the batch flag. It runs only for a load that shows the form, so recipes loaded with `show`
// false keep adding to the same mail.
void DetailForm::activate()
{
    m_panel.showDirections();
    showNutritionView(m_controls, m_panel, m_nutrition, m_analyse);
    // A recipe brought to the front starts single mails afresh.
    m_outputs->setMailBatchFlag(0);
    m_outputs->clearMail();
    showIngredients();
    m_picDisplay->hide();
    m_picture->setEnabled(picturesAllowed());
    if (picturesAllowed())
        lookUpPicture();
}

bool DetailForm::picturesAllowed() const
{
    // Pictures are never kept for MyRecipes.
    return m_outputs->picturesAvailable() && !m_services.database.InMyRecipes();
}

void DetailForm::lookUpPicture()
{
    // The tests run from left to right, so openPictures() is called only with a recipe loaded and
    // pictures allowed. showPicture() passes no key of its own; its button appears only after
    // openPictures() has said yes for this recipe.
    m_picDisplay->setVisible(m_view && picturesAllowed() &&
                             m_outputs->openPictures(m_view->pictureKey));
}

void DetailForm::showPicture()
{
    // Twice the frame's size is passed, so a frame of 400 by 300 gives 800 by 600.
    const auto picture = m_outputs->storedPicture(m_controls.ingredientsFrame->size() * 2);
    if (!picture)
        return; // a picture that cannot be shown leaves the form as it was
    m_image->setPixmap(QPixmap::fromImage(*picture));
    m_controls.grdIngredients->hide();
    m_image->show();
    m_picture->setText(QStringLiteral("Ingreds"));
    m_controls.ingredientsFrame->setTitle(QStringLiteral("Photograph of Recipe"));
    // From here on m_picture leads back to the ingredients instead of opening the picture window.
    m_pictureShown = true;
}

// Also called when no photograph is shown, as activate() does; it then sets the state that already
// holds.
void DetailForm::showIngredients()
{
    m_image->hide();
    m_image->clear();
    m_controls.grdIngredients->show();
    m_picture->setText(QStringLiteral("Picture"));
    m_controls.ingredientsFrame->setTitle(QStringLiteral("Ingredients"));
    m_pictureShown = false;
}

void DetailForm::Nutrition_Click()
{
    if (m_panel.nutritionShown()) {
        m_panel.showDirections();
    } else {
        // The cells are written anew at each switch to the table, from the nutrition of the loaded
        // record, or from empty values when no recipe is open.
        showNutritionCells(m_controls.grdNutrition,
                           m_panel.showNutrition(m_view ? m_view->nutrition : NutritionValues{}));
    }
    showNutritionView(m_controls, m_panel, m_nutrition, m_analyse);
}

void DetailForm::cmdAnalyse_Click()
{
    if (!m_view) {
        m_services.prompter.inform(messages::RecipeNotOpen, {}, core::Icon::Warning);
        return;
    }
    // Hidden while the analysis runs. Each way out from here on shows the table again, and a new
    // one must do the same.
    m_controls.grdNutrition->hide();
    const NutritionCalculation result = calculateNutrition(
        *m_calculator, storedIngredients(*m_view), m_services.app.display.nutriTrace);
    // Without results the table keeps the figures it had and no words are marked.
    if (result.status == nutritionStatus::DatabaseMissing ||
        result.status == nutritionStatus::DatabaseFailure) {
        m_services.prompter.inform(result.status == nutritionStatus::DatabaseMissing
                                       ? messages::NutritionNotInstalled
                                       : messages::NutritionFailed,
                                   {},
                                   result.status == nutritionStatus::DatabaseMissing
                                       ? core::Icon::None
                                       : core::Icon::Critical);
        m_controls.grdNutrition->show();
        return;
    }
    // Unmatched lines do not stop the analysis: a beep draws attention to them and the results are
    // still shown.
    if (result.status == nutritionStatus::SomeUnmatched)
        m_services.prompter.beep();
    // Earlier marks stay: the rows are those of the stored recipe's lines.
    for (const int row : NutritionPanel::unmatchedRows(result.lines))
        m_controls.grdIngredients->ingredients()->setWordsMarked(row, true);
    // currentDraft() reads the nutrition from these cells, so an Update after Calculate works with
    // the new figures.
    showNutritionCells(m_controls.grdNutrition, m_panel.showCalculation(result));
    m_controls.grdNutrition->setCurrentCell(0, 1);
    m_controls.grdNutrition->show();
}

void DetailForm::setBatchFlag(int flag)
{
    // The flag is kept by the outputs object, and activate() sets it back to 0. In a batch that
    // shows the form, it has to be set after the recipe is loaded.
    m_outputs->setMailBatchFlag(flag);
}

RecipeView DetailForm::shownRecipe() const
{
    // Starts from the record and lays the boxes and the grid over it, unsaved edits included. What
    // is not assigned below stays as loaded: an edited title, for one, does not reach the print or
    // the mail.
    RecipeView recipe = m_view.value_or(RecipeView{});
    const RecipeDraft shown = readDraft(m_controls);
    recipe.servingsText = shown.servingsText;
    recipe.prepTime = shown.prepTime;
    recipe.ovenText = shown.ovenText;
    recipe.ingredients = shown.ingredients;
    recipe.directions = shown.directions;
    return recipe;
}

PrintedRecipe DetailForm::printedRecipe() const
{
    PrintedRecipe printed;
    if (!m_view)
        return printed;
    printed.recipe = shownRecipe();
    if (picturesAllowed())
        printed.picture = m_outputs->printedPicture(m_view->pictureKey);
    return printed;
}

void DetailForm::Print_Click()
{
    if (!m_view)
        return;
    m_outputs->print({printedRecipe()});
    m_controls.grdIngredients->goToRow(0);
}

void DetailForm::Mail_Click()
{
    if (!m_view)
        return;
    // Only the value 1 means HTML; every other value gives plain text.
    const bool html = m_services.app.display.htmlMail == 1;
    m_outputs->addToMail(shownRecipe(), html);
    // In a batch the recipe is only added to the body, and opening the window is left to the
    // caller.
    if (m_outputs->mailBatchFlag() == 0)
        m_outputs->openMail(html);
    m_controls.grdIngredients->goToRow(0);
}

RecipeDraft DetailForm::currentDraft() const
{
    // readDraft() does not supply the favourite mark and the nutrition table, so they are added
    // here. The Ignore box is left out, as writeFlag() stores it by itself.
    RecipeDraft draft = readDraft(m_controls);
    draft.favourite = m_favourite->isChecked();
    draft.nutrition = NutritionPanel::cellValues(nutritionValueCells(m_controls.grdNutrition),
                                                 m_services.app.decimalSeparator,
                                                 m_view ? m_view->nutrition : NutritionValues{});
    return draft;
}

RecipeDraft DetailForm::comparableDraft() const
{
    // Both the snapshot and the later comparison come through here, so the mark is false on both
    // sides: ticking Favorite and then closing asks nothing.
    RecipeDraft draft = currentDraft();
    draft.favourite = false; // the check boxes are written at once
    return draft;
}

bool DetailForm::hasUnsavedChanges() const
{
    // A hidden form counts as unchanged, so a recipe loaded without being shown never leads to a
    // question.
    return m_view && isVisible() && comparableDraft() != m_loaded;
}

bool DetailForm::mayClose()
{
    // Saving goes through Update_Click(), which hides the form and releases the recipe. After a
    // true result m_view may therefore be empty, and callers test isVisible() before they close
    // anything.
    return !hasUnsavedChanges() ||
           mayCloseWithChanges(m_services.prompter, m_controls.txtTitle->text(), windowTitle(),
                               [this] { return Update_Click(); });
}

void DetailForm::recalculateFromServings()
{
    recalculate();
    // Keeps the user's row, unlike the Recalculate button, which goes to the top. With no current
    // row it goes to row 0.
    const QModelIndex current = m_controls.grdIngredients->currentIndex();
    m_controls.grdIngredients->goToRow(current.isValid() ? current.row() : 0);
}

void DetailForm::releaseRecipe()
{
    // The controls keep their text, but without m_view hasUnsavedChanges() is false and nothing
    // can be written.
    m_view.reset();
    m_viewPath.clear();
}

void DetailForm::closeRecipe()
{
    releaseRecipe();
    if (isVisible())
        closeForm();
}

store::Connection* DetailForm::openRecipeConnection()
{
    // Record numbers mean something only within their own database. With recipe 12 loaded from one
    // file and another file opened since, an Update would otherwise write over that file's recipe
    // 12.
    if (!m_view || !m_services.database.isOpen() || m_services.database.path() != m_viewPath) {
        m_services.prompter.inform(messages::RecipeNotOpen, {}, core::Icon::Warning);
        return nullptr;
    }
    return &m_services.database.connection();
}

bool DetailForm::Update_Click()
{
    store::Connection* connection = openRecipeConnection();
    if (!connection)
        return false;
    const SaveOutcome outcome = saveForm(m_services, m_controls, currentDraft(), m_view->recipeId);
    // Refused or failed: the record is as it was and the form keeps what the user typed.
    if (outcome.kind == SaveOutcome::Kind::Refused || outcome.kind == SaveOutcome::Kind::Failed)
        return false;
    // This empties m_view, so the record number has to be used before it.
    hideAfterChange();
    return outcome.saved();
}

std::optional<store::Removal> DetailForm::Delete_Click()
{
    store::Connection* connection = openRecipeConnection();
    if (!connection)
        return std::nullopt;
    // In a batch the first test already settles it, and the question is never put.
    if (!m_silentDelete &&
        !m_services.prompter.confirmDestructive(deleteQuestion(m_services.database.InMyRecipes())))
        return std::nullopt;

    // The picture goes only with the recipe: a recipe kept for the handheld keeps it.
    store::DeleteContext context;
    context.recipes = connection;
    context.databasePath = m_services.database.path();
    context.inMyRecipes = m_services.database.InMyRecipes();
    context.kind = m_services.app.handheldKind;
    // Null when pictures are not available, so the deletion is given no picture store to work on.
    context.pictures = m_services.app.picturesAvailable ? m_services.pictures : nullptr;
    const store::Removal outcome = store::deleteRecipe(context, m_view->recipeId);
    if (outcome == store::Removal::Failed && !m_silentDelete)
        m_services.prompter.inform(messages::DeleteFailed, {}, core::Icon::Critical);
    // In a batch closed() is not emitted, since it brings the main window back, and m_view is kept
    // for the caller. A single deletion releases the recipe and sends both signals.
    if (m_silentDelete) {
        hide();
        emit recipesChanged();
    } else {
        hideAfterChange();
    }
    return outcome;
}

void DetailForm::recalculate()
{
    if (!m_view)
        return;
    // The second value is the servings of the record, not the ones last shown. For a recipe stored
    // for 4, scaled to 8 and then to 6, the last call gets 6 and 4, not 6 and 8.
    const units::Rescale outcome = m_controls.grdIngredients->ingredients()->rescale(
        m_controls.txtServings->text(), m_view->baseServings);
    if (outcome == units::Rescale::NoServingsWanted) {
        // The rows stay as they were, in sight behind the message.
        m_controls.grdIngredients->show();
        m_services.prompter.inform(messages::NoServingsToScale, {}, core::Icon::Warning);
    }
}

void DetailForm::writeFlag(RecipeFlag flag, bool on)
{
    QCheckBox* box = flag == RecipeFlag::Favourite ? m_favourite : m_ignore;
    store::Connection* connection = openRecipeConnection();
    if (!connection) {
        // The click has already changed the box, so a refusal turns it back. setChecked() does not
        // emit clicked(), so this does not call writeFlag() again.
        box->setChecked(!on); // the tick shows only what is stored
        return;
    }
    // Caught here and not left to the guard around the slot, because the box has to be turned back
    // as well. m_view takes the new value only after the write has succeeded.
    try {
        writeRecipeFlag(*connection, m_view->recipeId, flag, on);
        (flag == RecipeFlag::Favourite ? m_view->favourite : m_view->ignored) = on;
    } catch (const std::exception& error) {
        box->setChecked(!on);
        m_services.prompter.inform(core::failureMessage(messages::SaveFailed, error), {},
                                   core::Icon::Critical);
    }
}

// Leaves m_view loaded, unlike hideAfterChange(), so recipe() still gives the record after a plain
// Close.
void DetailForm::closeForm()
{
    hide();
    emit closed();
}

void DetailForm::hideAfterChange()
{
    hide();
    // Released before the signals go out, so a slot that rebuilds the listing finds no recipe open
    // here.
    releaseRecipe();
    emit recipesChanged();
    emit closed();
}

void DetailForm::closeEvent(QCloseEvent* event)
{
    // The close box only hides the form; it is made once and kept. Unsaved
    // changes are asked about first; Cancel keeps the form open.
    bool mayGo = true;
    // mayGo stays true if the guarded call ends before assigning it, and the form then closes.
    m_services.guard.run(QStringLiteral("Form_QueryUnload"), [&] { mayGo = mayClose(); });
    if (!mayGo) {
        event->ignore();
        return;
    }
    event->accept();
    // Qt hides the window only after this handler returns, so the form still counts as visible
    // here unless saving has hidden it.
    if (isVisible()) // saving has hidden it and told the main window already
        m_services.guard.run(QStringLiteral("Form_Unload"), [this] { emit closed(); });
}

void DetailForm::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the form as its Close button does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Takes the guarded slot of the button, with its question about unsaved changes. Escape
        // with a modifier goes to the base class.
        m_close->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool DetailForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_controls.txtServings && event->type() == QEvent::MouseButtonDblClick) {
        m_services.guard.run(QStringLiteral("txtServings_DblClick"),
                             [this] { recalculateFromServings(); });
        // False passes the double click on to the box, which still handles it in its usual way.
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace editor
