#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace store {
class Connection;
}

namespace core {
class ProgressRun;
} // namespace core

namespace browser {

// The rowids of the `CRecipe` rows that meet a condition (all rows when it is
// empty), in the given order (the engine's order when it is empty).
QList<qint64> recipeRows(store::Connection& connection, const QString& where = {},
                         const QVariantList& params = {}, const QString& orderBy = {});

// Sets `column` to `value` on the given rows, a block of rows per statement, in
// the caller's transaction. The progress value counts the rows done, from `done`.
void setColumnOnRows(store::Connection& connection, const QList<qint64>& rows,
                     const QString& column, const QVariant& value,
                     core::ProgressRun* progress = nullptr, int done = 0);

} // namespace browser
