// zestra-cli help: the general usage, one command's help, or the whole table
// as JSON for a manual page or a shell completion.

#include "cli/CommandTable.h"

#include <QJsonArray>
#include <QJsonObject>

namespace cli {
namespace {

int runHelp(const Args& args, core::Settings&)
{
    if (args.has(QStringLiteral("json"))) {
        QJsonArray table;
        for (const Command* command : commands())
            table.append(describe(*command));
        printJson(table);
        return 0;
    }
    const QString name = args.positional.value(0);
    if (name.isEmpty()) {
        out() << usageText();
        return 0;
    }
    const Command* command = findCommand(name);
    if (!command) {
        err() << "zestra-cli: unknown command " << name << "\n" << usageText();
        return 2;
    }
    out() << helpText(*command);
    return 0;
}

const Registration registered{{
    .name = QStringLiteral("help"),
    .summary = QStringLiteral("Describes the commands, or one command and its options"),
    .forms = {QStringLiteral("[COMMAND]"), QStringLiteral("--json")},
    .options = {{QStringLiteral("json"), {},
                 QStringLiteral("prints every command with its options and arguments as JSON")}},
    .positionals = {{QStringLiteral("COMMAND"), QStringLiteral("the command to describe"), {}}},
    .run = runHelp,
}};

} // namespace
} // namespace cli
