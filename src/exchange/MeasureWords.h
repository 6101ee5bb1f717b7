#pragma once

#include <QString>
#include <QStringView>

namespace exchange {

// The unit code (two characters) of a measure word as recipe files and pasted
// text write it: "cups" gives "c ", "Tbs" and "T" give "tb", "t" gives "ts".
// The word is looked up as it stands (letter case counts only for "T" and "t"),
// then in lower case without one trailing "s". An unknown word, and the empty
// word, give two spaces.
QString getmeasure(QStringView word);

} // namespace exchange
