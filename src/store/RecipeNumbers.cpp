/*
 * Works out the next recipe number from the highest `RecipeID` stored in a `CRecipe` table. The
 * three public functions share one max() query and differ in the rows they look at, the lowest
 * number they give and how they fail: MaxrecNo and GetMax turn an exception into a message with a
 * fallback number, while highestPlusOne lets it through. Nothing is reserved, so two calls without
 * an insert between them give the same number.
 */
#include "store/RecipeNumbers.h"

#include "core/ErrorReport.h"
#include "store/Connection.h"
#include "store/DbError.h"

#include <limits>
#include <optional>

namespace store {

namespace {

constexpr qint64 kFirstCreatedNumber = 90000;
// Recipe numbers are 32-bit; one past the largest is an overflow, as the
// original arithmetic on 32-bit numbers gave.
constexpr qint64 kLargestNumber = std::numeric_limits<qint32>::max();
constexpr long kOverflow = 6;

// The highest `RecipeID` of the rows matching `where`, or nothing when there
// are none. A value that is no whole number is a failure.
std::optional<qint64> highestNumber(const Connection& connection, const QString& schema,
                                    const QString& where = {}, const QVariantList& params = {})
{
    QString sql = QStringLiteral("SELECT max(RecipeID) FROM \"%1\".CRecipe").arg(schema);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    Query query(connection, sql, params);
    if (!query.next())
        return std::nullopt;
    const QVariant value = query.value(0);
    // max() without GROUP BY yields one row even when nothing matches, so an empty table or range
    // shows up here as NULL, not as a missing row.
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    // SQLite ranks text above every number, so a single non-numeric text `RecipeID` becomes the
    // maximum and ends up here.
    if (!ok)
        throw DbError(13, QStringLiteral("Type mismatch"));
    return number;
}

qint64 plusOne(qint64 number)
{
    // Tested before adding: 2147483646 still gives 2147483647, but 2147483647 throws.
    if (number >= kLargestNumber)
        throw DbError(kOverflow, QStringLiteral("Overflow"));
    return number + 1;
}

} // namespace

PcRange pcNumberRange(int pcNumber)
{
    switch (pcNumber) {
    case 2:
        return {1000000, 2000000};
    case 3:
        return {2000000, 3000000};
    default:
        return {1, 1000000};
    }
}

RecipeNumber MaxrecNo(const Connection& current)
{
    try {
        const qint64 last = highestNumber(current, QStringLiteral("main")).value_or(0);
        // A highest number of 89999 or less gives 90000; 90000 gives 90001.
        return {last > kFirstCreatedNumber - 1 ? plusOne(last) : kFirstCreatedNumber, {}};
    } catch (const std::exception&) {
        return {0, QStringLiteral("error in MaxrecNo")};
    }
}

RecipeNumber GetMax(const Connection& target, int pcNumber, const QString& schema)
{
    const PcRange range = pcNumberRange(pcNumber);
    try {
        // Numbers outside the range are ignored: for PC number 1, rows 5 and 1000007 give 6.
        const std::optional<qint64> highest =
            highestNumber(target, schema, QStringLiteral("RecipeID >= ? AND RecipeID < ?"),
                          {range.lowest, range.below});
        // No overflow check is needed, as the highest number found is below `range.below`, at most
        // 2999999.
        return {highest ? *highest + 1 : range.lowest, {}};
    } catch (const std::exception& error) {
        return {range.lowest, QStringLiteral("Error ") + core::describeFailure(error) +
                                  QStringLiteral(" in GetMax") + QStringLiteral(" - ") +
                                  QString::number(range.lowest)};
    }
}

qint64 highestPlusOne(const Connection& target, const QString& schema)
{
    return plusOne(highestNumber(target, schema).value_or(0));
}

} // namespace store
