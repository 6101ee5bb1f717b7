#pragma once

#include "editor/NutritionPanel.h"
#include "editor/RecipeFormParts.h"
#include "units/IngredientRow.h"

#include <QWidget>
#include <memory>
#include <optional>

class QCheckBox;
class QPushButton;

namespace editor {

// The new-recipe form `frmNew` ("New Recipe"): the user types a recipe and adds
// it to the current database. It stays open after each save, ready for the next
// recipe with the next number, until the user closes it. Created once and then
// shown and hidden.
class NewRecipeForm final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NewRecipeForm)

public:
    explicit NewRecipeForm(const FormServices& services, QWidget* parent = nullptr);
    ~NewRecipeForm() override;

    // Shows the form with an empty recipe and the next number. In MyRecipes it
    // refuses with a message, stays hidden and returns false.
    bool start();

    // Save Recipe: checks, saves through the save sequence and prepares the next
    // recipe. The number the recipe got, or nothing when it was not saved.
    std::optional<qint64> Save_Click();

    // What the controls hold, as Save Recipe saves it.
    RecipeDraft currentDraft() const;
    // Whether anything differs from the empty recipe the form was prepared with.
    bool hasUnsavedChanges() const;

    // The Nutrition button: switches Frame3 between the directions and the
    // nutrition table, whose values the user types and Save Recipe stores.
    void Nutrition_Click();
    const NutritionPanel& nutritionPanel() const { return m_panel; }

    // What smart paste hands over. An empty or blank text changes nothing;
    // pasted rows replace rows the user typed only when the user agrees.
    void pasteTitle(const QString& title);
    void pasteIngredients(const units::IngredientRows& rows);
    void pasteDirections(const QString& directions);

    const RecipeControls& controls() const { return m_controls; }

signals:
    // Close or the close box: the main window comes back and its listing is
    // rebuilt so that the new recipes appear.
    void closed();
    // A recipe was added under this number.
    void saved(qint64 recipeId);
    // "Paste Recipe": whoever owns the smart-paste window shows it beside the form.
    void smartPasteRequested();
    // The recipe the paste window was filling is saved or the form closed: the
    // paste window is put away.
    void smartPasteDone();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLayout* createBottomRow();
    // Makes the form ready for a new recipe; false (with the message shown) in
    // MyRecipes.
    bool activate();
    void prepareEmptyRecipe();
    // Close, the close box and Escape: with unsaved changes asks whether to
    // save them; false when the form is to stay (Cancel, or saving failed).
    bool mayClose();

    FormServices m_services;
    RecipeControls m_controls;
    QCheckBox* m_favourite = nullptr;
    QPushButton* m_smartPaste = nullptr;
    QPushButton* m_nutrition = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
    NutritionPanel m_panel{NutritionPanel::Form::NewRecipe};
    RecipeDraft m_empty; // the controls as prepared for a new recipe
    bool m_placed = false;
};

} // namespace editor
