#include "browser/BatchOperations.h"

#include "browser/Progress.h"
#include "browser/RecipeRows.h"
#include "store/Connection.h"
#include "store/DbError.h"
#include "store/RecipeDatabase.h"

#include <QStringList>

namespace browser {

namespace {

bool hasColumn(store::Connection& connection, const QString& table, const QString& column)
{
    return connection
               .scalar(QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = ?"),
                       {table, column})
               .toInt() > 0;
}

// The recipe part of one deletion, inside the caller's transaction.
Deletion deleteRecipeRow(store::Connection& db, qint64 row, bool markOnly)
{
    const QString table = store::kRecipeTable;
    if (markOnly) {
        store::Query status(
            db, QStringLiteral("SELECT \"REC_STATUS\" FROM \"%1\" WHERE rowid = ?").arg(table),
            {row});
        if (!status.next())
            return Deletion::Failed;
        if (!status.value(0).isNull() && status.value(0).toLongLong() == 0) {
            db.execute(QStringLiteral("UPDATE \"%1\" SET \"REC_STATUS\" = 2, "
                                      "\"Title\" = '**' || ifnull(\"Title\", '') WHERE rowid = ?")
                           .arg(table),
                       {row});
            return Deletion::MarkedForHotSync;
        }
    }
    const int deleted =
        db.execute(QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(table), {row});
    return deleted > 0 ? Deletion::Deleted : Deletion::Failed;
}

void deletePictures(store::Connection& pictures, const QStringList& keys)
{
    store::Transaction transaction(pictures);
    for (const QString& key : keys) {
        const QString table = store::kPhotosTable;
        const int count =
            pictures
                .scalar(
                    QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"recipeid\" = ?").arg(table),
                    {key})
                .toInt();
        if (count == 1)
            pictures.execute(QStringLiteral("DELETE FROM \"%1\" WHERE \"recipeid\" = ?").arg(table),
                             {key});
    }
    transaction.commit();
}

} // namespace

QList<Deletion> deleteRecipes(const DeleteContext& context, const QList<qint64>& rows,
                              Progress* progress)
{
    store::Connection& db = *context.recipes;
    const bool markOnly = context.inMyRecipes && context.kind != core::HandheldKind::PocketPC &&
                          hasColumn(db, store::kRecipeTable, QStringLiteral("REC_STATUS"));
    QList<Deletion> results;
    QStringList pictureKeys;
    {
        ProgressRun run(progress, int(rows.size()));
        store::Transaction transaction(db);
        for (qint64 row : rows) {
            Deletion result = Deletion::Failed;
            try {
                store::Transaction one(db);
                const QVariant id =
                    db.scalar(QStringLiteral("SELECT \"RecipeID\" FROM \"%1\" WHERE rowid = ?")
                                  .arg(store::kRecipeTable),
                              {row});
                result = deleteRecipeRow(db, row, markOnly);
                one.commit();
                if (result == Deletion::Deleted && !id.isNull())
                    pictureKeys << store::pictureKey(context.databasePath, id.toLongLong());
            } catch (const store::DbError&) {
                result = Deletion::Failed;
            }
            results << result;
            run.advance(int(results.size()));
        }
        transaction.commit();
    }
    if (context.pictures && !pictureKeys.isEmpty()) {
        try {
            deletePictures(*context.pictures, pictureKeys);
        } catch (const store::DbError&) {
            // The recipes are gone; a picture that stays behind is only unused.
        }
    }
    return results;
}

void setCodeOnRows(store::Connection& connection, const QList<qint64>& rows, const QString& column,
                   const QString& code, Progress* progress)
{
    ProgressRun run(progress, int(rows.size()));
    store::Transaction transaction(connection);
    setColumnOnRows(connection, rows, column, code, &run);
    transaction.commit();
}

} // namespace browser
