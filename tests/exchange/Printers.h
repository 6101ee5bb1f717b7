/*
 * PrintTo overloads that GoogleTest finds through the argument's namespace when an assertion
 * fails, so the Qt ones are global and the row's is in units.
 */
#pragma once

#include "units/IngredientRow.h"

#include <QString>
#include <QStringList>
#include <ostream>

// Readable failure output for Qt texts and ingredient rows.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[';
    for (const QString& text : list)
        *os << '"' << text.toStdString() << "\" ";
    *os << ']';
}

namespace units {
// base is not printed, so two rows that differ only there look alike in a failure message.
inline void PrintTo(const IngredientRow& row, std::ostream* os)
{
    *os << "{\"" << row.quantity.toStdString() << "\", \"" << row.unit.toStdString() << "\", \""
        << row.words.toStdString() << "\"}";
}
} // namespace units
