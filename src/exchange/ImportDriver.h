#pragma once

#include "core/HandheldKind.h"
#include "exchange/ImportCommon.h"
#include "exchange/RecipeBlock.h"
#include "units/QuantityNotation.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;

namespace classify {
class ClassificationLists;
}
namespace editor {
struct RecipeDraft;
}
namespace store {
class Connection;
}

namespace exchange {

class LineReader;
class MasterCookReader;
class MealMasterReader;

// The two file layouts the importer reads: "MM" Meal-Master, "MC" MasterCook.
enum class ImportKind
{
    MealMaster,
    MasterCook
};

QString importCaption(ImportKind kind);  // "Importing Meal-Master Recipes ..."
QString importFilter(ImportKind kind);   // the file chooser's filters for the kind

// Reads the recipes of one file in turn: cuts the next block and analyses it.
class RecipeFileReader
{
public:
    RecipeFileReader(LineReader& lines, ImportKind kind);
    ~RecipeFileReader();
    RecipeFileReader(const RecipeFileReader&) = delete;
    RecipeFileReader& operator=(const RecipeFileReader&) = delete;

    // Reads the next block; false when the file holds no further one. `draft`
    // is nothing for a block that is not a recipe.
    bool next(std::optional<editor::RecipeDraft>& draft, const AnalysisContext& context);

private:
    std::unique_ptr<MealMasterReader> m_mealMaster;
    std::unique_ptr<MasterCookReader> m_masterCook;
    RecipeBlock m_block;
};

// What an import tells while it runs. Every member may be left empty.
struct ImportProgress
{
    std::function<void(const QString& title)> analysing; // the recipe being read
    std::function<void(int count)> saved;                // recipes saved so far
    // Called once per recipe (so that the user interface can process its events);
    // true ends the import after the current recipe.
    std::function<bool()> stopRequested;
    // After a large import the word index is built again; called along the way
    // with how far that is (0 to 100). The import can no longer be stopped then.
    std::function<void(int percent)> indexing;
};

struct ImportOptions
{
    ImportKind kind = ImportKind::MealMaster;
    bool markImported = true; // "Mark Recipes as Imported"
    // The recipes saved are committed at least this often (and every 5000
    // recipes): what a stop, a failure or a crash leaves is what was committed.
    int commitIntervalMs = 500;
};

// A recipe of the file that could not be saved.
struct SkippedRecipe
{
    int position = 0; // its place among the file's recipes, from 1
    QString title;
    QString reason;
};

// A title longer than the Title column holds: the recipe is saved with the
// title's first characters, and the report lists the title in full.
struct ShortenedTitle
{
    int position = 0; // its recipe's place among the file's recipes, from 1
    QString title;    // as the file has it
};

// A recipe whose file named categories that were taken neither as its category
// nor as its style: the names are kept at the end of its directions.
struct KeptCategoryNames
{
    int position = 0; // its recipe's place among the file's recipes, from 1
    QString title;
    QStringList names;
};

struct ImportResult
{
    int found = 0;    // recipes read from the file
    int imported = 0; // recipes saved and committed
    QList<SkippedRecipe> skipped;
    QList<ShortenedTitle> shortenedTitles;
    QList<KeptCategoryNames> keptNames;
    bool cancelled = false;
    // Set when the database could not be written at all and the import stopped;
    // the recipes counted in `imported` are kept.
    std::optional<QString> failure;
    QString fileName;   // the imported file, without its folder
    // The list of skipped recipes, cut titles and kept category names, when
    // there are any.
    QString reportPath;
    bool reportWritten = true; // false when reportPath could not be written
};

// Imports every recipe of a file into a recipe database through the one save
// sequence of the recipe forms (kind "imported"). Recipes are committed in
// chunks, so an interrupted import keeps the recipes committed before it and
// never half a recipe. A recipe the database refuses is skipped and counted; a
// database that cannot be written at all (disk full, read-only) stops the import.
class RecipeImporter
{
public:
    RecipeImporter(store::Connection& database, const classify::ClassificationLists& lists,
                   const units::NotationSettings& notation, core::HandheldKind handheldKind);

    ImportResult run(QIODevice& file, const ImportOptions& options,
                     const ImportProgress& progress = {});

private:
    store::Connection& m_database;
    const classify::ClassificationLists& m_lists;
    units::NotationSettings m_notation;
    core::HandheldKind m_handheldKind;
};

// Opens the file and imports it; a file that cannot be opened gives a result
// with a failure and nothing imported. Skipped recipes, titles cut to the
// Title column and recipes that keep category names in their directions are
// listed in a report file beside the database (importReportPath).
ImportResult importRecipeFile(const QString& path, store::Connection& database,
                              const classify::ClassificationLists& lists,
                              const units::NotationSettings& notation,
                              core::HandheldKind handheldKind, const ImportOptions& options,
                              const ImportProgress& progress = {});

// Where the list of skipped recipes and cut titles goes: beside the database,
// named after it.
QString importReportPath(const QString& databasePath);

// The closing message: "3 Recipes imported.", followed by what the file held no
// recipe, the skipped recipes, the cut titles, the kept category names or the
// reason the import stopped.
QString importClosingMessage(const ImportResult& result);

} // namespace exchange
