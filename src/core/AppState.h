#pragma once

#include "core/HandheldKind.h"
#include "core/Settings.h"

#include <QChar>
#include <QString>
#include <QStringList>

namespace core {

class Settings;

// Display settings loaded when the main window loads and replaced by the Options
// dialog's Apply.
struct DisplaySettings
{
    int units = 1;    // 1 US, 2 metric
    int servings = 0; // 0 as per recipe, n > 0 every recipe shows n servings
    int nutriTrace = 0;
    int htmlMail = 1;
    int ingredCap = 1;

    bool metric() const { return units == 2; }
};

// Program state held for the whole run, read by every subsystem.
struct AppState
{
    QString installFolder;
    HandheldKind handheldKind = HandheldKind::PocketPC;
    QChar decimalSeparator = QLatin1Char('.');
    int pcNumber = 0;
    DisplaySettings display;
    bool picturesAvailable = false;
    QString recipePassword = builtInDefault(keys::RecipePassword); // the RecipePassword setting
    // The unit drop-down of the ingredient grids: the blank entry, then the
    // entries of units.txt, read once at start-up.
    QStringList unitList{QStringLiteral("  ")};

    QString installPath(const QString& name) const;
};

DisplaySettings loadDisplaySettings(const Settings& settings);

// The state the program starts with, read from the settings: the install
// folder, handheld kind, PC number, recipe password and display settings, with
// the locale's decimal separator. Nothing about pictures is known yet.
AppState loadAppState(const Settings& settings);

// The second character of the locale's text for one tenth.
QChar localeDecimalSeparator();

} // namespace core
