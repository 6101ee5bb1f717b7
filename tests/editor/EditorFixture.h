#pragma once

#include "classify/ClassificationLists.h"
#include "store/Connection.h"
#include "store/CurrentDatabase.h"
#include "store/RecipeDatabase.h"
#include "support/RecipeRows.h"

#include <QVariantMap>
#include <optional>

// Recipe databases and category/style lists for the editor's tests.
namespace editortest {

inline const QString kPassword = QStringLiteral("quince");

// Categories: Desserts 3 (code 23), Imported 9 (29), Soups 1 (21).
// Styles: American 1 (21), Italian 5 (25), NONE 30 (50).
inline classify::ClassificationLists sampleLists()
{
    classify::ClassificationLists lists;
    lists.setEntries(classify::ListKind::Category, {{QStringLiteral("Soups"), 1},
                                                    {QStringLiteral("Desserts"), 3},
                                                    {QStringLiteral("Imported"), 9}});
    lists.setEntries(classify::ListKind::Style, {{QStringLiteral("American"), 1},
                                                 {QStringLiteral("Italian"), 5},
                                                 {QStringLiteral("NONE"), 30}});
    return lists;
}

// Creates a complete recipe database at `path` (MyRecipes.mdb gets the layout
// of `kind`) and opens it.
inline store::Connection makeDatabase(const QString& path,
                                      core::HandheldKind kind = core::HandheldKind::Palm)
{
    const auto failure = store::createRecipeDatabase(path, kind, kPassword);
    if (failure)
        throw std::runtime_error(failure->toStdString());
    return store::Connection::open(path, store::passwordFor(path, kPassword));
}

// Stores a raw row: every value goes in exactly as given.
inline void insertRow(store::Connection& connection, const QVariantMap& fields)
{
    store::Row row;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        row.set(it.key(), it.value());
    insertRecipe(connection, row);
}

// The stored row of a recipe, by column name; nothing when there is none.
inline std::optional<QVariantMap> storedRow(const store::Connection& connection, qint64 recipeId)
{
    const QList<QVariantMap> rows = storedRecipeRows(connection, recipeId);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

inline qint64 recipeCount(store::Connection& connection)
{
    return connection.scalar(QStringLiteral("SELECT count(*) FROM CRecipe")).toLongLong();
}

} // namespace editortest
