#pragma once

#include "core/HandheldKind.h"
#include "store/RecordSet.h"
#include "store/SearchIndex.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace classify {
class ClassificationLists;
}

namespace browser {

// What the browse frame has chosen: the names last picked in the two lists
// (empty when none) and the two boxes.
struct BrowseFilter
{
    QString categoryName;
    QString styleName;
    bool favorites = false;
    bool imported = false;
};

// The listing of the browse frame: the query, and the narrowing to the exact
// category code that follows it outside MyRecipes.
struct BrowseQuery
{
    store::Select select;
    QString categoryCode;  // empty when no category is chosen or the name is unknown
    bool narrowed = false; // true: keep only rows whose Category is exactly the code
};

// The query rules of the browse listing: category by its leading characters (two
// when the code is empty), style equal, favourites, imported or normal, ordered
// by title; columns DL, RecipeID, Title and, with a category, Category.
// `titleKeys`: the table's title keys can be used (store::ensureListingIndex).
BrowseQuery browseQuery(const BrowseFilter& filter, const classify::ClassificationLists& lists,
                        core::HandheldKind kind, bool inMyRecipes, bool titleKeys = true);

// The condition of the exact-category narrowing, with its parameters.
QString exactCategoryCondition();

// The search box's text without leading and trailing blanks (spaces only).
QString trimBlanks(const QString& text);

// The words of a search text: split at every single blank, so two blanks in a
// row give an empty word (which every recipe contains).
QStringList searchWords(const QString& text);

// What the engine offers a search: the field's word index, an ASCII-only lower()
// for the quick scan, and whether the index finds a large part of the table.
struct SearchEngine
{
    bool index = false;
    bool asciiLower = false;
    bool manyMatches = false;
    bool titleKeys = true; // the table's title keys can be used (store::ensureListingIndex)
};

// Above this many rows from the word index, reading the listing in title order
// is quicker than sorting the rows found.
inline constexpr int kManyMatches = 20000;

// How the words of a search are looked for: runs of printable ASCII of three or
// more characters through the field's word index, where the index finds exactly
// what a scan finds; every other word by scanning the field's case-folded text.
// Words that are only partly ASCII use their ASCII runs to narrow the rows first.
struct SearchPlan
{
    QStringList indexPhrases; // case-folded; all of them must occur
    QStringList scanWords;    // case-folded; checked on the field's folded text
};

SearchPlan planSearch(const QStringList& words, bool indexAvailable);

// The full-text query of the plan's phrases: each quoted, all required.
QString matchExpression(const SearchPlan& plan);

// The text `operand` (an SQL expression) folds to for a word of ASCII characters:
// ASCII letters in lower case, and the two characters outside ASCII whose case
// folding is an ASCII letter (long s, Kelvin sign) replaced by it. An ASCII word
// occurs in it exactly when it occurs in the fully case-folded text, and the
// engine's own functions work it out far faster.
QString asciiFoldExpression(const QString& operand);

// The query of a word search over `field`: DL, RecipeID, Title (and the field
// itself for ingredients and directions) of the recipes whose field contains every
// word, favourites only when asked, imported or normal, ordered by title.
store::Select searchSelect(const QStringList& words, store::SearchField field, bool favorites,
                           bool imported, SearchEngine engine);

// The value of a text that reads as a number (blanks around it allowed);
// nothing otherwise.
std::optional<double> numericValue(const QString& text);

} // namespace browser
