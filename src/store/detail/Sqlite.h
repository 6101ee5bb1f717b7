#pragma once

// Helpers shared by the engine layer's own files; not part of its interface.

#include "store/Statement.h"

#include <QString>
#include <QVariant>
#include <sqlite3.h>

namespace store::detail {

[[noreturn]] void throwSqlite(sqlite3* db, int rc);
void check(sqlite3* db, int rc);
sqlite3_stmt* prepare(sqlite3* db, const QString& sql);
void bindAll(sqlite3* db, sqlite3_stmt* stmt, const QVariantList& params);
void bindValue(sqlite3* db, sqlite3_stmt* stmt, int index, const QVariant& value);
QVariant columnValue(sqlite3_stmt* stmt, int column);
using store::quoteIdentifier; // the one quoting of names (store/Statement.h)

// Registers the Unicode-aware case-insensitive collation (UNICASE), LIKE and
// ufold() on a connection. The files never name them: statements of the
// program may, and files of the earlier build whose text columns were declared
// with UNICASE keep opening (and are converted, see SchemaUpgrade).
void registerTextFunctions(sqlite3* db);

// The collation of every text column: SQLite's own, so that any SQLite tool
// can read, write, check and restore the files.
inline constexpr char kTextCollation[] = "NOCASE";

} // namespace store::detail
