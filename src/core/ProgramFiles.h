#pragma once

#include <QString>

namespace core {

// Where the program's own files are: the installed prefix's folders, found
// beside the running program (bin/ -> share/saporia-zestra, and the private
// library folder), else the build tree's. Each is empty when nothing is found.
// None of them is the per-user install folder, which the installer step fills
// from these.

// The data files the installer step copies (category.txt, units.txt, the
// samples, the help page, ...).
QString programDataFolder();

// The components and conduit programs the installer step copies into the
// install folder (adofiltr.so, userdata.so, instaide.so, condreg, remcond).
QString programComponentsFolder();

// The builder of nutrition.mdb (kalorix-builddb).
QString nutritionBuilderProgram();

// The user's manual: the program's own copy, else the install folder's.
QString manualFile(const QString& installFolder);

} // namespace core
