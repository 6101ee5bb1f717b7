/*
 * Maps a measure word from an imported recipe to a two-character unit code, or to a multiplier for
 * a dozen. readMeasure tries the word in steps: the case-sensitive "T" and "t", then the
 * lower-case form, then that form without dots. The last two steps also try the word without a
 * plural ending, and each attempt ends in lookUp, which checks for a dozen before the table. The
 * table is the only shared data and does not change once built.
 */
#include "exchange/MeasureWords.h"

#include "units/QuantityNotation.h"

#include <QHash>
#include <initializer_list>
#include <optional>

namespace exchange {

namespace {

// Every word in lower case except the one-letter forms "T" and "t", whose case
// tells tablespoons from teaspoons. Plurals are found by removing "s" or "es".
const QHash<QString, QString>& measureTable()
{
    // Built on the first call and reused afterwards; C++ makes this initialisation happen once
    // even with several threads.
    static const QHash<QString, QString> table = [] {
        struct Entry
        {
            const char* code;
            std::initializer_list<const char*> words;
        };
        // One-letter codes carry a trailing space so that every code is two characters long. A
        // word belongs under one code only, since a later insert replaces an earlier one.
        const Entry entries[] = {
            {"bn", {"bunch", "bn"}},
            {"cn", {"can", "cn", "jar", "tin"}},
            {"cc", {"cc", "cubic centimeter", "cubic centimetre"}},
            {"cl", {"centiliter", "centilitre", "cl"}},
            {"x ", {"clove", "head", "sprig", "piece", "pc", "x", "whole"}},
            {"c ", {"cup", "c"}},
            {"ds", {"dash", "ds", "jigger", "shot"}},
            {"dl", {"deciliter", "decilitre", "dl"}},
            {"dr", {"drop", "dr"}},
            {"ea", {"each", "ea", "serving"}},
            {"pk", {"envelope", "env", "package", "pkg", "pack", "packet", "pkt", "pk"}},
            {"fl", {"fluid ounce", "fluid oz", "fl oz", "fl"}},
            {"ga", {"gallon", "gal", "ga"}},
            {"g ", {"gram", "gramme", "gr", "gm", "g"}},
            {"kg", {"kilogram", "kilogramme", "kilo", "kg"}},
            {"lg", {"large", "lge", "lrg", "lg"}},
            {"l ", {"liter", "litre", "ltr", "l"}},
            {"md", {"medium", "med", "md"}},
            {"mg", {"milligram", "milligramme", "mg"}},
            {"ml", {"milliliter", "millilitre", "ml"}},
            {"oz", {"ounce", "oz"}},
            {"pn", {"pinch", "pn"}},
            {"pt", {"pint", "pt"}},
            {"lb", {"pound", "lb"}},
            {"qt", {"quart", "qt"}},
            {"tb", {"scoop", "tablespoon", "tablespoonful", "T", "tbsp", "tbsp.", "tbs", "Tbs",
                    "tbl", "tblsp", "tb"}},
            {"sl", {"slice", "sl"}},
            {"sm", {"small", "sml", "sm"}},
            {"st", {"stalk", "stick", "st"}},
            {"ts", {"teaspoon", "teaspoonful", "ts", "tsp", "tsp.", "t"}},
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

// A dozen is no unit: the amount counts twelve times as many.
constexpr int kDozen = 12;

bool isDozen(const QString& key)
{
    return key == QLatin1String("dozen") || key == QLatin1String("doz");
}

std::optional<Measure> lookUp(const QString& key)
{
    // The key can become empty when "s" loses its plural ending or a word consists of dots alone.
    if (key.isEmpty())
        return std::nullopt;
    if (isDozen(key)) {
        // Only the count is set; the unit keeps its default, since the amount itself is
        // multiplied.
        Measure dozen;
        dozen.count = kDozen;
        return dozen;
    }
    const auto& table = measureTable();
    const auto it = table.constFind(key);
    if (it == table.constEnd())
        return std::nullopt;
    Measure found;
    found.unit = *it;
    return found;
}

// The key as it stands, then without one plural ending.
std::optional<Measure> lookUpWithPlurals(const QString& key)
{
    if (auto found = lookUp(key))
        return found;
    // "cups" is found by removing "s"; "dashes" first gives "dashe", which is unknown, and then
    // "dash", which gives "ds".
    for (const QLatin1StringView ending : {QLatin1StringView("s"), QLatin1StringView("es")}) {
        if (key.endsWith(ending)) {
            if (auto found = lookUp(key.chopped(ending.size())))
                return found;
        }
    }
    return std::nullopt;
}

} // namespace

Measure readMeasure(QStringView word)
{
    // A blank measure is not an unknown word, so it returns before known can be set to false.
    if (word.isEmpty())
        return Measure{};
    QString asWritten = word.toString();
    // "T" and "t" count by their case; every other word in lower case.
    QString withoutDots = asWritten;
    withoutDots.remove(QLatin1Char('.'));
    // This must come before the lowering, which would turn "T" into "t" and a tablespoon into a
    // teaspoon. "T." counts as "T".
    for (const QString& oneLetter : {asWritten, withoutDots}) {
        // The dereference relies on both letters being in the table; removing either entry would
        // leave an empty optional here.
        if (oneLetter == QLatin1String("T") || oneLetter == QLatin1String("t"))
            return *lookUp(oneLetter);
    }
    QString lower = units::CompressSpaces(asWritten.toLower());
    if (auto found = lookUpWithPlurals(lower))
        return *found;
    // Catches abbreviations the table lists without dots: "pkg." gives "pk" and "fl. oz." gives
    // "fl".
    lower.remove(QLatin1Char('.'));
    if (auto found = lookUpWithPlurals(units::CompressSpaces(lower.trimmed())))
        return *found;
    // The cleared flag lets a caller tell an unread word from a blank one, and so keep it with the
    // ingredient's words.
    Measure unknown;
    unknown.known = false;
    return unknown;
}

QString getmeasure(QStringView word)
{
    // The count and the known flag are dropped here, so "dozen" and an unknown word give the same
    // result; a caller that must tell them apart needs readMeasure.
    return readMeasure(word).unit;
}

} // namespace exchange
