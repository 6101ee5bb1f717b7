#include "browser/BatchOperations.h"

#include "browser/RecipeRows.h"
#include "core/Progress.h"
#include "store/Connection.h"
#include "store/DbError.h"

#include <QStringList>

namespace browser {

QList<qint64> setCodeOnRows(store::Connection& connection, const QList<qint64>& rows,
                            const QString& column, const QString& code, core::Progress* progress)
{
    core::ProgressRun run(progress, int(rows.size()));
    store::Transaction transaction(connection);
    QList<qint64> skipped;
    try {
        store::Transaction all(connection);
        setColumnOnRows(connection, rows, column, code, &run);
        all.commit();
    } catch (const store::DbError& error) {
        // A full disk or another program holding the file is no fault of a recipe.
        if (error.isOfTheWholeFile())
            throw;
        // Some recipe refuses the write: one recipe at a time, leaving out
        // those that fail.
        int done = 0;
        for (const qint64 row : rows) {
            try {
                store::Transaction one(connection);
                setColumnOnRows(connection, {row}, column, code);
                one.commit();
            } catch (const store::DbError& refused) {
                if (refused.isOfTheWholeFile())
                    throw;
                skipped << row;
            }
            run.advance(++done);
        }
    }
    transaction.commit();
    return skipped;
}

} // namespace browser
