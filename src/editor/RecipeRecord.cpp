#include "editor/RecipeRecord.h"

#include "editor/EditorMessages.h"
#include "editor/RecipeCompress.h"
#include "store/Connection.h"

namespace editor {

namespace {

constexpr int kStatusInStep = 0;
constexpr int kStatusDeleted = 2;
const QString kDeletedTitlePrefix = QStringLiteral("**");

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
    if (keepsHandheldState(connection, kind)) {
        store::Query record(
            connection, QStringLiteral("SELECT REC_STATUS, Title FROM CRecipe WHERE RecipeID = ?"),
            {recipeId});
        if (!record.next())
            return DeleteOutcome::Missing;
        const QVariant status = record.value(0);
        if (!status.isNull() && status.toLongLong() == kStatusInStep) {
            connection.execute(
                QStringLiteral("UPDATE CRecipe SET REC_STATUS = ?, Title = ? WHERE RecipeID = ?"),
                {kStatusDeleted, kDeletedTitlePrefix + record.value(1).toString(), recipeId});
            transaction.commit();
            return DeleteOutcome::MarkedForHandheld;
        }
    }
    const int removed =
        connection.execute(QStringLiteral("DELETE FROM CRecipe WHERE RecipeID = ?"), {recipeId});
    transaction.commit();
    return removed > 0 ? DeleteOutcome::Removed : DeleteOutcome::Missing;
}

bool deletePicture(store::Connection& pictures, const QString& key)
{
    store::Transaction transaction(pictures);
    const qint64 rows =
        pictures.scalar(QStringLiteral("SELECT count(*) FROM Photos WHERE recipeid = ?"), {key})
            .toLongLong();
    if (rows != 1)
        return false;
    pictures.execute(QStringLiteral("DELETE FROM Photos WHERE recipeid = ?"), {key});
    transaction.commit();
    return true;
}

QString deleteQuestion(bool inMyRecipes)
{
    return inMyRecipes ? messages::ConfirmDelete + messages::DeleteAtHotSync
                       : messages::ConfirmDelete;
}

} // namespace editor
