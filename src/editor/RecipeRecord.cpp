#include "editor/RecipeRecord.h"

#include "editor/EditorMessages.h"
#include "editor/RecipeCompress.h"
#include "store/Connection.h"
#include "store/RecipeCopy.h"
#include "store/RecipeDelete.h"

namespace editor {

namespace {


} // namespace

bool writeRecipeFlag(store::Connection& connection, qint64 recipeId, RecipeFlag flag, bool on)
{
    const QString sql =
        flag == RecipeFlag::Favourite
            ? QStringLiteral("UPDATE CRecipe SET Fav = ? WHERE RecipeID = ?")
            : QStringLiteral("UPDATE CRecipe SET \"Ignore\" = ? WHERE RecipeID = ?");
    return connection.execute(sql, {on ? QStringLiteral("1") : QStringLiteral("0"), recipeId}) > 0;
}

DeleteOutcome deleteRecipe(store::Connection& connection, qint64 recipeId, core::HandheldKind kind)
{
    store::Transaction transaction(connection);
    const std::optional<qint64> row = store::recipeRow(connection, recipeId);
    if (!row)
        return DeleteOutcome::Missing;
    const store::Removal removal =
        store::removeRecipeRow(connection, *row, store::keepsHandheldState(connection, kind));
    transaction.commit();
    switch (removal) {
    case store::Removal::Removed:
        return DeleteOutcome::Removed;
    case store::Removal::MarkedForHandheld:
        return DeleteOutcome::MarkedForHandheld;
    case store::Removal::Missing:
        break;
    }
    return DeleteOutcome::Missing;
}

bool deletePicture(store::Connection& pictures, const QString& key)
{
    return store::deletePicture(pictures, key);
}

QString deleteQuestion(bool inMyRecipes)
{
    return inMyRecipes ? messages::ConfirmDelete + messages::DeleteAtHotSync
                       : messages::ConfirmDelete;
}

} // namespace editor
