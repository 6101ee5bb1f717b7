// zestra-cli read web: what the recipe of a web page reads as, before anything
// is saved.

#include "cli/CommandTable.h"
#include "cli/WebCommands.h"

namespace cli {
namespace {

// Reads recipes from web addresses or saved pages and prints the result, with no database opened
// here. The loaded state supplies the notation and the lists for the reading.
int runRead(const Args& args, core::Settings& settings)
{
    // The kind is matched in any letter case, so "WEB" works too; no words at all gives an empty
    // string and the usage message.
    if (args.positional.value(0).toLower() != QLatin1String("web")) {
        err() << "read needs web and addresses or saved pages\n";
        return 2;
    }
    const auto state = loadState(settings);
    // mid(1) drops the kind word, leaving the addresses and files. The exit status is that of the
    // reading itself.
    return app::runReadWeb(args.positional.mid(1), args.has(QStringLiteral("json")),
                           units::NotationSettings::from(state->app), state->lists, {out(), err()});
}

const Registration registered{{
    .name = QStringLiteral("read"),
    .summary = QStringLiteral("Prints what the recipe of a web page reads as, saving nothing"),
    .forms = {QStringLiteral("web (URL | FILE.html)... [--json]")},
    .options = {jsonOption()},
    .positionals = {{QStringLiteral("KIND"), QStringLiteral("web"), {QStringLiteral("web")}},
                    {QStringLiteral("URL"), QStringLiteral("addresses or saved pages"), {}}},
    .run = runRead,
}};

} // namespace
} // namespace cli
