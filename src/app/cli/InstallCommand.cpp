// zestra-cli install: the installer step.

#include "Installer.h"
#include "cli/CommandTable.h"
#include "core/Settings.h"

#include <QFileInfo>

namespace cli {
namespace {

// Starts from the program's own defaults and lets the given options replace them one by one. Words
// that cannot be used answer 2 before app::install is called.
int runInstall(const Args& args, core::Settings& settings)
{
    // Without --data (or --nutrition-builder), from the program's own files.
    app::InstallOptions options = app::programInstallOptions();
    // Replaced only when --data is present; a plain assignment would wipe the default folder found
    // by programInstallOptions. The same holds for --nutrition-builder below.
    if (args.has(QStringLiteral("data")))
        options.dataFolder = args.option(QStringLiteral("data"));
    // Assigned without a test, unlike its neighbours, so whatever programInstallOptions put there
    // is not kept.
    options.installFolder = args.option(QStringLiteral("folder"));
    if (args.has(QStringLiteral("nutrition-builder")))
        options.nutritionBuilder = args.option(QStringLiteral("nutrition-builder"));
    // Without --pda the kind stays as programInstallOptions set it. The text must be exactly 1, 2
    // or 3, so `01` is refused before it reaches the conversion.
    if (args.has(QStringLiteral("pda"))) {
        const QString pda = args.option(QStringLiteral("pda"));
        if (pda != QLatin1String("1") && pda != QLatin1String("2") && pda != QLatin1String("3")) {
            err() << "--pda takes 1 (Palm OS), 2 (Pocket PC) or 3 (standalone)\n";
            return 2;
        }
        options.kind = core::handheldKindFromSetting(pda);
    }
    // Comes after --data has been applied, so it judges the folder that will really be used, given
    // or default. An ordinary file is refused as well.
    if (options.dataFolder.isEmpty() || !QFileInfo(options.dataFolder).isDir()) {
        err() << "install needs --data with the program's data folder (none was found beside "
                 "the program)\n";
        return 2;
    }
    // The lines are printed once install has returned, not while it works.
    for (const QString& line : app::install(options, settings))
        out() << line << "\n";
    return 0;
}

const Registration registered{{
    .name = QStringLiteral("install"),
    .summary = QStringLiteral("Creates the install folder, its databases and the settings; "
                              "never overwrites a file"),
    .forms = {QStringLiteral("[--data DIR] [--folder PATH] [--pda 1|2|3] "
                             "[--nutrition-builder PROGRAM]")},
    .options = {{QStringLiteral("data"), QStringLiteral("DIR"),
                 QStringLiteral("the data folder to copy from (default: the program's own)")},
                {QStringLiteral("folder"), QStringLiteral("PATH"),
                 QStringLiteral("the install folder (default: the per-user data folder)")},
                {QStringLiteral("pda"), QStringLiteral("1|2|3"),
                 QStringLiteral("the handheld: 1 Palm OS, 2 Pocket PC, 3 standalone")},
                {QStringLiteral("nutrition-builder"), QStringLiteral("PROGRAM"),
                 QStringLiteral("the program that builds nutrition.mdb (default: kalorix-builddb "
                                "beside zestra-cli)")}},
    .run = runInstall,
}};

} // namespace
} // namespace cli
