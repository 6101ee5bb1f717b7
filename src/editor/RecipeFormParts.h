#pragma once

#include "editor/NutritionPanel.h"
#include "editor/RecipeCompress.h"
#include "editor/RecipeDraft.h"
#include "editor/WindowGeometry.h"
#include "units/IngredientGridModel.h"

#include "core/Prompter.h"

#include <QString>
#include <functional>
#include <optional>

class QBoxLayout;
class QLayout;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace classify {
class ClassificationLists;
}
namespace core {
struct AppState;
class HandlerGuard;
class Prompter;
} // namespace core
namespace store {
class Connection;
class CurrentDatabase;
} // namespace store
namespace units {
class IngredientGrid;
}

namespace editor {

struct RecipeView;

// What the recipe forms work with; the program hands it in.
struct FormServices
{
    store::CurrentDatabase& database;
    const classify::ClassificationLists& lists;
    const core::AppState& app;
    core::Prompter& prompter;
    core::HandlerGuard& guard;             // every event of the forms runs under it
    store::Connection* pictures = nullptr; // the pictures database, when available
    // The main window: the forms open over it, inside the screen it is on.
    const QWidget* mainWindow = nullptr;
};

// The controls both recipe forms share: the title, the six small frames
// (category, style, recipe number, servings, prep time, oven), the ingredient
// grid and the directions with the nutrition table behind them.
struct RecipeControls
{
    QLineEdit* txtTitle = nullptr;
    QComboBox* category = nullptr; // txtCategory on the detail form, Category on frmNew
    QComboBox* style = nullptr;    // txtStyle / Style
    QLineEdit* txtRecipeID = nullptr;
    QLineEdit* txtServings = nullptr;
    QLineEdit* txtPrepTime = nullptr;
    QLineEdit* txtOven = nullptr;
    QGroupBox* ovenFrame = nullptr;
    QGroupBox* ingredientsFrame = nullptr;
    units::IngredientGrid* grdIngredients = nullptr;
    QGroupBox* directionsFrame = nullptr; // Frame3
    QPlainTextEdit* txtDirections = nullptr;
    QTableWidget* grdNutrition = nullptr; // shown by the nutrition panel
};

// How the two forms differ in the shared part.
struct RecipeControlsLayout
{
    units::IngredientGridModel::Kind gridKind = units::IngredientGridModel::Kind::Detail;
    QString categoryName; // object names of the two drop-downs
    QString styleName;
    QString ingredientsCaption;
    int quantityShare = 13; // ingredient grid column shares, percent
    int unitShare = 12;
    // A widget placed beside the recipe number (the detail form's picture
    // button); may be null.
    QWidget* besideRecipeId = nullptr;
};

// Creates the shared controls as children of `form` and adds them to `layout`,
// with the ingredients and the directions side by side taking the spare room.
RecipeControls buildRecipeControls(QWidget* form, QBoxLayout* layout,
                                   const RecipeControlsLayout& shape);

// Gives the shared controls what the program holds: the unit list read at
// start-up, the prompter for the grid's beep and refusals, the two lists.
void connectControls(const RecipeControls& controls, const FormServices& services);

// Lays a recipe form out: the shared controls (connected to what the program
// holds) over the form's own bottom row, which `createBottomRow` makes after
// them, so that the tab order runs from the title to the buttons.
RecipeControls buildRecipeForm(QWidget* form, const RecipeControlsLayout& shape,
                               const FormServices& services,
                               const std::function<QLayout*()>& createBottomRow);

// Fills the two drop-downs with the names of the recipe-form lists, sorted.
void fillClassificationLists(const RecipeControls& controls,
                             const classify::ClassificationLists& lists);

// Selects the entry of that name; an empty or unknown name selects nothing.
void selectName(QComboBox* combo, const QString& name);

// Puts a recipe view into the controls.
void showView(const RecipeControls& controls, const RecipeView& view);

// What the controls hold, as the save sequence reads it, an open cell editor's
// text included (commitOpenEditors ends the edit first). The nutrition values
// are the caller's.
RecipeDraft readDraft(const RecipeControls& controls);

// The nutrition table's cells: the labels and values a switch or a calculation
// shows (the values only when given), and the value texts as typed or shown.
void showNutritionCells(QTableWidget* grid, const NutritionPanel::Cells& cells);
QStringList nutritionValueCells(const QTableWidget* grid);
// Empties the value cells (a new recipe starts without values).
void clearNutritionValues(QTableWidget* grid);

// Puts Frame3, the directions and the nutrition table in the view the panel
// is in, with the Nutrition button's caption; `analyse` (the detail form's
// Calculate, may be null) shows with the table.
void showNutritionView(const RecipeControls& controls, const NutritionPanel& panel,
                       QPushButton* nutrition, QPushButton* analyse);

// Ends a cell edit still open in the ingredient grid or the nutrition table,
// keeping the text typed into it, so that a save or the question about unsaved
// changes sees it: a shortcut, or a button that takes no focus, leaves the
// editor open.
void commitOpenEditors(const RecipeControls& controls);

// Saves what a form holds through the one save (a new recipe, or the update of
// `storedRecipeId`), with the ingredient grid hidden while it runs, and tells
// the user why when it was not saved.
SaveOutcome saveForm(const FormServices& services, const RecipeControls& controls,
                     const RecipeDraft& draft, std::optional<qint64> storedRecipeId);

// Sizes a form for its first showing and puts it over the main window (a little
// below and to the right of its corner), or in the middle of the screen when
// the main window is not shown; the whole window, frame included, lies inside
// the screen's available area. (keepOnScreen brings it back inside later.)
void placeForm(QWidget* form, const QWidget* mainWindow);

// Close, the close box or Escape with unsaved changes: "Save changes to
// <title>?" with Save (Yes), Discard (No) and Cancel. A form without a title
// is named by its caption. True when the form may close: Discard, or Save and
// `save` saved.
bool mayCloseWithChanges(core::Prompter& prompter, const QString& title, const QString& caption,
                         const std::function<bool()>& save);

// A bottom-row button with its object name and caption.
QPushButton* makeButton(QWidget* form, const char* objectName, const QString& caption);

} // namespace editor
