#pragma once

#include "core/AppState.h"

#include <QChar>
#include <QString>
#include <QStringView>
#include <optional>

namespace units {

// What the notation depends on: the locale's decimal separator (taken once at
// start-up) and two display settings.
struct NotationSettings
{
    QChar decimalSeparator = QLatin1Char('.');
    bool metric = false;   // the Units setting is 2
    bool ingredCap = true; // the IngredCap setting is exactly 1

    static NotationSettings from(const core::AppState& state);
};

// The text a quantity cell holds when it could not be read.
inline const QString kErrorCell = QStringLiteral("Err");

// A typed fraction ("1 1/2", "2/3") as a decimal text with two decimals
// ("1.50"); a text without "/" comes back trimmed; "Err" for a fraction that
// cannot be read. Only the digits next to the first "/" count, so 11/2 reads as a
// half and 1/16 as one.
QString checkfraction(const QString& text, QChar separator);

// A trailing fraction glyph as the separator and the fraction's digits
// ("1½" gives "1.50", "⅓" gives ".333"); any other text unchanged.
QString FractionToDecimal(const QString& text, QChar separator);

// A number in the quantity notation for a unit: whole numbers with a fraction
// glyph, whole counts for drops, pinches and dashes, decimals for metric units in
// metric mode. Not a number gives the empty text, zero gives two spaces, and a
// number no fraction fits is returned as given.
QString Converttofraction(QStringView unit, const QString& quantity,
                          const NotationSettings& settings);

// The notation with plain fractions: "1½" gives " 1 1/2", "½" gives "  1/2";
// other text comes back trimmed.
QString ExpandQty(const QString& quantity);

// Spells out the four fractions the code page has no character for: "1⅞" gives
// "1 7/8"; ¼ ½ ¾ and every other text stay as they are.
QString SpellOutFraction(const QString& text);

// Letter case of typed ingredient words: the first letter of every word in upper
// case, the others in lower case. Words are separated by white space.
QString properCase(const QString& text);

// Reduces every run of spaces to one space.
QString CompressSpaces(QStringView text);

// What a quantity cell holds after the user typed `typed` into it, and whether
// the entry was refused (the caller sounds the beep; the cell then reads "Err").
struct QuantityEdit
{
    QString cell;
    bool refused = false;
    std::optional<double> value; // the typed quantity; nothing when empty or refused
};
QuantityEdit afterQuantityEdit(const QString& typed, const NotationSettings& settings);

// What the ingredient cell holds after the user typed `typed` into it.
QString afterWordsEdit(const QString& typed, const NotationSettings& settings);

} // namespace units
