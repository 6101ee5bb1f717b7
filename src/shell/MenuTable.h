#pragma once

#include "core/HandheldKind.h"

#include <QString>

#include <vector>

namespace shell {

// One entry of the main window's menu bar: a command, a separator (caption "-")
// or a sub-menu (with children).
struct MenuItem
{
    QString name;
    QString caption;
    std::vector<MenuItem> children;

    bool isSeparator() const { return caption == QLatin1String("-"); }
    bool isSubMenu() const { return !children.empty(); }
};

// The menus of the main window in menu-bar order, each a MenuItem with children.
const std::vector<MenuItem>& mainMenus();

// Whether an entry (a menu, a command or a named separator) is shown for a
// handheld kind; entries the table does not name are always shown.
bool menuEntryVisible(const QString& name, core::HandheldKind kind);

} // namespace shell
