/*
 * Works out from a database's path and the handheld kind which recipe table layout and password
 * apply, builds the table definitions, and reads recipes and picture keys. The path test in
 * isMyRecipesPath steers both layout and password, so a file has to be created and opened under
 * the same path for the two to agree. CreateRecipeTable opens its own connection to an existing
 * file, so CreateDatabaseFile comes first for a new database. Store failures pass through to the
 * caller, except in availablePictures, which turns them into an empty result.
 */
#include "store/RecipeDatabase.h"

#include "core/Settings.h"
#include "store/Catalog.h"
#include "store/Connection.h"
#include "store/RecordSet.h"
#include "store/TitleKeys.h"

#include <QFileInfo>

namespace store {

namespace {

ColumnDef col(const char* name, ColumnType type, int size = 0, bool nullable = false)
{
    return ColumnDef{QString::fromLatin1(name), type, size, nullable};
}

IndexDef idx(const char* name, const char* column, bool primary = false)
{
    // The flag fills two neighbouring fields, so a primary index sets both and an ordinary one
    // neither; the last field is true for every index built here.
    return IndexDef{QString::fromLatin1(name), {QString::fromLatin1(column)}, primary, primary,
                    true};
}

// The recipe columns from `Category` to `Ignore` after `RecipeID`, in the
// standard order, and the eight nutrition columns.
std::vector<ColumnDef> nutritionColumns(ColumnType type)
{
    return {col("ENERG_KCAL", type), col("PROTEIN", type),  col("TOT_LIPID", type),
            col("FA_SAT", type),     col("carbohydrt", type), col("FIBER_TD", type),
            col("SODIUM", type),     col("CHOLESTRL", type)};
}

} // namespace

bool isMyRecipesPath(const QString& path)
{
    return path.endsWith(QLatin1String("MYRECIPES.MDB"), Qt::CaseInsensitive);
}

RecipeLayout layoutFor(const QString& path, HandheldKind kind)
{
    // The path decides first: for Recipes.mdb the handheld kind makes no difference.
    if (!isMyRecipesPath(path))
        return RecipeLayout::Standard;
    return kind == HandheldKind::PocketPC ? RecipeLayout::MyRecipesPocketPC
                                          : RecipeLayout::MyRecipesPalm;
}

TableDef recipeTableDef(RecipeLayout layout)
{
    TableDef table;
    table.name = kRecipeTable;
    // These ten columns are the same in all three layouts. Only DL, Fav and Ignore are declared
    // nullable.
    const std::vector<ColumnDef> body = {
        col("Title", ColumnType::Text, 60),      col("Servings", ColumnType::Int16),
        col("Oven", ColumnType::Int32),          col("PrepTime", ColumnType::Text),
        col("Style", ColumnType::Text),          col("Ingredients", ColumnType::LongText),
        col("Directions", ColumnType::LongText), col("DL", ColumnType::Text, 1, true),
        col("Fav", ColumnType::Text, 1, true),   col("Ignore", ColumnType::Text, 1, true)};
    const ColumnDef recipeId = col("RecipeID", ColumnType::Int32);
    const ColumnDef category = col("Category", ColumnType::Text);

    // The Palm layout starts with two extra columns and has Category before RecipeID, giving 4 +
    // 10 + 8 = 22 columns; the others have 20. Positions therefore differ between layouts, and
    // code that handles more than one should go by column name. REC_STATUS is also what
    // keepsHandheldState looks for.
    if (layout == RecipeLayout::MyRecipesPalm) {
        table.columns = {col("REC_ID", ColumnType::Int32), col("REC_STATUS", ColumnType::Int32),
                         category, recipeId};
    } else {
        table.columns = {recipeId, category};
    }
    // Nutrition values are whole numbers in the standard layout but Double in both MyRecipes
    // layouts.
    table.columns.insert(table.columns.end(), body.begin(), body.end());
    const auto nutrition = nutritionColumns(layout == RecipeLayout::Standard ? ColumnType::Int32
                                                                             : ColumnType::Double);
    table.columns.insert(table.columns.end(), nutrition.begin(), nutrition.end());

    table.indexes = {idx("idxRecipeID", "RecipeID", true), idx("idxCategory", "Category"),
                     idx("idxStyle", "Style")};
    // MyRecipes tables get no index on Title or DL, whichever handheld they are for.
    if (layout == RecipeLayout::Standard) {
        table.indexes.push_back(idx("idxTitle", "Title"));
        table.indexes.push_back(idx("idxDL", "DL"));
    }
    return table;
}

TableDef photosTableDef()
{
    TableDef table;
    table.name = kPhotosTable;
    // The key is text, not a number, because pictureKey may put a database name before the recipe
    // number.
    table.columns = {col("recipeid", ColumnType::Text), col("suffix", ColumnType::Text),
                     col("photo", ColumnType::Binary)};
    table.indexes = {idx("idxrecipeid", "recipeid")};
    return table;
}

QString createTableLabel(RecipeLayout layout)
{
    switch (layout) {
    case RecipeLayout::Standard:
        return QStringLiteral("Creating DRecipe");
    case RecipeLayout::MyRecipesPalm:
        return QStringLiteral("Creating MyRecipes");
    case RecipeLayout::MyRecipesPocketPC:
        return QStringLiteral("Creating MyRecipesPPC");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

std::optional<QString> passwordFor(const QString& path, const QString& recipePassword)
{
    if (isMyRecipesPath(path))
        return std::nullopt;
    return recipePassword;
}

void CreateDatabaseFile(const QString& path, const QString& recipePassword)
{
    // The lower-case createDatabaseFile does the work; this wrapper, which differs only in its
    // first letter, picks the password.
    createDatabaseFile(path, passwordFor(path, recipePassword));
}

void CreateRecipeTable(const QString& path, HandheldKind kind, const QString& recipePassword)
{
    Connection connection = Connection::open(path, passwordFor(path, recipePassword));
    // An existing table is left as it is, even when its layout differs from the one the path and
    // kind would give now, and its title keys are not prepared here.
    if (IsRecipeDatabase(connection))
        return;
    Catalog(connection).createTable(recipeTableDef(layoutFor(path, kind)));
    // Has to follow createTable, since the keys belong to the recipe table.
    prepareTitleKeys(connection);
}

bool IsRecipeDatabase(Connection& connection)
{
    return Catalog(connection).hasTable(kRecipeTable);
}

QString pictureKey(const QString& databasePath, qint64 recipeId)
{
    QString name = QFileInfo(databasePath).fileName();
    // Only the last extension is cut, so My.Food.mdb becomes My.Food.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    // Recipes.mdb, in any letter case, adds no prefix: recipe 12 has the key 12 there, but
    // Desserts12 in Desserts.mdb. Renaming a database file thus changes the keys its pictures are
    // looked up by.
    if (name.compare(QLatin1String("recipes"), Qt::CaseInsensitive) == 0)
        name.clear();
    return name + QString::number(recipeId);
}

Connection openPicturesDatabase(const QString& installFolder)
{
    return Connection::open(core::joinPath(installFolder, QStringLiteral("pictures.mdb")));
}

std::optional<Connection> availablePictures(const QString& installFolder)
{
    if (installFolder.isEmpty())
        return std::nullopt;
    // Opening a missing file throws; catching it here lets that case end like a file without the
    // picture table, with nothing returned.
    try {
        Connection pictures = openPicturesDatabase(installFolder);
        if (Catalog(pictures).hasTable(kPhotosTable))
            return pictures;
    } catch (const std::exception&) {
        // no pictures for this run
    }
    return std::nullopt;
}

qint64 recipeCount(const Connection& connection)
{
    return connection.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(kRecipeTable))
        .toLongLong();
}

QList<RecipeHeading> recipeHeadings(Connection& connection)
{
    // The loop below reads fields by position, so this column order must match 0 = number, 1 =
    // title, 2 = category.
    RecordSet rs(connection, Select{kRecipeTable,
                                    {QStringLiteral("RecipeID"), QStringLiteral("Title"),
                                     QStringLiteral("Category")},
                                    {},
                                    {},
                                    QStringLiteral("Title")});
    QList<RecipeHeading> headings;
    for (rs.moveFirst(); !rs.isEof(); rs.moveNext())
        headings.append({rs.field(0).toLongLong(), rs.field(1).toString(), rs.field(2).toString()});
    return headings;
}

std::optional<StoredFields> storedRecipeFields(Connection& connection, qint64 recipeId)
{
    // The empty column list selects every column, so the result follows whatever layout the table
    // has.
    RecordSet rs(connection,
                 Select{kRecipeTable, {}, QStringLiteral("RecipeID = ?"), {recipeId}, {}});
    if (rs.recordCount() == 0)
        return std::nullopt;
    StoredFields fields;
    for (int i = 0; i < rs.fieldCount(); ++i)
        fields.append({rs.fieldName(i), rs.field(i)});
    return fields;
}

} // namespace store
