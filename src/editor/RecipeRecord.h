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

// What deleting a recipe did.
enum class DeleteOutcome
{
    Removed,           // the record is gone
    MarkedForHandheld, // MyRecipes: kept with REC_STATUS 2 and "**" before the title
    Missing            // no recipe has that number
};

// Deletes recipe `recipeId` in one transaction. In MyRecipes with a Palm or
// standalone handheld a recipe that is in step with the handheld (REC_STATUS
// 0) is only marked, so that the next HotSync removes it from the handheld;
// any other recipe is removed at once. Failures throw store::DbError and leave
// the record as it was.
DeleteOutcome deleteRecipe(store::Connection& connection, qint64 recipeId, core::HandheldKind kind);

// Deletes the picture stored under `key` when exactly one picture has that key.
// True when a picture was deleted. Failures throw store::DbError.
bool deletePicture(store::Connection& pictures, const QString& key);

// The question before deleting; in MyRecipes it says when the handheld follows.
QString deleteQuestion(bool inMyRecipes);

} // namespace editor
