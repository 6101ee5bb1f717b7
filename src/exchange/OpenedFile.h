#pragma once

#include <QString>

namespace exchange {

// What a file the user opens with the program (a command-line argument, a
// double-click in the file manager, a drop on the main window) is to it.
enum class OpenedFileKind
{
    MealMaster,     // imported
    MasterCook,     // imported
    RecipeDatabase, // opened as the current database
    WebPage,        // a saved page whose recipe is imported
    Unknown,
};

// A saved page by its extension (.html/.htm); anything else by its first bytes
// (the SQLite header, the Meal-Master and MasterCook headers), else by its
// extension (.mmf/.mm, .mxp, .mdb).
// A file that cannot be read is Unknown.
OpenedFileKind openedFileKind(const QString& path);

} // namespace exchange
