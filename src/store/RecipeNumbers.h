#pragma once

#include <QString>

namespace store {

class Connection;

// The recipe numbers a PC hands out in MyRecipes, so that recipes copied there
// from up to three PCs never collide on the handheld. PC number 2 and 3 have
// their own ranges; any other value (0 = never chosen) counts as PC number 1.
struct PcRange
{
    qint64 lowest = 1;
    qint64 below = 1000000; // first number past the range
};

PcRange pcNumberRange(int pcNumber);

// A new recipe number. When the rule failed, `failure` holds the message the
// user is shown and `number` the fallback the caller goes on with.
struct RecipeNumber
{
    qint64 number = 0;
    QString failure;

    bool ok() const { return failure.isEmpty(); }
};

// The next number for a recipe created or imported into the current database:
// the highest number plus one, but at least 90000. On failure the number is 0.
RecipeNumber MaxrecNo(const Connection& current);

// The next number for a recipe copied into MyRecipes: the highest number of the
// PC number's range plus one, or the range's lowest number. The highest number
// of a full range plus one is the first of the next range; the primary key then
// refuses it if that range holds it already. On failure the number is the
// range's lowest.
// `schema` names the database of the connection that holds the target's table
// (an attached database during a copy).
RecipeNumber GetMax(const Connection& target, int pcNumber,
                    const QString& schema = QStringLiteral("main"));

// The next number for a recipe copied into a database other than MyRecipes: the
// highest number plus one, or 1 when the database holds no recipe. Failures throw
// DbError; the copy reports them at its own label.
qint64 highestPlusOne(const Connection& target, const QString& schema = QStringLiteral("main"));

} // namespace store
