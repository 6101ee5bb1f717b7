#pragma once

#include "editor/NutritionPanel.h"
#include "editor/PrintedRecipe.h"
#include "editor/RecipeFormParts.h"
#include "editor/RecipeRecord.h"
#include "editor/RecipeView.h"
#include "store/RecipeDelete.h"

#include <QWidget>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace editor {

class RecipeOutputs;

// The recipe detail form `frmdetail` ("Recipe Details"): one recipe of the
// current database, edited in place. Created once and then only shown and
// hidden; the recipe it holds stays open until it is updated, deleted,
// released or another recipe is loaded.
class DetailForm final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DetailForm)

public:
    explicit DetailForm(const FormServices& services, QWidget* parent = nullptr);
    ~DetailForm() override;

    // Loads recipe `recipeId` of the current database into the controls and
    // shows the form when `show` is set. False, with nothing loaded, when no
    // recipe has that number. A database failure raises core::FatalError with
    // the labels "OverviewFlexGrid1" (reading) and "OverviewFlexGrid2" (filling).
    bool ShowRecipeDetail(qint64 recipeId, bool show);

    // The recipe the form holds, as loaded; nothing after a release.
    const std::optional<RecipeView>& recipe() const { return m_view; }
    // What the controls hold now, as Update would save it.
    RecipeDraft currentDraft() const;
    // Forgets the open recipe (the database is about to change or be converted).
    void releaseRecipe();
    // Forgets the open recipe and, when the form is showing, closes it as Close
    // does: another database became current or every recipe is rewritten.
    void closeRecipe();

    // Opens a recipe of the listing (double click, Enter, View, Go to) in the
    // shown form. Unsaved changes of the recipe the form shows are asked about
    // first, as Close asks; Cancel (or a save that fails) keeps that recipe open
    // and gives false.
    bool openFromListing(qint64 recipeId);
    // Before the recipe the form shows is let go (another recipe loaded over
    // it from the listing, or by printing and mailing, or the program ending):
    // with unsaved changes asks whether to save them; false when the form is
    // to stay as it is.
    bool mayReleaseRecipe() { return mayClose(); }

    // Update: checks, saves and hides the form. False when nothing was saved.
    bool Update_Click();
    // Delete: asks first unless the silent-delete flag is set; then hides the
    // form. The outcome is nothing when the user said No or the recipe was not
    // open.
    std::optional<store::Removal> Delete_Click();
    // Batch deletion: no question, and the recipe stays loaded after deleting.
    void setSilentDelete(bool silent) { m_silentDelete = silent; }
    // Rescales the ingredient quantities to the servings box (Recalculate).
    void recalculate();
    // Whether the boxes or the grid differ from the recipe as loaded.
    bool hasUnsavedChanges() const;

    // Print: the loaded recipe as the form shows it, through the print preview.
    void Print_Click();
    // The loaded recipe as printing reads it: the boxes and the grid as shown,
    // the title, number and nutrition of the record, and its picture.
    PrintedRecipe printedRecipe() const;
    // Email: adds the loaded recipe to the mail body (HTML or plain by the
    // HTMLMail setting); a single mail (batch flag 0) opens the mail window.
    void Mail_Click();
    // The batch flag of printing and mailing: 0 single, 1 first of a batch, 2 later.
    void setBatchFlag(int flag);
    // Pictures, printing and mail: the windows the shell hands over (not owned;
    // they live at least as long as the form). Until then the form has none.
    void setOutputs(RecipeOutputs& outputs);
    RecipeOutputs& outputs() const { return *m_outputs; }
    // The nutrition analysis Calculate runs (not owned; it lives at least as
    // long as the form). Until then Calculate finds no nutrient database.
    void setNutritionCalculator(NutritionCalculator& calculator) { m_calculator = &calculator; }
    // The Nutrition button: switches Frame3 between the directions and the
    // nutrition table, which shows the recipe's stored values.
    void Nutrition_Click();
    // Calculate: analyses the recipe as stored (not the unsaved edits), shows the
    // results in the table and marks the ingredient words of unmatched lines red.
    void cmdAnalyse_Click();
    const NutritionPanel& nutritionPanel() const { return m_panel; }

    // Whether the recipe's picture is shown in place of the ingredients.
    bool pictureShown() const { return m_pictureShown; }


    const RecipeControls& controls() const { return m_controls; }

signals:
    // The form was hidden (Close, close box, Update, Delete): the main window
    // comes back and the current recipe number is cleared.
    void closed();
    // A recipe was updated or deleted: the listing is rebuilt.
    void recipesChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLayout* createBottomRow();
    void applyDisplaySettings();
    void activate();
    // The connection of the open recipe, or nothing (the user told why) when the
    // recipe was released or the current database is no longer the one it came
    // from.
    store::Connection* openRecipeConnection();
    void writeFlag(RecipeFlag flag, bool on);
    // What the boxes hold, compared with what was loaded to find unsaved changes.
    RecipeDraft comparableDraft() const;
    // Close, the close box and Escape: with unsaved changes asks whether to
    // save them; false when the form is to stay (Cancel, or saving failed).
    bool mayClose();
    void recalculateFromServings();
    void closeForm();
    void hideAfterChange();
    bool picturesAllowed() const;
    RecipeView shownRecipe() const;
    void lookUpPicture();
    void showPicture();
    void showIngredients();

    FormServices m_services;
    RecipeControls m_controls;
    QPushButton* m_picDisplay = nullptr;
    QPushButton* m_nutrition = nullptr;
    QPushButton* m_analyse = nullptr;
    QPushButton* m_picture = nullptr;
    QCheckBox* m_ignore = nullptr;
    QCheckBox* m_favourite = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_mail = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_recalculate = nullptr;
    QPushButton* m_close = nullptr;

    std::optional<RecipeView> m_view;
    QString m_viewPath; // the database the open recipe belongs to
    NutritionPanel m_panel{NutritionPanel::Form::Detail};
    NoNutritionCalculator m_noCalculator;
    NutritionCalculator* m_calculator = &m_noCalculator;
    RecipeDraft m_loaded; // the boxes as the recipe was loaded
    bool m_silentDelete = false;
    bool m_placed = false;
    RecipeOutputs* m_outputs = nullptr;
    QLabel* m_image = nullptr; // Image1: the picture over the ingredient grid
    bool m_pictureShown = false;
};

} // namespace editor
