/*
 * Holds what the converter and the writer must agree on about a version-4 installation: where its
 * settings are kept, how the data file is named after the database, and the layout of the recipe
 * table.
 */
#include "legacy/LegacyFormat.h"

#include <QSettings>

namespace legacy {

namespace {

// The one name serves as organisation and application, so QSettings uses an INI file of that name
// in a folder of that name, for the current user.
QSettings legacyStore()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, kLegacySettingsName,
                     kLegacySettingsName);
}

QString sectionKey(const QString& key)
{
    return QStringLiteral("Settings/") + key;
}

store::ColumnDef column(const char* name, store::ColumnType type, int size = 0,
                        bool nullable = false)
{
    return store::ColumnDef{QString::fromLatin1(name), type, size, nullable};
}

} // namespace

// The fallback applies only to a missing key; a key stored with an empty value returns empty.
QString legacySetting(const QString& key, const QString& fallback)
{
    return legacyStore().value(sectionKey(key), fallback).toString();
}

void setLegacySetting(const QString& key, const QString& value)
{
    QSettings store = legacyStore();
    store.setValue(sectionKey(key), value);
    store.sync();
}

QString LegacyPaths::dataFile() const
{
    return folder + QStringLiteral("/C") + baseName + QStringLiteral(".dat");
}

LegacyPaths splitLegacyPath(const QString& databasePath)
{
    const qsizetype slash = databasePath.lastIndexOf(QLatin1Char('/'));
    qsizetype dot = databasePath.lastIndexOf(QLatin1Char('.'));
    // Covers a name without a dot and a dot that belongs to a folder. In /old.d/Soup the dot (4)
    // lies before the last slash (6), so the name runs to the end and is Soup.
    if (dot <= slash)
        dot = databasePath.size();
    LegacyPaths paths;
    paths.folder = slash >= 0 ? databasePath.left(slash) : QString();
    paths.baseName = databasePath.mid(slash + 1, dot - slash - 1);
    return paths;
}

store::TableDef legacyRecipeTableDef()
{
    using store::ColumnType;
    store::TableDef table;
    table.name = QStringLiteral("CRecipe");
    // The order is part of the format: writeLegacyDatabase inserts its 19 values by position,
    // without column names.
    table.columns = {
        column("recipeid", ColumnType::Int32),  column("Category", ColumnType::Text),
        column("Title", ColumnType::Text, 60),  column("SERVINGS", ColumnType::Int16),
        column("Position", ColumnType::Int32),  column("Style", ColumnType::Text),
        column("Length", ColumnType::Int32),    column("Edition", ColumnType::Int16),
        column("Sync", ColumnType::Int32),      column("DL", ColumnType::Text, 1, true),
        column("Changed", ColumnType::Text, 1, true),
        column("ENERG_KCAL", ColumnType::Int32), column("PROTEIN", ColumnType::Int32),
        column("TOT_LIPID", ColumnType::Int32), column("FA_SAT", ColumnType::Int32),
        column("carbohydrt", ColumnType::Int32), column("FIBER_TD", ColumnType::Int32),
        column("SODIUM", ColumnType::Int32),    column("CHOLESTRL", ColumnType::Int32),
    };
    table.indexes = {store::IndexDef{QStringLiteral("idxrecipeid"), {QStringLiteral("recipeid")},
                                     true, true, true}};
    return table;
}

} // namespace legacy
