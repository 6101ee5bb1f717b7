#pragma once

#include "editor/RecipeDraft.h"
#include "units/IngredientGridModel.h"

#include <QString>

class QBoxLayout;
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

// Fills the two drop-downs with the names of the recipe-form lists, sorted.
void fillClassificationLists(const RecipeControls& controls,
                             const classify::ClassificationLists& lists);

// Selects the entry of that name; an empty or unknown name selects nothing.
void selectName(QComboBox* combo, const QString& name);

// Puts a recipe view into the controls.
void showView(const RecipeControls& controls, const RecipeView& view);

// What the controls hold, as the save sequence reads it. The nutrition values
// are the caller's.
RecipeDraft readDraft(const RecipeControls& controls);

// Sizes a form for its first showing, within the screen it is on, and puts it
// at the main window's (its parent's) left and top.
void placeForm(QWidget* form);

// A bottom-row button with its object name and caption.
QPushButton* makeButton(QWidget* form, const char* objectName, const QString& caption);

// The text of a failed database write for the user: the message, a blank line,
// "Error" with the number and description.
QString failureText(const QString& message, const std::exception& error);

} // namespace editor
