#pragma once

#include "nutrition/MeasureChoice.h"

#include <QString>
#include <vector>

namespace nutrition {

// One food of the reviewed food list: its NDB number, the short description it
// is stored under (empty: the table's own) and what its household measures are
// to be, with the list's line number for messages.
struct FoodListEntry
{
    int ndbNo = 0;
    QString shrtDesc;
    MeasureRequest measures;
    int line = 0;
    bool keepsPlace = false; // renamed only: stays where the abbreviated file has it
};

// The longest short description the table stores.
inline constexpr int kShortDescriptionLength = 60;

// Reads the food list: one food a line, "NDB_No | SHORT,DESCRIPTION | measures",
// where measures is empty or "volume=PREFIX", "count=PREFIX" (or "count=-"),
// separated by ";". "#" starts a comment line. The list's order is the order the
// foods take at the head of the table; the foods after a line "[keep order]" are
// only renamed or re-measured and keep their place. Throws AbbrevFormatError for a line it
// cannot read or a food listed twice.
std::vector<FoodListEntry> readFoodList(const QString& path);

} // namespace nutrition
