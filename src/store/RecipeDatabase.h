#pragma once

#include "core/HandheldKind.h"
#include "store/Connection.h"
#include "store/TableDef.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

namespace store {

using core::HandheldKind;

// The three layouts of the recipe table `CRecipe`.
enum class RecipeLayout { Standard, MyRecipesPalm, MyRecipesPocketPC };

inline const QString kRecipeTable = QStringLiteral("CRecipe");
inline const QString kPhotosTable = QStringLiteral("Photos");

// True when the file name is MyRecipes.mdb in any letter case and folder.
bool isMyRecipesPath(const QString& path);

// The layout a new recipe table at `path` gets for the handheld kind.
RecipeLayout layoutFor(const QString& path, HandheldKind kind);

TableDef recipeTableDef(RecipeLayout layout);
TableDef photosTableDef();

// The error-report place label of a failed table creation for the layout.
QString createTableLabel(RecipeLayout layout);

// The password a recipe database at `path` is opened and created with: none for
// MyRecipes.mdb, the recipe-database password otherwise.
std::optional<QString> passwordFor(const QString& path, const QString& recipePassword);

// Creates an empty recipe database file (nothing happens when it exists).
void CreateDatabaseFile(const QString& path, const QString& recipePassword);

// Adds `CRecipe` in the layout for the path and handheld kind unless the database
// has it already. Failures throw DbError; the caller reports them with
// createTableLabel().
void CreateRecipeTable(const QString& path, HandheldKind kind, const QString& recipePassword);

// What the user is told when a database without recipes is given where a recipe
// database is needed.
inline const QString kInvalidDatabaseText =
    QStringLiteral("This is not a valid Saporia Recipe Database!");
inline const QString kInvalidDatabaseTitle = QStringLiteral("Invalid Database");

// A database is a recipe database when it has a table named exactly "CRecipe".
bool IsRecipeDatabase(Connection& connection);

// The key of a recipe's picture: the database file name without folder and
// extension (empty for Recipes.mdb) followed by the recipe number.
QString pictureKey(const QString& databasePath, qint64 recipeId);

// The pictures database (pictures.mdb) of the install folder. A file that is
// missing or cannot be opened throws DbError.
Connection openPicturesDatabase(const QString& installFolder);

// The same as the program opens it at start-up, for work that goes on without
// pictures: nothing without an install folder, or when the file is missing,
// cannot be opened or holds no picture table.
std::optional<Connection> availablePictures(const QString& installFolder);

// How many recipes the database holds.
qint64 recipeCount(const Connection& connection);

// A recipe's number, title and category code.
struct RecipeHeading
{
    qint64 id = 0;
    QString title;
    QString category;
};

// Every recipe's heading, ordered by title.
QList<RecipeHeading> recipeHeadings(Connection& connection);

// The stored fields of recipe `recipeId`, named, in the table's column order;
// nothing when there is no such recipe.
using StoredFields = QList<std::pair<QString, QVariant>>;
std::optional<StoredFields> storedRecipeFields(Connection& connection, qint64 recipeId);

} // namespace store
