#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace units {

// How the quantity notation shows a quantity of a unit: wide fraction intervals,
// whole numbers only, decimals in metric mode, or the narrow intervals.
enum class UnitClass
{
    Wide,
    WholeCount,
    Metric,
    Other
};

// The class of a unit code (a one-letter code may come without its padding
// space). The empty text, one space and two spaces are the
// "no unit" code; a code the table does not know is Other.
UnitClass unitClass(QStringView code);

// The unit a known code names ("cup" for "c "); empty for an unknown code.
QString unitName(QStringView code);

// Every unit code the program understands, "  " (no unit) first.
const QStringList& knownUnitCodes();

// A unit cell's text as a two-character code: empty becomes two spaces, one
// character gets a trailing space. Longer text is returned as it is.
QString padUnitCode(QStringView text);

// The unit drop-down list: two spaces, then the first two characters of each
// non-blank line of units.txt (Windows-1252 or UTF-8, CR LF or LF). A missing or
// unreadable file gives the blank entry alone.
QStringList loadUnitList(const QString& path);

} // namespace units
