#pragma once

#include "core/HandheldKind.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace shell {

// The texts of the About box for a handheld kind and a recipe count.
struct AboutText
{
    QString title;         // "Saporia Zestra v5", "Saporia for Windows v5" when standalone
    QString version;       // "Version 5.1.178"
    QString description;   // hidden when standalone
    bool showDescription = true;
    QString disclaimer;
    QString recipeCount;   // "There are N recipes in the database."
};

AboutText aboutText(core::HandheldKind kind, qint64 recipeCount);

// The message when no system-information tool can be started.
inline const QString kNoSystemInfo = QStringLiteral("System Information Is Unavailable At This Time");

// A desktop system-information tool and the arguments that open it.
struct SystemInfoTool
{
    QString program; // full path
    QStringList arguments;
};

// The first known system-information tool that is installed, looked for in
// `folders` (empty: the folders of PATH); nothing when none is.
std::optional<SystemInfoTool> findSystemInfoTool(const QStringList& folders = {});

} // namespace shell
