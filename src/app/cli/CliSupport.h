#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <map>

// What every zestra-cli command shares: the output streams and the reading of
// its words.
namespace cli {

QTextStream& out();
QTextStream& err();

// Command-line words after the subcommand: options (--name [value]) and positionals.
struct Args
{
    QStringList positional;
    std::map<QString, QString> options;

    bool has(const QString& name) const { return options.count(name) > 0; }
    QString option(const QString& name, const QString& fallback = {}) const
    {
        const auto found = options.find(name);
        return found == options.end() ? fallback : found->second;
    }
};

// Reads the words; the names in `flags` take no value.
Args parseArgs(const QStringList& words, const QStringList& flags);

} // namespace cli
