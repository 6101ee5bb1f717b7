#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace units {

// One row of an ingredient grid, as the recipe forms hold it.
struct IngredientRow
{
    QString quantity; // quantity notation ("1½", "250", "Err", empty)
    QString unit;     // unit code ("c ", "ea", "  ") or what the user typed
    QString words;    // ingredient words; "***" anywhere marks a heading
    // The quantity at the recipe's stored servings, in the row's unit (detail
    // form); rescaling starts from it. A quantity the user typed sets it; empty
    // when the quantity cell is empty or refused.
    std::optional<double> base;

    bool isHeading() const { return words.contains(QLatin1String("***")); }
    bool isEmpty() const
    {
        return quantity.trimmed().isEmpty() && unit.trimmed().isEmpty() && words.isEmpty();
    }
    bool operator==(const IngredientRow&) const = default;
};

using IngredientRows = QList<IngredientRow>;

} // namespace units
