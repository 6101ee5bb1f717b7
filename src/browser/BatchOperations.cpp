#include "browser/BatchOperations.h"

#include "browser/RecipeRows.h"
#include "core/Progress.h"
#include "store/Connection.h"
#include "store/DbError.h"
#include "store/RecipeDatabase.h"
#include "store/RecipeDelete.h"
#include "store/SearchIndex.h"

#include <QStringList>

namespace browser {

namespace {

// Recipes whose index entries are held before they are written.
constexpr int kIndexEvery = 2000;

} // namespace

QList<Deletion> deleteRecipes(const DeleteContext& context, const QList<qint64>& rows,
                              core::Progress* progress)
{
    store::Connection& db = *context.recipes;
    const bool markOnly = context.inMyRecipes && store::keepsHandheldState(db, context.kind);
    QList<Deletion> results;
    QStringList pictureKeys;
    {
        core::ProgressRun run(progress, int(rows.size()));
        store::SearchIndexFeed index(db);
        store::Transaction transaction(db);
        int kept = 0;
        for (qint64 row : rows) {
            Deletion result = Deletion::Failed;
            try {
                store::Transaction one(db);
                const QVariant id =
                    db.scalar(QStringLiteral("SELECT \"RecipeID\" FROM \"%1\" WHERE rowid = ?")
                                  .arg(store::kRecipeTable),
                              {row});
                switch (store::removeRecipeRow(db, row, markOnly, &index)) {
                case store::Removal::Removed:
                    result = Deletion::Deleted;
                    break;
                case store::Removal::MarkedForHandheld:
                    result = Deletion::MarkedForHotSync;
                    break;
                case store::Removal::Missing:
                    result = Deletion::Failed;
                    break;
                }
                one.commit();
                index.keep();
                if (result == Deletion::Deleted && !id.isNull())
                    pictureKeys << store::pictureKey(context.databasePath, id.toLongLong());
            } catch (const store::DbError&) {
                index.discard();
                result = Deletion::Failed;
            }
            results << result;
            run.advance(int(results.size()));
            // The index entries of the recipes done are written now and then,
            // so that a large batch does not hold all their text.
            if (++kept % kIndexEvery == 0)
                index.write();
        }
        index.write();
        transaction.commit();
    }
    if (context.pictures && !pictureKeys.isEmpty()) {
        try {
            store::Transaction transaction(*context.pictures);
            for (const QString& key : pictureKeys)
                store::deletePicture(*context.pictures, key);
            transaction.commit();
        } catch (const store::DbError&) {
            // The recipes are gone; a picture that stays behind is only unused.
        }
    }
    return results;
}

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
    } catch (const store::DbError&) {
        // Some recipe refuses the write: one recipe at a time, leaving out
        // those that fail.
        int done = 0;
        for (const qint64 row : rows) {
            try {
                store::Transaction one(connection);
                setColumnOnRows(connection, {row}, column, code);
                one.commit();
            } catch (const store::DbError&) {
                skipped << row;
            }
            run.advance(++done);
        }
    }
    transaction.commit();
    return skipped;
}

} // namespace browser
