#pragma once

#include "core/HandheldKind.h"
#include "store/Catalog.h"
#include "store/Connection.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace core {
struct AppState;
class Settings;
} // namespace core

namespace store {

// How an operation on the current database ended.
enum class DbOutcome
{
    Done,      // it did what was asked
    Unchanged, // cancelled, refused or ignored; nothing changed
    EndProgram // no database could be opened at all; the caller tells and ends the program
};

// Why a switch of the current database changed nothing; the caller tells the user.
enum class DbRefusal
{
    None,              // not refused (done, or cancelled by the user)
    ShoppingList,      // the shopping list's file was chosen, which is no recipe database
    InvalidDatabase,   // the file holds no recipes or cannot be opened at all
    ReservedName,      // a new database may not take this name
    SameAsCurrent,     // a new database may not replace the current one
    CouldNotCreate,    // the file could not be made; `detail` says why
};

// The outcome of a switch: what became of it, why it was refused and the
// message's part that only the store knows (the reason a file could not be made).
struct DbResult
{
    DbOutcome outcome = DbOutcome::Unchanged;
    DbRefusal refusal = DbRefusal::None;
    QString detail;
};

// Asked in the middle of creating a database when the forced ".mdb" extension
// lands on an existing file that the save dialog did not ask about: true
// replaces it. Gets the file name.
using ReplaceQuestion = std::function<bool(const QString& fileName)>;

// Reset the browse filters and rebuild the listing; the browser supplies it.
using RebuildListing = std::function<void()>;

// What the main window's file dialog keeps between uses: the last file name
// and filter carry over from one use to the next.
struct DialogMemory
{
    QString fileName;
    QString filter;
};

// The recipe database the program works on: its connection, the path it was
// opened with and what the path tells (MyRecipes or not, password or not, the
// window caption). It also carries out the File-menu choices that switch it
// once the user has chosen a file, and keeps what the one file dialog of those
// choices and of a copy's target remembers. It asks nothing and tells nothing:
// the caller shows the dialogs and tells the outcomes.
class CurrentDatabase
{
public:
    explicit CurrentDatabase(const core::AppState& app);
    CurrentDatabase(const CurrentDatabase&) = delete;
    CurrentDatabase& operator=(const CurrentDatabase&) = delete;

    bool isOpen() const { return m_connection.has_value(); }
    Connection& connection(); // throws DbError when none is open
    const QString& path() const { return m_path; }
    bool InMyRecipes() const;
    bool openedWithPassword() const { return !InMyRecipes(); }
    const QString& caption() const { return m_caption; }
    const core::AppState& app() const { return m_app; }
    DialogMemory& dialog() { return m_dialog; }

    // Start-up: opens the default database (the `Default Database` setting as
    // stored) with the recipe-database password, forcing the ".mdb" extension;
    // the caption shows the stored file name whole. Failures throw DbError and
    // leave nothing open; the start-up tells a missing file from other failures.
    void openDefault(const QString& defaultDatabase);

    // Makes the file at `path` the current database, or leaves everything as it
    // was. Opened: Done; refused (the shopping list, no recipe database, or a
    // file that cannot be opened at all): Unchanged with the refusal.
    DbResult OpenRecipeDatabase(const QString& path);

    // "&Create New Recipe Database" once the save dialog gave `chosen`: forces
    // ".mdb", refuses reserved names and the current database, asks `replace`
    // about an existing file the dialog did not ask about, creates the database
    // and opens it. A failure to create the recipe table throws
    // core::FatalError at its place label.
    DbResult createDatabase(const QString& chosen, const ReplaceQuestion& replace);

    // "&Set Default Recipe Database" once the dialog gave `chosen`: stores it,
    // unless it names no file or one that is never a recipe database (Unchanged).
    // Takes effect at the next start.
    static DbOutcome setDefaultDatabase(const QString& chosen, core::Settings& settings);

    // The target database of a copy or move for the file the dialog gave:
    // ".mdb" forced; empty (the caller stops) for no file or MyRecipes.
    static QString targetDatabase(const QString& chosen);

    void close();

private:
    void makeCurrent(Connection connection, const QString& path, QString caption);

    const core::AppState& m_app;
    std::optional<Connection> m_connection;
    QString m_path;
    QString m_caption;
    DialogMemory m_dialog;
};

// The program's own databases besides the recipe databases (pictures,
// nutrient table, conversion tables, shopping list): the file dialogs that
// choose a recipe database do not offer them.
const QStringList& notRecipeFiles();

// The program's caption with a database name in parentheses.
QString captionWith(const QString& name);

// The path with the ".mdb" extension: an extension of the file name (in any
// letter case already ".mdb" stays as it is) is replaced, a file name without
// one gets it appended. Empty stays empty.
QString forceMdbExtension(const QString& path);

// The file name after the last separator ("/" or "\").
QString fileNamePart(const QString& path);

// What a new database under a reserved name is refused with.
inline const QString kReservedNameText =
    QStringLiteral(" This name is reserved for the main Saporia database. Nothing created.");
// The same for the name of a file the program keeps in its install folder.
inline const QString kProgramFileNameText =
    QStringLiteral("This name belongs to a file the program keeps in its install folder. Nothing "
                   "created.");

// True when no new database may take this path: Recipes.mdb, the main
// database's name, in any folder; and in the install folder every file the
// program keeps there (pictures.mdb, nutrition.mdb, conversion.mdb,
// SHINGRED.MDB, MyRecipes.mdb). Names in any letter case.
bool isReservedDatabaseName(const QString& path, const QString& installFolder);
// The refusal for a reserved path: the main database's text for its name, the
// program-file text for the others.
QString reservedNameText(const QString& path);

// The layout of the handheld's `category` and `style` tables in MyRecipes:
// `item` (name, text 60) and `itemid` (item number), primary key on `item`.
TableDef lookupTableDef(const QString& name);

// Creates a handheld lookup table, then its index; a step that fails is passed
// over without a report.
void createLookupTable(Connection& connection, const QString& name);

// Fills a handheld lookup table (`category` or `style`) with the entries of a
// list file: `item` the name, `itemid` the item number as the file has it. An
// entry the table refuses is left out.
void fillLookupTable(Connection& connection, const QString& table, const QString& listFile);

// Creates a complete recipe database at `path`, replacing any file there only
// once the new one is complete: the file (with the recipe-database password
// unless it is MyRecipes.mdb), for MyRecipes.mdb when the handheld kind is not
// standalone the `category` and `style` tables filled from category.txt and
// style.txt of `listFolder` (left empty without one), then `CRecipe` in the
// layout for the path and kind. Returns a message for the user when the file
// cannot be made (missing or read-only folder, ...), nothing on success; a
// failure to create `CRecipe` throws core::FatalError at its place label. Either
// way no part-made file is left behind.
std::optional<QString> createRecipeDatabase(const QString& path, core::HandheldKind kind,
                                            const QString& recipePassword,
                                            const QString& listFolder = {});

} // namespace store
