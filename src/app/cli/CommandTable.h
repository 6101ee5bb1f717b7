#pragma once

#include "cli/CliSupport.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCoreApplication;
class QJsonObject;

namespace core {
class Settings;
}

// The table of zestra-cli's commands. The general usage text, each command's
// help, the reading of its words and `help --json` (for a manual page or a
// shell completion) all come from it.
//
// Adding a command: write src/app/cli/<Name>Command.cpp that ends with
//
//     const cli::Registration registered{{
//         .name = QStringLiteral("tables"),
//         .summary = QStringLiteral("Lists the tables of a database"),
//         .forms = {QStringLiteral("[--db PATH] [--json]")},
//         .options = {cli::dbOption(), cli::jsonOption()},
//         .run = runTables,
//     }};
//
// and add the file to zestra-cli's sources in src/app/CMakeLists.txt (the
// executable's own sources: a registration inside a static library may be
// dropped by the linker). Nothing else lists the commands. A command with
// sub-commands (`import web`) declares the sub-command as its first positional
// argument with its `choices`.
namespace cli {

// One option: `--name`, or `--name VALUE` when it has a value name.
struct Option
{
    QString name;
    QString valueName; // empty: a switch that takes no value
    QString help;
};

// One positional argument, as the help describes it.
struct Positional
{
    QString name; // as the forms spell it: ID, FILE, KIND
    QString help;
    QStringList choices = {}; // the fixed words it takes (sub-commands), if any
};

using CommandRun = std::function<int(const Args& args, core::Settings& settings)>;
using ApplicationFactory = std::function<std::unique_ptr<QCoreApplication>(int& argc, char** argv)>;

struct Command
{
    QString name;
    QString summary;   // one line, for the general usage and the help
    QStringList forms; // the ways to call it, each after the name
    std::vector<Option> options = {};
    std::vector<Positional> positionals = {};
    CommandRun run;
    // The application object the command needs; empty: a QCoreApplication.
    ApplicationFactory application = {};
};

// Enters a command into the table when the program starts.
class Registration
{
public:
    explicit Registration(Command command);
};

// Every registered command, ordered by name.
std::vector<const Command*> commands();
const Command* findCommand(const QString& name);

// The options several commands share.
Option dbOption();
Option jsonOption();
Option progressOption(); // --progress: see ProgressLines (CliSupport.h)

// The general usage: every command's forms, and where the details are.
QString usageText();
// One command's usage, summary, arguments and options.
QString helpText(const Command& command);
// One command as `help --json` describes it.
QJsonObject describe(const Command& command);

// A command's words read against its declared options.
struct Parsed
{
    Args args;
    bool helpRequested = false;
    QString error; // not empty: the words were refused
};
Parsed parseCommandWords(const Command& command, const QStringList& words);

} // namespace cli
