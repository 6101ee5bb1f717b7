/*
 * Holds the table of two-character unit codes and answers lookups of a code's class and name from
 * it. Both lookups go through find, which treats a single character as if it were padded with a
 * space. The drop-down list is separate: loadUnitList takes its codes from a file and does not
 * check them against the table.
 */
#include "units/UnitCode.h"

#include "core/TextFile.h"

#include <QFile>

namespace units {

namespace {

struct UnitInfo
{
    // Exactly two characters, padded with a space where needed; find reads both positions without
    // checking the length.
    const char* code;
    const char* name;
    UnitClass unitClass;
};

// Codes are compared with case, so "t " is a teaspoon and "T " a tablespoon. The blank code has to
// stay first, since knownUnitCodes hands the codes out in table order.
constexpr UnitInfo kUnits[] = {
    {"  ", "no unit", UnitClass::Wide},
    {"ts", "teaspoon", UnitClass::Wide},
    {"t ", "teaspoon", UnitClass::Wide},
    {"tb", "tablespoon", UnitClass::Wide},
    {"T ", "tablespoon", UnitClass::Wide},
    {"c ", "cup", UnitClass::Wide},
    {"lg", "large", UnitClass::Wide},
    {"md", "medium", UnitClass::Wide},
    {"sm", "small", UnitClass::Wide},
    {"ea", "each", UnitClass::Wide},
    {"x ", "piece", UnitClass::Wide},
    {"pk", "package", UnitClass::Wide},
    {"cn", "can", UnitClass::Wide},
    {"dr", "drop", UnitClass::WholeCount},
    {"pn", "pinch", UnitClass::WholeCount},
    {"ds", "dash", UnitClass::WholeCount},
    {"kg", "kilogram", UnitClass::Metric},
    {"g ", "gram", UnitClass::Metric},
    {"mg", "milligram", UnitClass::Metric},
    {"ml", "millilitre", UnitClass::Metric},
    {"cl", "centilitre", UnitClass::Metric},
    {"dl", "decilitre", UnitClass::Metric},
    {"cc", "cubic centimetre", UnitClass::Metric},
    {"l ", "litre", UnitClass::Other},
    {"oz", "ounce", UnitClass::Other},
    {"lb", "pound", UnitClass::Other},
    {"fl", "fluid ounce", UnitClass::Other},
    {"pt", "pint", UnitClass::Other},
    {"qt", "quart", UnitClass::Other},
    {"ga", "gallon", UnitClass::Other},
    {"bn", "bunch", UnitClass::Other},
    {"sl", "slice", UnitClass::Other},
    {"st", "stalk", UnitClass::Other},
};

// Finds a code; a one-character code stands for its padded form.
const UnitInfo* find(QStringView code)
{
    if (code.isEmpty() || code.size() > 2)
        return nullptr;
    const QChar second = code.size() == 2 ? code[1] : QLatin1Char(' ');
    for (const UnitInfo& unit : kUnits) {
        if (code[0] == QLatin1Char(unit.code[0]) && second == QLatin1Char(unit.code[1]))
            return &unit;
    }
    return nullptr;
}

} // namespace

UnitClass unitClass(QStringView code)
{
    // find rejects empty text, so without this test an empty unit would fall to Other and get the
    // narrow intervals.
    if (code.isEmpty() || code == u" ")
        return UnitClass::Wide;
    const UnitInfo* unit = find(code);
    return unit ? unit->unitClass : UnitClass::Other;
}

QString unitName(QStringView code)
{
    const UnitInfo* unit = find(code);
    return unit ? QString::fromLatin1(unit->name) : QString();
}

const QStringList& knownUnitCodes()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QStringList codes = [] {
        QStringList list;
        for (const UnitInfo& unit : kUnits)
            list << QString::fromLatin1(unit.code);
        return list;
    }();
    return codes;
}

QString padUnitCode(QStringView text)
{
    if (text.isEmpty())
        return QStringLiteral("  ");
    if (text.size() == 1)
        return text.toString() + QLatin1Char(' ');
    return text.toString();
}

QStringList loadUnitList(const QString& path)
{
    QStringList list{QStringLiteral("  ")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return list;
    const QString text = core::decodeText(file.readAll());
    // The lines are views into text, which must therefore outlive the loop.
    for (QStringView line : QStringView(text).split(u'\n')) {
        // The carriage return has to go before the code is cut out; otherwise the line "g" would
        // yield "g\r" instead of "g ".
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        list << padUnitCode(line.left(2));
    }
    return list;
}

} // namespace units
