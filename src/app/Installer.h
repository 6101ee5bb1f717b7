#pragma once

#include "core/HandheldKind.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace core {
class Settings;
}

namespace app {

struct InstallOptions
{
    QString dataFolder;    // the project's data/ folder
    QString installFolder; // empty: the per-user default
    std::optional<core::HandheldKind> kind; // empty: keep the setting, standalone when unset
    QString nutritionBuilder; // program that builds nutrition.mdb; empty: skip
};

// The installer's job: creates the install folder, copies the data files that
// are not there yet, creates the sample and empty databases that are missing and
// writes the Install and PDA settings. It never overwrites a user's files.
// Returns the lines of what it did.
QStringList install(const InstallOptions& options, core::Settings& settings);

// The per-user default install folder.
QString defaultInstallFolder();

// Fills a recipe database with the sample recipes of `samplesJson`; category and
// style names become codes through `code(name, kind)` (kind 0 category, 1 style).
int addSampleRecipes(const QString& databasePath, const QString& recipePassword,
                     const QString& samplesJson,
                     const std::function<QString(const QString&, int)>& code);

} // namespace app
