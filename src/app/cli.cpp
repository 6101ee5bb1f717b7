// zestra-cli: the operations that need no window, over the same logic as the
// program. The commands are the table's (cli/CommandTable.h), one file each
// under cli/; this file only picks the command, reads its words and runs it.

#include "cli/CliSupport.h"
#include "cli/CommandTable.h"
#include "core/ErrorReport.h"
#include "core/Settings.h"

#include <QCoreApplication>

namespace {

// Exit code 2 stands for a call that could not be understood; run returns 1 for an error thrown
// while a command works.
int refuse(const QString& message, const QString& usage)
{
    cli::err() << message << "\n" << usage;
    return 2;
}

int run(const cli::Command& command, const QStringList& words)
{
    const cli::Parsed parsed = cli::parseCommandWords(command, words);
    if (!parsed.error.isEmpty())
        return refuse(QStringLiteral("zestra-cli ") + command.name + QStringLiteral(": ") +
                          parsed.error,
                      cli::helpText(command));
    if (parsed.helpRequested) {
        cli::out() << cli::helpText(command);
        return 0;
    }
    core::Settings settings;
    try {
        return command.run(parsed.args, settings);
    } catch (const core::NumberedError& error) {
        if (const std::optional<QString> message = core::expectedFailureMessage(error)) {
            cli::err() << *message << "\n";
            return 1;
        }
        if (const auto* fatal = dynamic_cast<const core::FatalError*>(&error)) {
            cli::err() << fatal->text().replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                       << "\n";
            return 1;
        }
        // A failure without a number is one of the program's own messages.
        if (error.number() == 0)
            cli::err() << error.description() << "\n";
        else
            cli::err() << "Error " << error.number() << ": " << error.description() << "\n";
        return 1;
    } catch (const std::exception& error) {
        cli::err() << core::describeFailure(error) << "\n";
        return 1;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // The lookup comes before the application object because the command may supply its own kind
    // of application. QCoreApplication::arguments is not usable yet, so the raw word is decoded
    // here.
    const cli::Command* command = argc > 1 ? cli::findCommand(QString::fromLocal8Bit(argv[1])) : nullptr;
    const std::unique_ptr<QCoreApplication> application =
        command && command->application ? command->application(argc, argv)
                                         : std::make_unique<QCoreApplication>(argc, argv);
    QStringList words = QCoreApplication::arguments().mid(1);
    if (words.isEmpty())
        return refuse(QStringLiteral("zestra-cli needs a command"), cli::usageText());
    const QString name = words.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        cli::out() << cli::usageText();
        return 0;
    }
    // Checked after the help words, which are not commands and would otherwise be reported as
    // unknown.
    if (!command)
        return refuse(QStringLiteral("zestra-cli: unknown command ") + name, cli::usageText());
    return run(*command, words);
}
