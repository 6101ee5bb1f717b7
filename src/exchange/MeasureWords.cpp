#include "exchange/MeasureWords.h"

#include <QHash>
#include <initializer_list>
#include <optional>

namespace exchange {

namespace {

const QString kNoUnit = QStringLiteral("  ");

// Every word in lower case except the one-letter forms "T" and "t", whose case
// tells tablespoons from teaspoons.
const QHash<QString, QString>& measureTable()
{
    static const QHash<QString, QString> table = [] {
        struct Entry
        {
            const char* code;
            std::initializer_list<const char*> words;
        };
        const Entry entries[] = {
            {"bn", {"bunch", "bn"}},
            {"cn", {"can", "cn", "jar"}},
            {"cl", {"centiliter", "centilitre", "cl"}},
            {"x ", {"clove", "head", "sprig", "piece", "x", "whole"}},
            {"c ", {"cup", "c"}},
            {"ds", {"dash", "ds", "jigger", "shot"}},
            {"dl", {"deciliter", "decilitre", "dl"}},
            {"  ", {"dozen"}},
            {"dr", {"drop", "dr"}},
            {"ea", {"each", "ea", "serving"}},
            {"pk", {"envelope", "package", "packet", "pk"}},
            {"fl", {"fluid ounce", "fl"}},
            {"ga", {"gallon", "ga"}},
            {"g ", {"gram", "g"}},
            {"kg", {"kilogram", "kg"}},
            {"lg", {"large", "lg"}},
            {"l ", {"liter", "litre", "l"}},
            {"md", {"medium", "md"}},
            {"mg", {"milligram", "mg"}},
            {"ml", {"milliliter", "millilitre", "ml"}},
            {"oz", {"ounce", "oz"}},
            {"pn", {"pinch", "pn"}},
            {"pt", {"pint", "pt"}},
            {"lb", {"pound", "lb"}},
            {"qt", {"quart", "qt"}},
            {"tb", {"scoop", "tablespoon", "T", "tbsp", "tbsp.", "tbs", "Tbs", "tb"}},
            {"sl", {"slice", "sl"}},
            {"sm", {"small", "sm"}},
            {"st", {"stalk", "stick", "st"}},
            {"ts", {"teaspoon", "ts", "tsp", "tsp.", "t"}},
        };
        QHash<QString, QString> result;
        for (const Entry& entry : entries) {
            for (const char* word : entry.words)
                result.insert(QString::fromLatin1(word), QString::fromLatin1(entry.code));
        }
        return result;
    }();
    return table;
}

std::optional<QString> lookUp(const QString& key)
{
    const auto& table = measureTable();
    const auto it = table.constFind(key);
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace

QString getmeasure(QStringView word)
{
    if (word.isEmpty())
        return kNoUnit;
    const QString asWritten = word.toString();
    // "T" and "t" count by their case; every other word in lower case.
    if (asWritten == QLatin1String("T") || asWritten == QLatin1String("t"))
        return *lookUp(asWritten);
    QString lower = asWritten.toLower();
    if (const auto code = lookUp(lower))
        return *code;
    if (lower.endsWith(QLatin1Char('s'))) {
        lower.chop(1);
        if (const auto code = lookUp(lower))
            return *code;
    }
    return kNoUnit;
}

} // namespace exchange
