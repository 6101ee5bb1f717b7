#pragma once

#include <QString>

namespace store {

class Connection;
class Row;

// Recipes are listed and compared by title without regard to letter case in
// every script (É equals é). SQLite's own collations only fold ASCII letters,
// so `CRecipe` carries an engine column with each title's case-folded key,
// written by the program and indexed; the listing orders by it and a copy
// looks for a title it already has by it.
//
// Other SQLite tools leave the key empty (NULL) when they add a recipe, and a
// trigger made only of SQLite's own statements empties it when they change a
// title without it; the program keys such rows again when it opens or lists
// the database. The column, index and trigger names begin with the engine
// prefix, so the table list, table definitions, record sets and copies leave
// them out.
inline const QString kTitleKeyColumn = QStringLiteral("zx_titlekey");
inline const QString kTitleKeyTrigger = QStringLiteral("zx_titlekey_au");

// The key a title is compared and ordered by.
QString titleKey(const QString& title);

// True when the recipe table of `schema` has the key column.
bool hasTitleKeys(const Connection& connection, const QString& schema = QStringLiteral("main"));

// Gives the recipe table of a writable database its key column, index and
// trigger (when it lacks them) and keys the rows whose key is empty. True
// when every row of the table has its key afterwards; false for a database
// without recipes, or a read-only one that lacks keys.
bool prepareTitleKeys(Connection& connection);

// Keys the rows of the main recipe table whose key is empty; true when none is
// left empty (false on a read-only file with such rows).
bool refreshTitleKeys(Connection& connection);

// Adds the key of `title` to a row written into a recipe table that has keys
// (the program writes the key itself; triggers may be switched off while it
// writes).
void setTitleKey(Row& row, const QString& title);

} // namespace store
