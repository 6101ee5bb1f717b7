/*
 * Reads a list file by decoding its bytes and splitting the text into name and number entries.
 * Malformed lines are dropped one by one, so the rest of the file still loads.
 */
#include "classify/ListFile.h"

#include <QFile>
#include <QStringDecoder>

namespace classify {

QString decodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // Bytes such as a lone 0xE9 are invalid UTF-8 and send the whole text to Windows-1252, where
    // that byte is é. Latin-1 remains for a Qt build without that codec.
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1252("windows-1252");
    if (cp1252.isValid())
        return cp1252.decode(bytes);
    return QString::fromLatin1(bytes);
}

EntryList parseListText(const QString& text)
{
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    EntryList entries;
    for (const QString& line : normalized.split(QLatin1Char('\n'))) {
        // The first comma divides the line: "Soup,cold,12" leaves "cold,12" as the number and is
        // skipped.
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        if (comma < 0)
            continue;
        const QString name = line.left(comma).trimmed();
        bool ok = false;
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
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseListText(decodeText(file.readAll()));
}

} // namespace classify
