#include "browser/ListingQuery.h"

#include "classify/ClassificationLists.h"
#include "store/Connection.h"
#include "store/RecipeDatabase.h"
#include "store/TitleKeys.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace browser {

namespace {

const QString kDL = QStringLiteral("DL");
const QString kRecipeID = QStringLiteral("RecipeID");
const QString kTitle = QStringLiteral("Title");
const QString kCategory = QStringLiteral("Category");

// At most this many phrases go to the word index; more rarely narrow the rows
// further, and the other words are checked on the rows it finds.
constexpr int kMaxIndexPhrases = 8;

QString quoted(const QString& column)
{
    return QLatin1Char('"') + column + QLatin1Char('"');
}

// How the engine should find the rows of a listing.
enum class Access
{
    TitleOrder, // walk the listing index in title order (most of the table is listed)
    Candidates  // find the few candidates another way, then sort them by title
};

// A unary plus keeps a column's collation but hides the column from the indexes,
// which steers the engine to the access path wanted.
QString column(const QString& name, Access access)
{
    return (access == Access::Candidates ? QStringLiteral("+") : QString()) + quoted(name);
}

// By title (its case-folded key); in title order ties follow the listing index,
// which then needs no sorting. Without keys, by the title in the program's
// collation.
QString titleOrder(Access access, bool titleKeys)
{
    if (!titleKeys)
        return access == Access::TitleOrder ? store::listingFallbackOrder()
                                            : column(kTitle, access) + QStringLiteral(" COLLATE ") +
                                                  QLatin1String(store::kUnicodeCollation);
    return access == Access::TitleOrder ? store::listingIndexOrder()
                                        : column(store::kTitleKeyColumn, access);
}

void addStateConditions(QStringList& conditions, bool favorites, bool imported, Access access)
{
    if (favorites)
        conditions << QStringLiteral("\"Fav\" = '1'");
    conditions << column(QStringLiteral("Ignore"), access) +
                      (imported ? QStringLiteral(" = '2'") : QStringLiteral(" = '0'"));
}

// The first code in the text ordering after every text that begins with `code`;
// the range [code, next) lets the category index find the candidates.
QString nextPrefix(const QString& code)
{
    QString next = code;
    next.back() = QChar(next.back().unicode() + 1);
    return next;
}

bool isIndexable(QChar c)
{
    return c.unicode() > 0x20 && c.unicode() < 0x7f;
}

qsizetype characterCount(const QString& text)
{
    return text.toUcs4().size();
}

// Joins conditions with AND as a balanced tree, so that thousands of words stay
// within the engine's limit on expression depth.
QString allOf(const QStringList& terms, qsizetype from, qsizetype to)
{
    if (to - from == 1)
        return terms[from];
    const qsizetype middle = from + (to - from) / 2;
    return QLatin1Char('(') + allOf(terms, from, middle) + QStringLiteral(" AND ") +
           allOf(terms, middle, to) + QLatin1Char(')');
}

QString phrase(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

void byLengthDescending(QStringList& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
}

} // namespace

BrowseQuery browseQuery(const BrowseFilter& filter, const classify::ClassificationLists& lists,
                        core::HandheldKind kind, bool inMyRecipes, bool titleKeys)
{
    BrowseQuery query;
    store::Select& select = query.select;
    select.table = store::kRecipeTable;
    select.columns = {kDL, kRecipeID, kTitle};
    if (!filter.categoryName.isEmpty())
        query.categoryCode = lists.ConvertCat(filter.categoryName, classify::ListKind::Category);
    // A category code picks a small part of the table through the category index;
    // everything else walks the listing index in title order.
    const Access access = query.categoryCode.isEmpty() ? Access::TitleOrder : Access::Candidates;
    select.orderBy = titleOrder(access, titleKeys);

    QStringList conditions;
    if (!filter.categoryName.isEmpty()) {
        select.columns << kCategory;
        const QString& code = query.categoryCode;
        if (code.isEmpty()) {
            // Two leading characters equal to the empty text: an empty Category.
            conditions << QStringLiteral("substr(\"Category\", 1, 2) = ''");
        } else {
            conditions << QStringLiteral("\"Category\" >= ? AND \"Category\" < ? AND "
                                         "substr(\"Category\", 1, ?) = ? COLLATE BINARY");
            select.params << code << nextPrefix(code) << code.size() << code;
        }
        query.narrowed = !code.isEmpty() && kind != core::HandheldKind::PocketPC && !inMyRecipes;
    } else {
        conditions << QStringLiteral("substr(\"Category\", 1, 2) > ''");
    }
    if (!filter.styleName.isEmpty()) {
        conditions << QStringLiteral("\"Style\" = ? COLLATE BINARY");
        select.params << lists.ConvertCat(filter.styleName, classify::ListKind::Style);
    }
    addStateConditions(conditions, filter.favorites, filter.imported, access);
    select.where = conditions.join(QStringLiteral(" AND "));
    return query;
}

QString exactCategoryCondition()
{
    return QStringLiteral("\"Category\" = ? COLLATE BINARY");
}

QString trimBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == QLatin1Char(' '))
        ++start;
    while (end > start && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

QStringList searchWords(const QString& text)
{
    return text.split(QLatin1Char(' '), Qt::KeepEmptyParts);
}

SearchPlan planSearch(const QStringList& words, bool indexAvailable)
{
    QStringList folded;
    for (const QString& word : words) {
        const QString f = word.toCaseFolded();
        if (!f.isEmpty() && !folded.contains(f))
            folded << f;
    }
    byLengthDescending(folded);

    SearchPlan plan;
    if (!indexAvailable) {
        plan.scanWords = folded;
        return plan;
    }
    QStringList narrowing; // ASCII runs of scanned words: they only narrow the rows
    for (const QString& word : std::as_const(folded)) {
        const bool allIndexable = std::all_of(word.begin(), word.end(), isIndexable);
        if (allIndexable && characterCount(word) >= 3) {
            if (plan.indexPhrases.size() < kMaxIndexPhrases)
                plan.indexPhrases << word;
            else
                plan.scanWords << word;
            continue;
        }
        plan.scanWords << word;
        qsizetype start = 0;
        while (start < word.size()) {
            while (start < word.size() && !isIndexable(word[start]))
                ++start;
            qsizetype end = start;
            while (end < word.size() && isIndexable(word[end]))
                ++end;
            if (end - start >= 3)
                narrowing << word.mid(start, end - start);
            start = end;
        }
    }
    byLengthDescending(narrowing);
    for (const QString& run : std::as_const(narrowing)) {
        if (plan.indexPhrases.size() >= kMaxIndexPhrases)
            break;
        if (!plan.indexPhrases.contains(run))
            plan.indexPhrases << run;
    }
    return plan;
}

QString matchExpression(const SearchPlan& plan)
{
    QStringList phrases;
    for (const QString& p : plan.indexPhrases)
        phrases << phrase(p);
    return phrases.join(QStringLiteral(" AND "));
}

QString asciiFoldExpression(const QString& operand)
{
    return QStringLiteral("lower(replace(replace(%1, '\u017F', 's'), '\u212A', 'k'))").arg(operand);
}

store::Select searchSelect(const QStringList& words, store::SearchField field, bool favorites,
                           bool imported, SearchEngine engine)
{
    const QString searched = store::searchColumn(field);
    store::Select select;
    select.table = store::kRecipeTable;
    select.columns = {kDL, kRecipeID, kTitle};
    if (field != store::SearchField::Title)
        select.columns << searched;
    const SearchPlan plan = planSearch(words, engine.index);
    // Many rows from the word index: walk the listing index in title order and
    // keep those; few: look them up and sort them. Without the word index every
    // row is read anyway, and sorting the matches beats reading in title order.
    const Access access = !plan.indexPhrases.isEmpty() && engine.manyMatches ? Access::TitleOrder
                                                                             : Access::Candidates;
    select.orderBy = titleOrder(access, engine.titleKeys);

    QStringList conditions;
    addStateConditions(conditions, favorites, imported, access);
    if (!plan.indexPhrases.isEmpty()) {
        const QString table = store::searchIndexTable(field);
        conditions << QStringLiteral("rowid IN (SELECT rowid FROM %1 WHERE %1 MATCH ?)").arg(table);
        select.params << matchExpression(plan);
    }
    if (!plan.scanWords.isEmpty()) {
        QStringList terms;
        const QString folded = QStringLiteral("instr(ufold(%1), ?) > 0").arg(quoted(searched));
        const QString quick =
            QStringLiteral("instr(%1, ?) > 0").arg(asciiFoldExpression(quoted(searched)));
        for (const QString& word : plan.scanWords) {
            const bool ascii = std::all_of(word.begin(), word.end(), [](QChar c) {
                return c.unicode() > 0 && c.unicode() < 0x80;
            });
            terms << (ascii && engine.asciiLower ? quick : folded);
            select.params << word;
        }
        conditions << allOf(terms, 0, terms.size());
    }
    select.where = conditions.join(QStringLiteral(" AND "));
    return select;
}

std::optional<double> numericValue(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    double value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::system().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace browser
