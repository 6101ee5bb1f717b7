#pragma once

#include "store/Catalog.h"

#include <QString>

namespace legacy {

// The settings of a version-4 installation: application "Saporia Zestra v4",
// section "Settings". `Install` is the folder of its word lists, `Units` the
// side its user worked in (1 US, 2 metric).
inline const QString kLegacySettingsName = QStringLiteral("Saporia Zestra v4");
inline const QString kLegacyUnitsDefault = QStringLiteral("1");

QString legacySetting(const QString& key, const QString& fallback = {});
void setLegacySetting(const QString& key, const QString& value);

// The three word lists of a version-4 installation.
inline const QString kUnitsFile = QStringLiteral("units.txt");
inline const QString kWordsFile = QStringLiteral("WORDS.txt");
inline const QString kPrepFile = QStringLiteral("prep.txt");

// The parts of a version-4 database path: the folder before the last "/" and
// the name between the last "/" and the last ".".
struct LegacyPaths
{
    QString folder;
    QString baseName;

    // The companion data file beside the database: folder + "/C" + name + ".dat".
    QString dataFile() const;
};
LegacyPaths splitLegacyPath(const QString& databasePath);

// The version-4 recipe table. Its texts live in the companion data file: the
// ingredients and directions of a recipe start at the 1-based byte offset in
// `Position`; `Length` is the number of bytes they take there. `Edition` is
// the edition of the word lists the texts were packed with, `Sync` and
// `Changed` the handheld link's bookkeeping and `DL` the selection mark; none
// of these carries anything a version-5 recipe keeps. The eight nutrition
// results follow in the version-5 order.
//
//   0 recipeid  1 Category  2 Title  3 SERVINGS  4 Position  5 Style
//   6 Length  7 Edition  8 Sync  9 DL  10 Changed  11..18 nutrition
store::TableDef legacyRecipeTableDef();

// Type code of a text value in the companion data file.
inline constexpr int kTextValueType = 8;

} // namespace legacy
