#pragma once

#include <QString>
#include <QStringView>

namespace exchange {

// What a measure word of a recipe file stands for.
struct Measure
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
Measure readMeasure(QStringView word);

// The unit code (two characters) of a measure word: "cups" gives "c ", "Tbs"
// and "T" give "tb", "t" gives "ts". An unknown word, "dozen" and the empty word
// give two spaces.
QString getmeasure(QStringView word);

} // namespace exchange
