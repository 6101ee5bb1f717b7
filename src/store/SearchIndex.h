#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace store {

class Connection;

// The field a word search looks in; the numbers are the search modes.
enum class SearchField
{
    Title = 0,
    Ingredients = 1,
    Directions = 2
};

// The three fields, in the order of the search modes.
inline constexpr SearchField kSearchFields[] = {SearchField::Title, SearchField::Ingredients,
                                                SearchField::Directions};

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
bool ensureSearchIndex(Connection& connection, SearchField field,
                       const IndexProgress& progress = {});

// Whether the field's index and its triggers are in place as this program makes them.
// `schema` names an attached database.
bool hasSearchIndex(Connection& connection, SearchField field,
                    const QString& schema = QStringLiteral("main"));

// How many rows of the field's index match a full-text query.
int countIndexMatches(Connection& connection, SearchField field, const QString& match);

// Removes the field's index and its triggers.
void dropSearchIndex(Connection& connection, SearchField field);

// Keeps the word indexes in step with a batch that writes many recipes, in
// place of the triggers. Inside a transaction every statement that fires a
// trigger on a word index makes the engine open a savepoint, and the index writes
// all its pending text out at each savepoint; so a batch through the triggers
// makes one small piece of index per recipe, to be merged later, and costs about
// three times as much as adding the same text at once.
//
// While this object lives the connection's triggers are off. The batch tells
// what it does to each recipe row of the schemas it names ("main", an attached
// database): added() after an insert, textsOf() before and removed() after a
// delete (an update is both). Those changes are held until keep(): the batch
// calls it when the recipe's own savepoint has been released, and discard() when
// it was rolled back. write() hands what was kept to the indexes, one row per
// statement; the batch calls it just before committing its transaction, so that
// the recipes and their index entries are committed together.
//
// The switch is the connection's, so it is only thrown when the connection's
// databases hold no triggers but those of the word indexes of the named
// schemas. Otherwise nothing is switched off and every call does nothing: the
// triggers keep doing the work. No other change may be made to `CRecipe` of the
// named schemas on the connection while the feed lives.
class SearchIndexFeed
{
public:
    using Texts = QVariantList; // the indexed columns of one row, in field order

    explicit SearchIndexFeed(Connection& connection,
                             const QStringList& schemas = {QStringLiteral("main")});
    SearchIndexFeed(const SearchIndexFeed&) = delete;
    SearchIndexFeed& operator=(const SearchIndexFeed&) = delete;
    ~SearchIndexFeed();

    bool active() const { return !m_schemas.isEmpty(); }

    void added(const QString& schema, qint64 rowid);
    Texts textsOf(const QString& schema, qint64 rowid) const;
    void removed(const QString& schema, qint64 rowid, const Texts& before);

    void keep();
    void discard();
    void write();

private:
    struct Schema
    {
        QString name;
        QList<SearchField> fields; // the word indexes it has, at least one
    };
    struct Change
    {
        qsizetype schema; // index into m_schemas
        qint64 rowid;
        Texts texts;
        bool remove;
    };

    const Schema* schema(const QString& name, qsizetype* at = nullptr) const;

    Connection& m_connection;
    QList<Schema> m_schemas; // the named schemas with indexes; empty when the triggers work
    QList<Change> m_staged;
    QList<Change> m_kept;
};

// Readies `CRecipe` for a listing: the table gets its title keys and rows
// without one are keyed (TitleKeys.h), and the listing's own index (the listed state `Ignore`, then
// the columns of listingIndexOrder()) is made on first use, so that a listing in
// title order reads the index alone. False when the listing cannot order by the
// keys (a read-only file without them): it then orders by listingFallbackOrder().
bool ensureListingIndex(Connection& connection);

// The order the listing index keeps within one `Ignore` value: the title's key
// first, then the other columns a listing filters on, then the title.
QString listingIndexOrder();

// The same order by the title itself, in the program's collation that ignores
// letter case in every script; slower, for files without title keys.
QString listingFallbackOrder();

// Whether the engine's lower() changes ASCII letters only (an engine built with
// a Unicode library changes more); the search's quick scan relies on it.
bool engineLowerIsAscii(Connection& connection);

} // namespace store
