/*
 * Keeps the table of commands and derives from it the usage and help texts, a JSON description and
 * the reading of a command's words. Command files add their entries through static Registration
 * objects before main runs; after that the table stays as it is, which the pointers handed out
 * rely on. main looks the command up by name, then run() has its words parsed and passes the
 * result to the command's own function. One list of options serves both parser and help, so the
 * two agree.
 */
#include "cli/CommandTable.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace cli {

namespace {

// Filled while the program starts, before main runs; a function's static so
// that it exists before the first registration whatever the files' order.
std::vector<Command>& table()
{
    static std::vector<Command> registered;
    return registered;
}

// Built during static initialization, possibly after registrations in other files have run.
// Whatever a registration calls, such as dbOption(), must therefore not use it.
const QString kProgram = QStringLiteral("zestra-cli");

// An empty valueName marks a flag: "--json" stands alone, while "--db PATH" names its value.
QString optionText(const Option& option)
{
    return QStringLiteral("--") + option.name +
           (option.valueName.isEmpty() ? QString() : QLatin1Char(' ') + option.valueName);
}

// Two columns: the names padded to one width, then the help.
void appendColumns(QString& text, const QList<std::pair<QString, QString>>& rows)
{
    // For the names "--db PATH", "--json" and "-h, --help" the width is 10, so with the indent of
    // 2 and the gap of 2 every help text starts after 14 characters.
    qsizetype width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    for (const auto& row : rows)
        text += QStringLiteral("  ") + row.first.leftJustified(width + 2) + row.second + '\n';
}

} // namespace

Registration::Registration(Command command)
{
    table().push_back(std::move(command));
}

// Sorted by name because the order of registration across files is not fixed. The pointers lead
// into the table's vector, and a later registration could move its elements and leave them
// dangling.
std::vector<const Command*> commands()
{
    std::vector<const Command*> sorted;
    for (const Command& command : table())
        sorted.push_back(&command);
    std::sort(sorted.begin(), sorted.end(),
              [](const Command* a, const Command* b) { return a->name < b->name; });
    return sorted;
}

// The match is exact, including case. The result points into the table, so the caller does not own
// it.
const Command* findCommand(const QString& name)
{
    for (const Command& command : table()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

Option dbOption()
{
    return {QStringLiteral("db"), QStringLiteral("PATH"),
            QStringLiteral("the recipe database (default: the Default Database setting)")};
}

Option jsonOption()
{
    return {QStringLiteral("json"), {}, QStringLiteral("prints JSON")};
}

Option progressOption()
{
    return {QStringLiteral("progress"), {},
            QStringLiteral("prints how far the work has got, a line N/M per step, on the error "
                           "stream")};
}

QString usageText()
{
    QString text = QStringLiteral("usage: zestra-cli COMMAND [options]\n");
    for (const Command* command : commands()) {
        // A command prints one line per form: an empty form shows the bare name, and a command
        // without forms does not appear at all.
        for (const QString& form : command->forms)
            text += QStringLiteral("  ") + command->name +
                    (form.isEmpty() ? QString() : QLatin1Char(' ') + form) + '\n';
    }
    text += QStringLiteral("zestra-cli help COMMAND (or zestra-cli COMMAND --help) describes a "
                           "command and its options.\n");
    return text;
}

QString helpText(const Command& command)
{
    QString text;
    // The seven spaces are as wide as "usage: ", which lines up further forms under the first.
    for (qsizetype i = 0; i < command.forms.size(); ++i)
        text += (i == 0 ? QStringLiteral("usage: ") : QStringLiteral("       ")) + kProgram +
                QLatin1Char(' ') + command.name +
                (command.forms[i].isEmpty() ? QString() : QLatin1Char(' ') + command.forms[i]) +
                '\n';
    text += '\n' + command.summary + '\n';
    if (!command.positionals.empty()) {
        text += QStringLiteral("\nArguments:\n");
        QList<std::pair<QString, QString>> rows;
        for (const Positional& positional : command.positionals)
            rows.append({positional.name, positional.help});
        appendColumns(text, rows);
    }
    text += QStringLiteral("\nOptions:\n");
    QList<std::pair<QString, QString>> rows;
    for (const Option& option : command.options)
        rows.append({optionText(option), option.help});
    // Added by hand because parseCommandWords declares help itself and it is not among the
    // command's options; the Options section is thus never empty.
    rows.append({QStringLiteral("-h, --help"), QStringLiteral("shows this help")});
    appendColumns(text, rows);
    return text;
}

QJsonObject describe(const Command& command)
{
    QJsonArray options;
    for (const Option& option : command.options)
        options.append(QJsonObject{{QStringLiteral("name"), option.name},
                                   {QStringLiteral("value"), option.valueName},
                                   {QStringLiteral("help"), option.help}});
    QJsonArray positionals;
    for (const Positional& positional : command.positionals)
        positionals.append(
            QJsonObject{{QStringLiteral("name"), positional.name},
                        {QStringLiteral("help"), positional.help},
                        {QStringLiteral("choices"), QJsonArray::fromStringList(positional.choices)}});
    return QJsonObject{{QStringLiteral("name"), command.name},
                       {QStringLiteral("summary"), command.summary},
                       {QStringLiteral("forms"), QJsonArray::fromStringList(command.forms)},
                       {QStringLiteral("options"), options},
                       {QStringLiteral("arguments"), positionals}};
}

// Gives either an error or the words sorted into options and positionals. The number of
// positionals and their choices are not checked here.
Parsed parseCommandWords(const Command& command, const QStringList& words)
{
    QCommandLineParser parser;
    // Only the long forms are declared; "-5" is not read as five short options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOption(help);
    for (const Option& option : command.options)
        parser.addOption(QCommandLineOption(option.name, option.help, option.valueName));

    Parsed parsed;
    // The parser skips the first entry as the program's name, so one is put in front of the words.
    // parse() only reports a failure, where process() would print and end the program itself.
    if (!parser.parse(QStringList{kProgram + QLatin1Char(' ') + command.name} + words)) {
        parsed.error = parser.errorText();
        // Returns with helpRequested still false, so an unknown option beside --help gives the
        // error and not the plain help.
        return parsed;
    }
    parsed.helpRequested = parser.isSet(help);
    parsed.args.positional = parser.positionalArguments();
    for (const Option& option : command.options) {
        // Only options that were given get an entry, since Args::has() tests for the key; a flag
        // is stored with an empty value. When an option is repeated the last value counts: "--db a
        // --db b" gives b.
        if (parser.isSet(option.name))
            parsed.args.options[option.name] =
                option.valueName.isEmpty() ? QString() : parser.value(option.name);
    }
    return parsed;
}

} // namespace cli
