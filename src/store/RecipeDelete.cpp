/*
 * Removes recipe rows and pictures, keeping the word index in line when the caller passes a feed.
 * A row of a Palm or standalone MyRecipes may be marked rather than deleted; the caller decides
 * whether that applies through keepHandheldState, which keepsHandheldState can work out.
 */
#include "store/RecipeDelete.h"

#include "store/Connection.h"
#include "store/RecipeDatabase.h"
#include "store/SearchIndex.h"
#include "store/TitleKeys.h"
#include "store/detail/Sqlite.h"

namespace store {

namespace {

// Only a row with status 0 is marked, and marking writes 2, so removing the same row again really
// deletes it.
constexpr int kStatusInStep = 0;
constexpr int kStatusDeleted = 2;

} // namespace

bool keepsHandheldState(const Connection& connection, core::HandheldKind kind)
{
    if (kind == core::HandheldKind::PocketPC || !isMyRecipesPath(connection.path()))
        return false;
    // The file name alone is not enough, as a MyRecipes table in the Pocket PC layout has no
    // REC_STATUS.
    Query column(
        connection,
        QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = 'REC_STATUS'"),
        {kRecipeTable});
    return column.next() && column.value(0).toInt() > 0;
}

namespace {

Removal removeRow(Connection& connection, qint64 row, bool keepHandheldState)
{
    if (keepHandheldState) {
        QVariant state;
        QString title;
        {
            // The inner block ends the query before the same row is updated.
            Query status(
                connection,
                QStringLiteral("SELECT REC_STATUS, Title FROM main.CRecipe WHERE rowid = ?"),
                {row});
            if (!status.next())
                return Removal::Missing;
            state = status.value(0);
            title = QStringLiteral("**") + status.value(1).toString();
        }
        // A null status would convert to 0 and pass for in step, so it is ruled out first and the
        // row is deleted.
        if (!state.isNull() && state.toLongLong() == kStatusInStep) {
            Row marked{{QStringLiteral("REC_STATUS"), kStatusDeleted},
                       {QStringLiteral("Title"), title}};
            // The key is derived from the title, so it must change with it: Soup becomes **Soup in
            // both.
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
    // The old texts must be read first, because removeRow deletes the row or changes its title.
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
    const QString photos = detail::quoteIdentifier(schema) + QStringLiteral(".Photos");
    Transaction transaction(pictures);
    const qint64 rows =
        pictures
            .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE recipeid = ?").arg(photos), {key})
            .toLongLong();
    // Nothing is deleted unless exactly one picture has the key; none or several give false.
    if (rows != 1)
        return false;
    pictures.execute(QStringLiteral("DELETE FROM %1 WHERE recipeid = ?").arg(photos), {key});
    transaction.commit();
    return true;
}

} // namespace store
