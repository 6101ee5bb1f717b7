#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace units {

// What a measure word of a recipe file stands for.
struct MeasureWord
{
    QString unit = QStringLiteral("  "); // unit code, two spaces for none
    int count = 1;                       // "dozen": one of the amount counts twelve
    // False for a word the table does not know: it means nothing as a unit, so
    // it stays with the ingredient words rather than vanish.
    bool known = true;
};

// Looks a measure word up: as it stands (letter case counts only for "T" and
// "t", tablespoon and teaspoon), then in lower case with runs of spaces as one,
// then without its dots ("cups.", "fl. oz."), then without one plural "s" or
// "es" ("cups", "dashes"). Common spellings of the units are known besides the
// unit codes themselves ("Tbls", "pkg", "med", "cc"). The empty word is known
// and has no unit.
MeasureWord readMeasure(QStringView word);

// The unit code (two characters) of a measure word: "cups" gives "c ", "Tbs"
// and "T" give "tb", "t" gives "ts". An unknown word, "dozen" and the empty word
// give two spaces.
QString getmeasure(QStringView word);

// What a unit typed into an ingredient grid's unit cell stands for. Up to two
// characters are a unit code and stay as typed; a longer entry is read as a
// measure word, as smart paste reads one ("clove" gives "x ", "cups" "c ",
// "pinch" "pn"). Nothing for a word that names no unit: it is never cut to two
// characters, which would make it another unit ("clove" is not "cl").
std::optional<QString> typedUnitCode(const QString& typed);

// The message refusing a typed unit word, naming the unit codes.
QString unknownUnitMessage(const QString& typed);

} // namespace units
