/*
 * Removes recipes from a database, along with their word-index entries and pictures. A batch runs
 * in one outer transaction with a nested one per recipe, so a single bad row can fail alone while
 * the rest go on. Pictures follow in a separate transaction, once the recipes are committed. In a
 * MyRecipes database shared with a handheld, a row may be marked as deleted instead of removed.
 */
#include "store/RecipeDelete.h"

#include "core/Progress.h"
#include "store/Connection.h"
#include "store/DbError.h"
#include "store/RecipeCopy.h"
#include "store/RecipeDatabase.h"
#include "store/SearchIndex.h"
#include "store/TitleKeys.h"
#include "store/detail/Sqlite.h"

namespace store {

namespace {

constexpr int kStatusInStep = 0;
constexpr int kStatusDeleted = 2;

} // namespace

// Both conditions must hold: a MyRecipes path with a kind other than PocketPC, and a REC_STATUS
// column actually present in the table, since removeRow reads that column by name.
bool keepsHandheldState(const Connection& connection, core::HandheldKind kind)
{
    if (kind == core::HandheldKind::PocketPC || !isMyRecipesPath(connection.path()))
        return false;
    Query column(
        connection,
        QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = 'REC_STATUS'"),
        {kRecipeTable});
    return column.next() && column.value(0).toInt() > 0;
}

namespace {

// With keepHandheldState, a row whose REC_STATUS is 0 stays, gets status 2 and has "Soup" retitled
// "**Soup". A NULL or any other status means a real delete, so a second call on a marked row
// removes it.
Removal removeRow(Connection& connection, qint64 row, bool keepHandheldState)
{
    if (keepHandheldState) {
        QVariant state;
        QString title;
        {
            Query status(
                connection,
                QStringLiteral("SELECT REC_STATUS, Title FROM main.CRecipe WHERE rowid = ?"),
                {row});
            if (!status.next())
                return Removal::Missing;
            state = status.value(0);
            title = QStringLiteral("**") + status.value(1).toString();
        }
        if (!state.isNull() && state.toLongLong() == kStatusInStep) {
            Row marked{{QStringLiteral("REC_STATUS"), kStatusDeleted},
                       {QStringLiteral("Title"), title}};
            // The title key is derived from the title, so it must change in the same update or it
            // would still match the old title.
            if (hasTitleKeys(connection))
                setTitleKey(marked, title);
            connection.execute(updateStatement(kRecipeTable, marked, QStringLiteral("rowid = ?"),
                                               {row}, QStringLiteral("main")));
            return Removal::MarkedForHandheld;
        }
    }
    const int removed =
        connection.execute(QStringLiteral("DELETE FROM main.CRecipe WHERE rowid = ?"), {row});
    return removed > 0 ? Removal::Removed : Removal::Missing;
}

} // namespace

Removal removeRecipeRow(Connection& connection, qint64 row, bool keepHandheldState,
                        SearchIndexFeed* index)
{
    if (!index)
        return removeRow(connection, row, keepHandheldState);
    const QString main = QStringLiteral("main");
    // The indexed texts are read first, because after the delete or retitling the old words can no
    // longer be read from the row.
    const SearchIndexFeed::Texts before = index->textsOf(main, row);
    const Removal removal = removeRow(connection, row, keepHandheldState);
    if (removal != Removal::Missing)
        index->removed(main, row, before);
    if (removal == Removal::MarkedForHandheld)
        index->added(main, row); // kept, with its title changed
    return removal;
}

bool deletePicture(Connection& pictures, const QString& key, const QString& schema)
{
    // A schema name cannot be bound as a parameter, so it is quoted into the statement.
    const QString photos = detail::quoteIdentifier(schema) + QStringLiteral(".Photos");
    Transaction transaction(pictures);
    const qint64 rows =
        pictures
            .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE recipeid = ?").arg(photos), {key})
            .toLongLong();
    // Deletes only on exactly one match; with no picture, or several under the same key, nothing
    // changes and the result is false.
    if (rows != 1)
        return false;
    pictures.execute(QStringLiteral("DELETE FROM %1 WHERE recipeid = ?").arg(photos), {key});
    transaction.commit();
    return true;
}

namespace {

// Recipes whose index entries are held before they are written.
constexpr int kIndexEvery = 2000;

} // namespace

// Returns one result per entry of `rows`, in the same order. An error of the whole file is thrown
// instead, leaving the outer transaction uncommitted.
QList<Removal> deleteRecipes(const DeleteContext& context, const QList<qint64>& rows,
                             core::Progress* progress)
{
    Connection& db = *context.recipes;
    const bool markOnly = context.inMyRecipes && keepsHandheldState(db, context.kind);
    QList<Removal> results;
    QStringList pictureKeys;
    {
        core::ProgressRun run(progress, int(rows.size()));
        SearchIndexFeed index(db);
        Transaction transaction(db);
        int kept = 0;
        for (qint64 row : rows) {
            Removal result = Removal::Failed;
            try {
                Transaction one(db);
                // Read before the removal, since the picture key needs the recipe number and the
                // row may be gone afterwards.
                const QVariant id = db.scalar(
                    QStringLiteral("SELECT \"RecipeID\" FROM \"%1\" WHERE rowid = ?").arg(kRecipeTable),
                    {row});
                result = removeRecipeRow(db, row, markOnly, &index);
                one.commit();
                // Index entries are kept only after the recipe's own commit; a failure discards
                // them, so the index matches the rows.
                index.keep();
                if (result == Removal::Removed && !id.isNull())
                    pictureKeys << pictureKey(context.databasePath, id.toLongLong());
            } catch (const DbError& error) {
                if (error.isOfTheWholeFile())
                    throw; // a full disk, another program holding the file...: nothing of the batch is kept
                index.discard();
                result = Removal::Failed;
            }
            results << result;
            run.advance(int(results.size()));
            // The index entries of the recipes done are written now and then,
            // so that a large batch does not hold all their text.
            if (++kept % kIndexEvery == 0)
                index.write();
        }
        // Writes the remainder before the commit: with 4500 rows, the loop wrote at 2000 and 4000,
        // leaving 500.
        index.write();
        transaction.commit();
    }
    // Marked recipes added no key, so their pictures stay.
    if (context.pictures && !pictureKeys.isEmpty()) {
        try {
            Transaction transaction(*context.pictures);
            for (const QString& key : pictureKeys)
                deletePicture(*context.pictures, key);
            transaction.commit();
        } catch (const DbError&) {
            // The recipes are gone; a picture that stays behind is only unused.
        }
    }
    return results;
}

Removal deleteRecipe(const DeleteContext& context, qint64 recipeId)
{
    const std::optional<qint64> row = recipeRow(*context.recipes, recipeId);
    if (!row)
        return Removal::Missing;
    return deleteRecipes(context, {*row}).value(0, Removal::Failed);
}

} // namespace store
