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

// Registers the Unicode-aware case-insensitive collation and functions on a connection.
void registerTextFunctions(sqlite3* db);

// Name of the collation given to every text column.
inline constexpr char kTextCollation[] = "UNICASE";

} // namespace store::detail
