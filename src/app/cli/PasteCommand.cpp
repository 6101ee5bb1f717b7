// zestra-cli paste: pasted text read into ingredient rows as smart paste
// reads it.

#include "cli/CommandTable.h"
#include "exchange/SmartPaste.h"

namespace cli {
namespace {

int runPaste(const Args&, core::Settings& settings)
{
    const auto state = loadState(settings);
    const QString text = QString::fromUtf8(readStandardInput());
    printJson(exchange::rowsToJson(
        exchange::pasteIngredients(text, units::NotationSettings::from(state->app))));
    return 0;
}

const Registration registered{{
    .name = QStringLiteral("paste"),
    .summary = QStringLiteral("Reads the text on standard input into ingredient rows; prints "
                              "them as JSON"),
    .forms = {QStringLiteral("(text on standard input)")},
    .run = runPaste,
}};

} // namespace
} // namespace cli
