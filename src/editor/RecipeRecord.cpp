/*
 * Writes single flag fields of a stored recipe and words the question asked before one is deleted.
 */
#include "editor/RecipeRecord.h"

#include "editor/EditorMessages.h"
#include "store/Connection.h"

namespace editor {

bool writeRecipeFlag(store::Connection& connection, qint64 recipeId, RecipeFlag flag, bool on)
{
    const QString sql =
        flag == RecipeFlag::Favourite
            ? QStringLiteral("UPDATE CRecipe SET Fav = ? WHERE RecipeID = ?")
            : QStringLiteral("UPDATE CRecipe SET \"Ignore\" = ? WHERE RecipeID = ?");
    // Zero changed rows means no recipe has this id; the text "1" is what loadRecipeView compares
    // with.
    return connection.execute(sql, {on ? QStringLiteral("1") : QStringLiteral("0"), recipeId}) > 0;
}

QString deleteQuestion(bool inMyRecipes)
{
    return inMyRecipes ? messages::ConfirmDelete + messages::DeleteAtHotSync
                       : messages::ConfirmDelete;
}

} // namespace editor
