#pragma once

#include "core/HandheldKind.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace core {
class Settings;
}

namespace classify {
class ClassificationLists;
}

namespace app {

struct InstallOptions
{
    QString dataFolder;    // the project's data/ folder
    QString installFolder; // empty: the per-user default
    std::optional<core::HandheldKind> kind; // empty: keep the setting, standalone when unset
    QString nutritionBuilder; // program that builds nutrition.mdb; empty: skip
    // Where the handheld components and conduit programs were built (adofiltr.so,
    // userdata.so, instaide.so, condreg, remcond); empty: none are copied.
    QString programFolder;
};

// The installer's job: creates the install folder, copies the data files that
// are not there yet, creates the sample and empty databases that are missing and
// writes the Install and PDA settings. It never overwrites a user's files.
// Returns the lines of what it did.
QStringList install(const InstallOptions& options, core::Settings& settings);

// Installing from the program's own files: its data folder, its components
// and conduit programs, and the nutrient database's builder, where they are
// found (installed, else in the build tree).
InstallOptions programInstallOptions();

// The per-user default install folder.
QString defaultInstallFolder();

// Fills a recipe database with the sample recipes of `samplesJson`, each saved
// as the new-recipe form saves a typed recipe; category and style names are
// looked up in `lists`.
int addSampleRecipes(const QString& databasePath, const QString& recipePassword,
                     const QString& samplesJson, const classify::ClassificationLists& lists);

} // namespace app
