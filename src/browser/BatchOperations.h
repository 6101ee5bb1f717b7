#pragma once

#include "core/HandheldKind.h"

#include <QList>
#include <QString>

namespace store {
class Connection;
}

namespace core {
class Progress;
} // namespace core

namespace browser {

// Where recipes are deleted: the current recipe database, what its path tells,
// the handheld kind of the `PDA` setting, and the pictures database (none when
// pictures are not available).
struct DeleteContext
{
    store::Connection* recipes = nullptr;
    QString databasePath;
    bool inMyRecipes = false;
    core::HandheldKind kind = core::HandheldKind::PocketPC;
    store::Connection* pictures = nullptr;
};

// What became of one recipe.
enum class Deletion
{
    Deleted,          // the row is gone
    MarkedForHotSync, // Palm or standalone MyRecipes: status 2 and "**" before the title
    Failed            // the row could not be deleted or written; nothing changed
};

// Deletes recipe rows as the detail form's delete does: in MyRecipes for a Palm
// or standalone installation a recipe in step with the handheld (`REC_STATUS`
// 0) is only marked for deletion at the next HotSync; every other recipe is
// deleted, and its picture row removed when exactly one has its picture key.
// All recipes go in one transaction; a recipe that fails is skipped and the
// others go on. The pictures are removed once the recipes are committed, so that
// no recipe is ever left without its picture. One result per row, in order.
QList<Deletion> deleteRecipes(const DeleteContext& context, const QList<qint64>& rows,
                              core::Progress* progress);

// Writes a category or style code into `column` of every given row, in one
// transaction. Stores the bare code in every layout. A recipe that cannot be
// written is skipped and the others go on; the rows skipped.
QList<qint64> setCodeOnRows(store::Connection& connection, const QList<qint64>& rows,
                            const QString& column, const QString& code, core::Progress* progress);

} // namespace browser
