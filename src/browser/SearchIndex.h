#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace store {
class Connection;
}

namespace browser {

// The field a word search looks in; the numbers are the search modes.
enum class SearchField
{
    Title = 0,
    Ingredients = 1,
    Directions = 2
};

// The `CRecipe` column of a field.
QString searchColumn(SearchField field);

// The word index of one field: an engine-private full-text table of letter
// triples over the field's text, made the first time the field of a database is
// searched and from then on kept in step with `CRecipe` by triggers. A row of
// the index carries the rowid of its recipe. Letter case is folded by the
// engine; the search (ListingQuery) only trusts it where that folding is known
// to agree with the program's own.
QString searchIndexTable(SearchField field);

// Makes sure the field's index exists and is complete; builds it (one
// transaction) when it is missing or was made differently. False when it cannot
// be had, for example on a read-only file: the search then scans the field.
// `progress`, when given, is called between the parts of the build with the
// share of the recipes indexed so far (0 to 1).
using IndexProgress = std::function<void(double share)>;
bool ensureSearchIndex(store::Connection& connection, SearchField field,
                       const IndexProgress& progress = {});

// Whether the field's index and its triggers are in place as this program makes them.
bool hasSearchIndex(store::Connection& connection, SearchField field);

// How many rows of the field's index match a full-text query.
int countIndexMatches(store::Connection& connection, SearchField field, const QString& match);

// Removes the field's index and its triggers.
void dropSearchIndex(store::Connection& connection, SearchField field);

// Feeds the word indexes of a database that a batch fills with many new
// recipes. The engine's triggers make each inserting statement inside a
// transaction write the indexes' pending text out at once, so a batch through
// them costs about three times as much as adding the same rows at once. While
// this object lives the connection's triggers are off and the batch hands each
// inserted recipe to add(), which puts its text in the indexes. When the
// database holds triggers of anyone else, nothing is switched off and add()
// does nothing: the triggers keep doing the work.
//
// Only inserts may happen on the connection while it lives: an update or a
// delete would leave the indexes behind.
class SearchIndexFeed
{
public:
    explicit SearchIndexFeed(store::Connection& connection);
    SearchIndexFeed(const SearchIndexFeed&) = delete;
    SearchIndexFeed& operator=(const SearchIndexFeed&) = delete;
    ~SearchIndexFeed();

    // Adds the recipe of `CRecipe` row `rowid`, just inserted, to the indexes.
    void add(qint64 rowid);

private:
    store::Connection& m_connection;
    QList<SearchField> m_fields; // indexes fed here; empty when the triggers work
};

// The listing's own index on `CRecipe`: the listed state (`Ignore`), then the
// columns of listingIndexOrder(), so that a listing in title order that sorts by
// them reads the index alone. Made on first use; false when it cannot be (the
// listing then reads the table).
bool ensureListingIndex(store::Connection& connection);

// The order the listing index keeps within one `Ignore` value: the title first,
// then the other columns a listing filters on.
QString listingIndexOrder();

// Whether the engine's lower() changes ASCII letters only (an engine built with
// a Unicode library changes more); the search's quick scan relies on it.
bool engineLowerIsAscii(store::Connection& connection);

} // namespace browser
