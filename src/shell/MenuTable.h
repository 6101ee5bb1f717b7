#pragma once

#include "core/HandheldKind.h"

#include <QString>

#include <vector>

namespace shell {

// One entry of the main window's menus: a command, a separator (caption "-")
// or a sub-menu (with children). `shortcut` is a key sequence in text form
// ("Ctrl+N"), empty for none.
struct MenuItem
{
    QString name;
    QString caption;
    std::vector<MenuItem> children;
    QString shortcut;

    bool isSeparator() const { return caption == QLatin1String("-"); }
    bool isSubMenu() const { return !children.empty(); }
};

// The menus of the main window in menu-bar order, each a MenuItem with children.
const std::vector<MenuItem>& mainMenus();

// The listing grid's pop-up menu `mnupopup`, in its order.
const std::vector<MenuItem>& gridMenu();

// The command entry of that name in the menu bar or the pop-up menu; nullptr
// when there is none (a menu, a separator or a misspelt name).
const MenuItem* findCommand(const QString& name);

// Whether this version of the program carries out the entry's command itself.
// The other commands stay disabled until the part of the program that does them
// connects them (the recipe forms, printing and mailing), so that no entry
// pretends to work.
bool menuEntryWorks(const QString& name);
// The entries that work, by name.
const std::vector<QString>& workingEntries();

// Whether an entry (a menu, a command or a named separator) is shown for a
// handheld kind; entries the table does not name are always shown.
bool menuEntryVisible(const QString& name, core::HandheldKind kind);

} // namespace shell
