#pragma once

#include <QList>
#include <QString>
#include <optional>

class QRandomGenerator;

namespace store {
class Connection;
}

namespace core {
class Progress;
} // namespace core

namespace browser {

// The selection mark of a recipe (`DL`): "+" marked; a cleared mark is one blank.
inline const QString kMarked = QStringLiteral("+");
inline const QString kUnmarked = QStringLiteral(" ");

// Turns the mark of one recipe row over: "+" becomes " ", anything else (a
// blank, null) becomes "+". The new mark, or nothing when the row is gone.
std::optional<QString> toggleMark(store::Connection& connection, qint64 row);

// Marks the given rows, in one transaction.
void markRows(store::Connection& connection, const QList<qint64>& rows, core::Progress* progress);

// Clears every mark of the database, in one transaction. How many were cleared.
int clearAllMarks(store::Connection& connection, core::Progress* progress);

// How many recipes the answer to the random-selection question asks for: the
// answer rounded to a whole number when it reads as a number in the 16-bit
// range, otherwise 0; never more than the recipes there are, never below 0.
int randomCount(const QString& answer, int recipeCount);

// `count` different rows taken uniformly at random from `rows`.
QList<qint64> pickRandomRows(const QList<qint64>& rows, int count, QRandomGenerator& random);

// Replaces every mark of the database by `count` recipes chosen uniformly at
// random among all of them, listed or not, in one transaction.
void selectRandomRecipes(store::Connection& connection, int count, QRandomGenerator& random,
                         core::Progress* progress);

} // namespace browser
