#pragma once

#include "core/HandheldKind.h"

#include <QString>

namespace store {
class Connection;
}

namespace editor {

// The two check boxes of the detail form, each written at once.
enum class RecipeFlag
{
    Favourite, // `Fav`
    Ignore     // `Ignore`
};

// Writes "1" (on) or "0" (off) into the flag's field of recipe `recipeId`.
// False when there is no such recipe. Failures throw store::DbError.
bool writeRecipeFlag(store::Connection& connection, qint64 recipeId, RecipeFlag flag, bool on);

// The question before deleting; in MyRecipes it says when the handheld follows.
QString deleteQuestion(bool inMyRecipes);

} // namespace editor
