#pragma once

#include "store/Connection.h"
#include "store/Query.h"
#include "store/RecipeDatabase.h"
#include "store/Statement.h"

#include <QList>
#include <QVariantMap>

#include <optional>

// Adds a recipe row to `CRecipe` with the given columns (the others keep their
// defaults, as when another program adds a row) and returns its rowid.
inline qint64 insertRecipe(store::Connection& connection, const store::Row& columns,
                           const QString& schema = {})
{
    connection.execute(store::insertStatement(store::kRecipeTable, columns, schema));
    return connection.lastInsertRowId();
}

// The stored recipe rows by column name, in the order of their numbers; with
// `recipeId`, that recipe's row only.
inline QList<QVariantMap> storedRecipeRows(const store::Connection& connection,
                                           std::optional<qint64> recipeId = std::nullopt)
{
    store::Query query(connection,
                       recipeId ? QStringLiteral("SELECT * FROM CRecipe WHERE RecipeID = ?")
                                : QStringLiteral("SELECT * FROM CRecipe ORDER BY RecipeID"),
                       recipeId ? QVariantList{*recipeId} : QVariantList{});
    QList<QVariantMap> rows;
    while (query.next()) {
        QVariantMap row;
        for (int i = 0; i < query.columnCount(); ++i)
            row.insert(query.columnName(i), query.value(i));
        rows << row;
    }
    return rows;
}
