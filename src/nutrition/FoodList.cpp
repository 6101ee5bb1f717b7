/*
 * Parses the food list in one pass, from the whole file held in memory to entries in file order.
 * Two things carry over from line to line: the food numbers already seen and whether the
 * keep-order line has passed. The first line that breaks a rule throws, so a caller gets the
 * complete list or none of it.
 */
#include "nutrition/FoodList.h"

#include "nutrition/NutrientDatabaseBuilder.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <stdexcept>

namespace nutrition {

std::vector<FoodListEntry> readFoodList(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Cannot read '%1': %2").arg(path, file.errorString()).toStdString());
    const QString content = QStringDecoder(QStringConverter::Utf8).decode(file.readAll());
    const QString name = QStringLiteral("food list");

    std::vector<FoodListEntry> entries;
    QSet<int> seen;
    int lineNo = 0;
    bool keepOrder = false;
    for (QStringView rawLine : QStringView(content).split(QLatin1Char('\n'))) {
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++lineNo;
        // Trimming also removes the CR of a CR LF line end.
        const QString line = rawLine.trimmed().toString();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Must be tested before the split, since the line has no "|" and would be refused. It
        // holds to the end of the file; nothing switches it off.
        if (line == QLatin1String("[keep order]")) {
            keepOrder = true;
            continue;
        }
        const QStringList fields = line.split(QLatin1Char('|'));
        // The measures field may be left out with its bar, but a description can't contain "|".
        if (fields.size() < 2 || fields.size() > 3)
            throw AbbrevFormatError(lineNo, QStringLiteral("expected NDB_No | description | measures"),
                                    name);
        FoodListEntry entry;
        entry.line = lineNo;
        entry.keepsPlace = keepOrder;
        bool ok = false;
        // Leading zeros are dropped: "01001" and "1001" are the same food to the duplicate check.
        entry.ndbNo = fields[0].trimmed().toInt(&ok);
        if (!ok || entry.ndbNo <= 0)
            throw AbbrevFormatError(lineNo, QStringLiteral("NDB_No is not a whole number"), name);
        if (seen.contains(entry.ndbNo))
            throw AbbrevFormatError(lineNo, QStringLiteral("food %1 is listed twice").arg(entry.ndbNo),
                                    name);
        seen.insert(entry.ndbNo);
        entry.shrtDesc = fields[1].trimmed();
        // Measured after trimming: 60 characters pass, 61 are refused, and an empty description is
        // accepted.
        if (entry.shrtDesc.size() > kShortDescriptionLength)
            throw AbbrevFormatError(
                lineNo,
                QStringLiteral("description longer than %1 characters").arg(kShortDescriptionLength),
                name);
        if (fields.size() == 3) {
            // A closing ";" is harmless because empty parts are skipped, but a part of blanks
            // between two ";" is refused as not key=value.
            for (const QString& item : fields[2].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                // Splits at the first "=", so a value may contain another one.
                const qsizetype eq = item.indexOf(QLatin1Char('='));
                const QString key = item.left(eq).trimmed();
                const QString value = eq < 0 ? QString() : item.mid(eq + 1).trimmed();
                if (eq < 0 || value.isEmpty())
                    throw AbbrevFormatError(lineNo, QStringLiteral("'%1' is not key=value").arg(item.trimmed()),
                                            name);
                // Keys are case-sensitive, and a key given twice keeps its last value.
                if (key == QLatin1String("volume"))
                    entry.measures.volume = value;
                else if (key == QLatin1String("count"))
                    entry.measures.count = value;
                else
                    throw AbbrevFormatError(lineNo, QStringLiteral("unknown measure '%1'").arg(key), name);
            }
        }
        entries.push_back(entry);
    }
    return entries;
}

} // namespace nutrition
