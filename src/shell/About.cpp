/*
 * Prepares what the About box shows and finds the program behind its system-information button.
 * Both functions only return values: aboutText() fills in the wording for the handheld kind and
 * recipe count, and findSystemInfoTool() looks up a program without starting it.
 */
#include "shell/About.h"

#include "core/ProgramVersion.h"

#include <QStandardPaths>

namespace shell {

namespace {

const QString kDescription = QStringLiteral(
    "Saporia Companion supports both the Palm range of PDAs and the Pocket PC range. Please use "
    "our Web Support form to request support on this product.");
const QString kDisclaimer = QStringLiteral(
    "This program is provided \"as is\", without warranty of any kind. Nutrition figures, "
    "scaled quantities and conversions are estimates for guidance only; check them wherever "
    "health or safety depends on them. Keep copies of your recipe databases: the authors are "
    "not liable for any loss of data or other damage arising from the use of this program.");

// System-information tools of the Linux desktops, in the order they are
// tried, with the arguments that open their overview.
struct KnownTool
{
    const char* name;
    QStringList arguments;
};

const KnownTool kKnownTools[] = {
    {"hardinfo2", {}},
    {"hardinfo", {}},
    {"kinfocenter", {}},
    {"gnome-control-center", {QStringLiteral("info-overview")}},
    {"xfce4-about", {}},
};

} // namespace

// Only Standalone gets a different title and a hidden description; all other kinds share one
// wording. The description is filled in either way, so the caller has to heed showDescription.
AboutText aboutText(core::HandheldKind kind, qint64 recipeCount)
{
    const bool standalone = kind == core::HandheldKind::Standalone;
    AboutText text;
    text.title = standalone ? QStringLiteral("Saporia for Windows v5")
                            : QStringLiteral("Saporia Zestra v5");
    text.version = QStringLiteral("Version ") + core::programVersion().text();
    text.description = kDescription;
    text.showDescription = !standalone;
    text.disclaimer = kDisclaimer;
    text.recipeCount = QStringLiteral("There are %1 recipes in the database.").arg(recipeCount);
    return text;
}

std::optional<SystemInfoTool> findSystemInfoTool(const QStringList& folders)
{
    // The order of the table decides, not the order of the folders: with both hardinfo and
    // kinfocenter installed, hardinfo is returned. Its arguments travel with the path, as each
    // tool needs its own.
    for (const KnownTool& tool : kKnownTools) {
        const QString path =
            QStandardPaths::findExecutable(QString::fromLatin1(tool.name), folders);
        if (!path.isEmpty())
            return SystemInfoTool{path, tool.arguments};
    }
    return std::nullopt;
}

} // namespace shell
