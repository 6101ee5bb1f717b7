#pragma once

#include "core/HandheldKind.h"

#include <QList>
#include <QString>

namespace core {
class Progress;
}

namespace store {

class Connection;
class SearchIndexFeed;

// What deleting a recipe did: the one outcome of the detail form's delete, the
// batch delete and the source side of a move.
enum class Removal
{
    Removed,           // the row is gone
    MarkedForHandheld, // kept with REC_STATUS 2 and "**" before the title
    Missing,           // no such row
    Failed             // the database refused; the recipe is as it was
};

// Where recipes are deleted: the current recipe database, what its path tells,
// the handheld kind of the `PDA` setting, and the pictures database (none when
// pictures are not available).
struct DeleteContext
{
    Connection* recipes = nullptr;
    QString databasePath;
    bool inMyRecipes = false;
    core::HandheldKind kind = core::HandheldKind::PocketPC;
    Connection* pictures = nullptr;
};

// The one deletion of recipes, by row key. In MyRecipes for a Palm or
// standalone installation a recipe in step with the handheld (`REC_STATUS` 0)
// is only marked for deletion at the next HotSync; every other recipe is
// deleted, and its picture removed when exactly one picture has its key. All
// recipes go in one transaction; a recipe that fails is skipped (Failed) and
// the others go on. The pictures are removed once the recipes are committed, so
// that no recipe is ever left without its picture. One result per row, in order.
QList<Removal> deleteRecipes(const DeleteContext& context, const QList<qint64>& rows,
                             core::Progress* progress = nullptr);

// The same for one recipe, by its recipe number; Missing when no recipe has it.
Removal deleteRecipe(const DeleteContext& context, qint64 recipeId);

// True when the recipe table of the connection's database keeps the handheld's
// record state: MyRecipes with a Palm or standalone handheld, in a table that
// has REC_STATUS.
bool keepsHandheldState(const Connection& connection, core::HandheldKind kind);

// Deletes one recipe row (by its row key) of the connection's main database, in
// the caller's transaction. Where the handheld's state is kept, a recipe in step
// with the handheld (REC_STATUS 0) is only marked, so that the next HotSync
// removes it from the handheld; any other recipe is removed at once. A batch
// that keeps the word indexes itself passes its feed, which is told the change.
Removal removeRecipeRow(Connection& connection, qint64 row, bool keepHandheldState,
                        SearchIndexFeed* index = nullptr);

// Deletes the picture stored under `key` when exactly one picture has that key,
// in the pictures database that the connection has under `schema` (its main
// one, or one attached). True when a picture was deleted.
bool deletePicture(Connection& pictures, const QString& key,
                   const QString& schema = QStringLiteral("main"));

} // namespace store
