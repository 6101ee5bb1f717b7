/*
 * Loads list files into entries in file order, leaving out lines that do not parse. Duplicate
 * names and numbers are kept.
 */
#include "core/ListFile.h"

#include "core/TextFile.h"

#include <QFile>

namespace core {

EntryList parseListText(const QString& text)
{
    QString normalized = text;
    // CR LF goes first, so that the next step does not turn one line end into two.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    EntryList entries;
    for (const QString& line : normalized.split(QLatin1Char('\n'))) {
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        if (comma < 0)
            continue;
        const QString name = line.left(comma).trimmed();
        bool ok = false;
        // "Main dish, 4" gives 4; "Main dish,4x" fails to convert and is skipped.
        const int number = line.mid(comma + 1).trimmed().toInt(&ok);
        if (name.isEmpty() || !ok)
            continue;
        entries.append({name, number});
    }
    return entries;
}

EntryList readListFile(const QString& path)
{
    QFile file(path);
    // Callers cannot tell an unreadable file from an empty one, as both give no entries.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseListText(core::decodeText(file.readAll()));
}

} // namespace core
