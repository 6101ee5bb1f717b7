#pragma once

#include "core/HandheldKind.h"

#include <QString>

namespace store {

class Connection;
class SearchIndexFeed;

// What deleting a recipe did.
enum class Removal
{
    Removed,           // the row is gone
    MarkedForHandheld, // kept with REC_STATUS 2 and "**" before the title
    Missing            // no such row
};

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
