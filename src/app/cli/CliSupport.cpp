#include "cli/CliSupport.h"

namespace cli {

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

Args parseArgs(const QStringList& words, const QStringList& flags)
{
    Args args;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& w = words[i];
        if (w.startsWith(QLatin1String("--"))) {
            const QString name = w.mid(2);
            if (flags.contains(name) || i + 1 >= words.size())
                args.options[name] = QString();
            else
                args.options[name] = words[++i];
        } else {
            args.positional << w;
        }
    }
    return args;
}

} // namespace cli
