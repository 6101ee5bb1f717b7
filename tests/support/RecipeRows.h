#pragma once

#include "store/Connection.h"
#include "store/RecipeDatabase.h"
#include "store/Statement.h"

// Adds a recipe row to `CRecipe` with the given columns (the others keep their
// defaults, as when another program adds a row) and returns its rowid.
inline qint64 insertRecipe(store::Connection& connection, const store::Row& columns,
                           const QString& schema = {})
{
    connection.execute(store::insertStatement(store::kRecipeTable, columns, schema));
    return connection.lastInsertRowId();
}
