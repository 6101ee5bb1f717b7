/*
 * Changes the selection marks stored in the recipe table, either by toggling one row or by writing
 * one value to a list of rows. Each change runs inside a transaction that is committed as its last
 * database step, so an exception on the way skips the commit. Random selection works in two
 * stages: the typed answer becomes a bounded count, then that many row keys are drawn and marked.
 */
#include "browser/Marks.h"

#include "browser/ListingQuery.h"
#include "browser/RecipeRows.h"
#include "core/Progress.h"
#include "store/Connection.h"
#include "store/RecipeCopy.h"
#include "store/RecipeDatabase.h"

#include <QRandomGenerator>
#include <cmath>
#include <limits>

namespace browser {

namespace {

const QString kDL = QStringLiteral("DL");

} // namespace

std::optional<QString> toggleMark(store::Connection& connection, qint64 row)
{
    // Opened before the read, so that reading the old mark and writing its opposite belong to the
    // same transaction.
    store::Transaction transaction(connection);
    store::Query current(
        connection,
        QStringLiteral("SELECT \"DL\" FROM \"%1\" WHERE rowid = ?").arg(store::kRecipeTable),
        {row});
    if (!current.next())
        return std::nullopt;
    const QVariant stored = current.value(0);
    const QString mark = (!stored.isNull() && stored.toString() == kMarked) ? kUnmarked : kMarked;
    connection.execute(
        QStringLiteral("UPDATE \"%1\" SET \"DL\" = ? WHERE rowid = ?").arg(store::kRecipeTable),
        {mark, row});
    transaction.commit();
    return mark;
}

void markRows(store::Connection& connection, const QList<qint64>& rows, core::Progress* progress)
{
    core::ProgressRun run(progress, int(rows.size()));
    store::Transaction transaction(connection);
    setColumnOnRows(connection, rows, kDL, kMarked, &run);
    transaction.commit();
}

int clearAllMarks(store::Connection& connection, core::Progress* progress)
{
    const QList<qint64> rows = store::markedRecipeRows(connection);
    // With nothing marked, neither a progress run nor a transaction is started.
    if (rows.isEmpty())
        return 0;
    core::ProgressRun run(progress, int(rows.size()));
    store::Transaction transaction(connection);
    setColumnOnRows(connection, rows, kDL, kUnmarked, &run);
    transaction.commit();
    return int(rows.size());
}

int randomCount(const QString& answer, int recipeCount)
{
    const std::optional<double> value = numericValue(answer);
    int count = 0;
    if (value) {
        // Whole numbers round half to even, as the 16-bit conversion does.
        const double whole = std::nearbyint(*value);
        // A value outside the range leaves the count at 0 instead of being cut to the limit:
        // "40000" gives 0, while "5000" with 1200 recipes gives 1200. Halves go to the even
        // neighbour, so "2.5" gives 2.
        if (whole >= std::numeric_limits<qint16>::min() &&
            whole <= std::numeric_limits<qint16>::max())
            count = int(whole);
    }
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
    return std::clamp(count, 0, std::max(recipeCount, 0));
}

QList<qint64> pickRandomRows(const QList<qint64>& rows, int count, QRandomGenerator& random)
{
    // A partial shuffle: the first `count` places end up a uniform choice, the
    // same as picking positions at random until enough different ones are found.
    QList<qint64> pool = rows;
    count = std::clamp(count, 0, int(pool.size()));
    for (int i = 0; i < count; ++i) {
        // Draws from the places not yet settled. With 5 rows and a count of 2, j comes from 0 to
        // 4, then from 1 to 4, so no place is taken twice. As i stays below the pool size, the
        // bound is at least 1.
        const int j = i + int(random.bounded(quint32(pool.size() - i)));
        std::swap(pool[i], pool[j]);
    }
    pool.resize(count);
    return pool;
}

void selectRandomRecipes(store::Connection& connection, int count, QRandomGenerator& random,
                         core::Progress* progress)
{
    const QList<qint64> all = recipeRows(connection, {}, {}, QStringLiteral("\"Title\""));
    const QList<qint64> chosen = pickRandomRows(all, count, random);
    store::Transaction transaction(connection);
    // Old marks must go first: a recipe both marked before and chosen now would otherwise end up
    // unmarked.
    setColumnOnRows(connection, store::markedRecipeRows(connection), kDL, kUnmarked);
    core::ProgressRun run(progress, int(chosen.size()));
    setColumnOnRows(connection, chosen, kDL, kMarked, &run);
    transaction.commit();
}

} // namespace browser
