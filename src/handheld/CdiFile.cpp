#include "handheld/CdiFile.h"

#include "core/SaveFile.h"
#include "core/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringEncoder>

namespace handheld {

QByteArray cdiBytes(const QList<CdiField>& fields, int recordCount, const QList<CdiRecord>& records)
{
    QStringList lines = {
        QStringLiteral("#CDBID: CASL"),
        QStringLiteral("#MAJREV: 2"),
        QStringLiteral("#MINREV: 0"),
        QStringLiteral("#FLDCNT: %1").arg(fields.size()),
        QStringLiteral("#RECCNT: %1").arg(recordCount),
        QStringLiteral("#SYNCMODE: NO_SYNC"),
    };
    for (qsizetype i = 0; i < fields.size(); ++i)
        lines << QStringLiteral("#FLDNUM:%1 TYPE:%2 SIZE:0")
                     .arg(i + 1)
                     .arg(fields[i].type == CdiField::Text ? QLatin1Char('S') : QLatin1Char('N'));
    for (const CdiRecord& record : records) {
        QStringList values;
        for (qsizetype i = 0; i < record.size(); ++i) {
            // A value past the last declared field counts as text, so it is quoted and not
            // dropped.
            const bool text = i >= fields.size() || fields[i].type == CdiField::Text;
            values << (text ? QLatin1Char('"') + record[i] + QLatin1Char('"') : record[i]);
        }
        lines << QStringLiteral("0x00000000,0x0000,") + values.join(QLatin1Char(','));
    }
    QStringEncoder encoder("windows-1252");
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    // Latin-1 stands in when Qt offers no windows-1252 codec.
    return encoder.isValid() ? QByteArray(encoder.encode(text)) : text.toLatin1();
}

bool writeCdiFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return core::commitSaveFile(file);
}

QList<CdiRecord> listFileRecords(const QString& listFile)
{
    QFile file(listFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = core::decodeText(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QList<CdiRecord> records;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Only the first comma splits: "Soup,3,x" gives "Soup" and "3,x".
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        if (comma >= 0)
            records.append({line.left(comma), line.mid(comma + 1)});
    }
    return records;
}

} // namespace handheld
