/*
 * Checks that a recipe search gives the same answer whichever way the engine finds the words, and
 * that the word indexes stay in step with the recipe table. The helper search() runs the query
 * built for one way, while reference() works out the expected rows with a plain scan in C++, so
 * the two can be compared on fixed and on generated data. Other tests go through m_browser to
 * cover modes, boxes, beeps and progress. The rest work on the index itself: its letter folding,
 * its triggers, the batch feed that stands in for them, and a database that refuses to take an
 * index.
 */
#include "BrowserFixture.h"
#include "browser/ListingQuery.h"
#include "store/RecordSet.h"
#include "store/SearchIndex.h"

#include <QRandomGenerator>
#include <algorithm>
#include <map>
#include <random>

using store::SearchField;

namespace {

// How a search finds the words: through the word index (and the quick scan for
// short words), the rows found sorted or read in title order; by the quick scan
// alone; or by scanning the fully folded text.
enum Way
{
    Indexed,
    IndexedInTitleOrder,
    QuickScan,
    FoldedScan
};

class SearchTest : public BrowserTest
{
protected:
    // The recipe numbers a search query finds, in listing order.
    QList<qint64> search(const QString& text, SearchField field, Way way, bool favorites = false,
                         bool imported = false)
    {
        // The way becomes three switches. Both indexed ways set index and differ in manyMatches
        // alone; QuickScan leaves index off but keeps asciiLower; FoldedScan has all three off.
        browser::SearchEngine engine;
        engine.index = way == Indexed || way == IndexedInTitleOrder;
        engine.asciiLower = way != FoldedScan;
        engine.manyMatches = way == IndexedInTitleOrder;
        EXPECT_TRUE(store::ensureListingIndex(db()));
        if (engine.index) {
            // Built on first use for this field and found again afterwards, so a test may search
            // without preparing the index. A failure here is reported as such, not hidden by a
            // fallback to scanning.
            EXPECT_TRUE(store::ensureSearchIndex(db(), field));
        }
        const QString trimmed = browser::trimBlanks(text);
        // Blank text has no words to search for, so it finds nothing instead of running a query
        // without a condition.
        if (trimmed.isEmpty())
            return {};
        store::RecordSet records(db(), browser::searchSelect(browser::searchWords(trimmed), field,
                                                             favorites, imported, engine));
        QList<qint64> ids;
        // Record positions count from 1 to recordCount() inclusive, not from 0.
        for (int row = 1; row <= records.recordCount(); ++row) {
            records.moveTo(row);
            ids << records.field(1).toLongLong();
        }
        return ids;
    }

    // What a plain scan finds: every word occurs in the field's text, letter case
    // folded, as a plain run of characters.
    QList<qint64> reference(const QString& text, SearchField field, bool imported = false)
    {
        // Trimming and word splitting are shared with search(), so the comparison tests the
        // matching and not the splitting of the text.
        const QString trimmed = browser::trimBlanks(text);
        if (trimmed.isEmpty())
            return {};
        const QStringList words = browser::searchWords(trimmed);
        QList<qint64> ids;
        // The column name is put into the statement as text because SQL cannot bind an identifier;
        // the Ignore value is bound. There is no ORDER BY, so callers sort both sides before
        // comparing.
        store::Query query(db(),
                           QStringLiteral("SELECT RecipeID, \"%1\" FROM CRecipe WHERE Ignore = ?")
                               .arg(store::searchColumn(field)),
                           {imported ? QStringLiteral("2") : QStringLiteral("0")});
        while (query.next()) {
            // A null text matches no word, as in SQL.
            if (query.value(1).isNull())
                continue;
            const QString folded = query.value(1).toString().toCaseFolded();
            // The words may stand in any order and may overlap, but each has to occur: "pie 50%"
            // finds "50% off pie" and not "Grandma's Pie".
            const bool all = std::all_of(words.begin(), words.end(), [&](const QString& w) {
                return folded.contains(w.toCaseFolded());
            });
            if (all)
                ids << query.value(0).toLongLong();
        }
        return ids;
    }

    // Takes its own copy, so the caller's list keeps the listing order for later comparisons.
    static QList<qint64> sorted(QList<qint64> ids)
    {
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(SearchTest, WordsAreDataAndCaseIsIgnored)
{
    openDatabase();
    // A recipe's number is its place in this list, counted from 1. The titles bring in quotes,
    // LIKE wildcards, a backslash, non-Latin scripts and a tab; the null pointer makes recipe 14 a
    // recipe with a null title.
    const char* titles[] = {"Pie With Apples",
                            "Apple Crumble",
                            "Grandma's Pie",
                            "The \"Best\" Stew",
                            "5* Chili",
                            "100% Rye Bread",
                            "Under_score Soup",
                            "Back\\slash Cake",
                            "CRÈME BRÛLÉE",
                            "Борщ по-киевски",
                            "ΣΟΥΠΑ",
                            "Straße Pie",
                            "Fish 'n' Chips",
                            nullptr,
                            "50% off pie",
                            "apple_pie",
                            "Apple Pie",
                            "Tab\there"};
    qint64 id = 0;
    for (const char* title : titles)
        add(++id, title ? QString::fromUtf8(title) : QString());

    struct Case
    {
        const char* text;
        QList<qint64> expected; // in title order
    };
    // Special characters have to be taken literally. As a LIKE wildcard, "e_p" would also find
    // "Apple Pie" (17), but the answer is 16 alone, and "%" finds just the two titles that contain
    // it. Blanks separate words but a tab does not: "b\th" is one word, found inside "Tab\there".
    const Case cases[] = {
        {"apple pie", {17, 16, 1}},
        {"  apple  pie  ", {17, 16, 1}},
        {"PIE apple", {17, 16, 1}},
        {"Grandma's", {3}},
        {"'", {13, 3}},
        {"\"best\"", {4}},
        {"\"", {4}},
        {"5*", {5}},
        {"*", {5}},
        {"100%", {6}},
        {"%", {6, 15}},
        {"e_p", {16}},
        {"_", {16, 7}},
        {"back\\slash", {8}},
        {"\\", {8}},
        {"crème", {9}},
        {"brûlée crème", {9}},
        {"борщ", {10}},
        {"σουπα", {11}},
        {"STRAßE", {12}},
        {"ap", {2, 17, 16, 1}},
        {"pie 50%", {15}},
        {"b\th", {18}},
        {"b\tx", {}},
        {"tab\th", {18}},
        {"apple crumble pie", {}},
        {"   ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        // The order is compared here too, so each way has to sort by title and not merely find the
        // right rows.
        for (Way way : {Indexed, IndexedInTitleOrder, QuickScan, FoldedScan})
            EXPECT_EQ(search(text, SearchField::Title, way), c.expected) << way;
        // Checks the hand-written expectation against the plain scan, with both sides sorted by
        // number because the scan has no title order.
        EXPECT_EQ(sorted(reference(text, SearchField::Title)), sorted(c.expected));
    }
}

TEST_F(SearchTest, BrowserSearchListsByModeWithTheBoxes)
{
    openDatabase();
    add(1, QStringLiteral("Scones"),
        {{"Ingredients", "2~c Flour~1~ts Salt~"}, {"Directions", "!!Rub in."}});
    add(2, QStringLiteral("Bread"), {{"Ingredients", "4~c FLOUR~"}, {"Ignore", "2"}, {"Fav", "1"}});
    add(3, QStringLiteral("Cake"), {{"Ingredients", "1~c flour~"}, {"Ignore", "2"}});
    add(4, QStringLiteral("Salad"), {{"Ingredients", "1~ea Lettuce~"}, {"Ignore", "2"}});
    add(5, QStringLiteral("Hidden Flour"), {{"Ingredients", "1~c flour~"}, {"Ignore", "1"}});

    m_browser->setSearchMode(SearchField::Ingredients);
    // The call returns the text it searched for, with the outer blanks removed.
    EXPECT_EQ(m_browser->wordSearch(QStringLiteral("  flour ")), QStringLiteral("flour"));
    // Recipes 2, 3 and 5 contain flour as well, but without the imported box just those with
    // Ignore 0 are listed.
    EXPECT_EQ(listed(), (QList<qint64>{1}));
    EXPECT_EQ(m_browser->listingKind(), browser::ListingKind::Search);

    // The box switches the search to recipes with Ignore 2 instead of adding them, so recipe 1
    // disappears. The new value is followed by a new search before the listing is checked.
    m_browser->setImported(true);
    m_browser->wordSearch(QStringLiteral("flour"));
    EXPECT_EQ(listed(), (QList<qint64>{2, 3}));
    browser::ListingModel* model = m_browser->model();
    // A search outside the titles adds a fourth column with the text that was searched.
    ASSERT_EQ(model->columnCount(), 4);
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(),
              QStringLiteral("Use spacebar to select recipes"));
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Ingredients"));
    EXPECT_EQ(model->index(0, 3).data().toString(), QStringLiteral("4~c FLOUR~"));

    // Narrows the imported recipes further to those with Fav 1, which leaves Bread.
    m_browser->setFavorites(true);
    m_browser->wordSearch(QStringLiteral("flour"));
    EXPECT_EQ(listed(), (QList<qint64>{2}));

    // The title mode has three columns; the category and style choice does not apply.
    m_browser->setFavorites(false);
    m_browser->setImported(false);
    m_browser->pickCategory(QStringLiteral("Desserts"), 2);
    m_browser->setSearchMode(SearchField::Title);
    m_browser->wordSearch(QStringLiteral("SCONES"));
    EXPECT_EQ(listed(), (QList<qint64>{1}));
    EXPECT_EQ(model->columnCount(), 3);

    // Nothing found: a beep; only blanks: no search, no beep.
    const int before = beeps();
    m_browser->wordSearch(QStringLiteral("nothing"));
    EXPECT_FALSE(m_browser->isShown());
    EXPECT_EQ(beeps(), before + 1);
    // A blank search returns an empty text, and the beep count below has to stay where the failed
    // search left it.
    EXPECT_EQ(m_browser->wordSearch(QStringLiteral("     ")), QString());
    EXPECT_EQ(beeps(), before + 1);
}

// The word index folds letter case with the engine's own rules; the search trusts
// it for printable ASCII only. This holds when exactly the same non-ASCII
// characters fold to each ASCII character under both foldings.
// The first search of a field builds its index and shows it on the progress
// bar; later searches find the index and show nothing.
TEST_F(SearchTest, TheFirstSearchOfAFieldShowsTheIndexBeingBuilt)
{
    openDatabase();
    {
        // One transaction for the 25000 inserts; a commit for each row would make the test very
        // slow.
        store::Transaction transaction(db());
        for (int id = 1; id <= 25000; ++id)
            add(id, QStringLiteral("Recipe %1").arg(id), {{"Directions", "!!Bake."}});
        transaction.commit();
    }
    RecordingProgress progress;
    m_browser->setProgress(&progress);
    m_browser->setSearchMode(SearchField::Directions);
    m_browser->wordSearch(QStringLiteral("bake"));
    EXPECT_EQ(progress.starts, QList<int>{100});
    // The values are percentages: 10000 of 25000 rows come to 40 and 20000 to 80, and the last
    // value closes the bar at 100.
    EXPECT_EQ(progress.values, (QList<int>{40, 80, 100}));
    EXPECT_EQ(progress.finishes, 1);
    EXPECT_EQ(listed().size(), 25000);
    m_browser->wordSearch(QStringLiteral("bake"));
    // Still one start after the second search, so the index was not built again.
    EXPECT_EQ(progress.starts.size(), 1);
}

TEST_F(SearchTest, EngineFoldingAgreesWithTheProgramOnAscii)
{
    openDatabase();
    // The test writes straight into the index table below, so the table has to exist first.
    ASSERT_TRUE(store::ensureSearchIndex(db(), SearchField::Title));
    const QString table = store::searchIndexTable(SearchField::Title);
    // Stands on both sides of the tested character, so that text and phrase are three characters
    // long and a match depends on the middle one alone.
    const QChar mark(0x01);
    {
        store::Transaction transaction(db());
        for (char32_t c = 0x80; c < 0x20000; ++c) {
            // Surrogates are halves of a UTF-16 pair and not characters of their own, so they
            // cannot be stored as text.
            if (c >= 0xD800 && c < 0xE000)
                continue;
            // The code point serves as the row number, so a match names the character directly. No
            // recipe is needed behind it.
            db().execute(QStringLiteral("INSERT INTO %1(rowid, Title) VALUES (?, ?)").arg(table),
                         {qint64(c), QString(mark) + QString::fromUcs4(&c, 1) + mark});
        }
        transaction.commit();
    }
    std::map<char32_t, QChar> engine;
    // Printable ASCII without the blank, from ! to ~.
    for (char16_t x = 0x21; x < 0x7f; ++x) {
        QString phrase = QString(mark) + QChar(x) + mark;
        // Inside a quoted FTS5 phrase a quotation mark is written twice; without this the phrase
        // for that character would end early.
        phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        store::Query query(db(), QStringLiteral("SELECT rowid FROM %1 WHERE %1 MATCH ?").arg(table),
                           {QLatin1Char('"') + phrase + QLatin1Char('"')});
        // A character can match both cases of a letter. Capitals come first in ASCII, so the small
        // letter is written last and stays: the Kelvin sign matches K, then k, and ends as k.
        while (query.next())
            engine[char32_t(query.value(0).toLongLong())] = QChar(x);
    }
    std::map<char32_t, QChar> program;
    for (char32_t c = 0x80; c < 0x20000; ++c) {
        if (c >= 0xD800 && c < 0xE000)
            continue;
        const QString folded = QString::fromUcs4(&c, 1).toCaseFolded();
        for (QChar f : folded) {
            if (f.unicode() < 0x80) {
                // The map holds one ASCII character for each source character, so a folding that
                // mixes ASCII into a longer result could not be compared and stops the test.
                ASSERT_EQ(folded.size(), 1)
                    << "U+" << std::hex << unsigned(c) << " folds to several";
                program[c] = f.toLower();
            }
        }
    }
    // Equal maps mean the same characters on both sides with the same results; an extra folding in
    // either one fails.
    EXPECT_EQ(engine, program);

    // The quick scan's folding gives the same ASCII characters in the same places.
    ASSERT_TRUE(store::engineLowerIsAscii(db()));
    // The numbers are the same range in decimal: 128 to 131071 is 0x80 to 0x1FFFF, and 55296 to
    // 57343 are the surrogates left out.
    store::Query quick(db(), QStringLiteral("WITH RECURSIVE n(c) AS (SELECT 128 UNION ALL "
                                            "SELECT c + 1 FROM n WHERE c < 131071) "
                                            "SELECT c, %1 FROM n WHERE c < 55296 OR c > 57343")
                                 .arg(browser::asciiFoldExpression(QStringLiteral("char(c)"))));
    int checked = 0;
    while (quick.next()) {
        const char32_t c = char32_t(quick.value(0).toLongLong());
        const QString folded = quick.value(1).toString();
        const auto found = program.find(c);
        // A character that the program folds to ASCII has to give exactly that character here. For
        // any other, the result may hold no ASCII at all, or the quick scan could find a word that
        // is not there.
        if (found != program.end())
            ASSERT_EQ(folded, QString(found->second)) << "U+" << std::hex << unsigned(c);
        else
            ASSERT_TRUE(std::all_of(folded.begin(), folded.end(),
                                    [](QChar f) { return f.unicode() >= 0x80; }))
                << "U+" << std::hex << unsigned(c);
        ++checked;
    }
    // 131072 - 128 - 2048 = 128896 characters. Without this count a query that returned no rows
    // would pass unnoticed.
    EXPECT_EQ(checked, 0x20000 - 0x80 - 0x800);
}

TEST_F(SearchTest, IndexEqualsScanOnAGeneratedDatabase)
{
    openDatabase();
    // Chosen to make the ways disagree if they can: case pairs in several scripts, letters with
    // unusual foldings, wildcards, quotes and words of one or two characters. The literal before
    // "elvin" is split because a hex escape takes in every hex digit that follows, and e is one.
    const QStringList vocabulary = {"apple",
                                    "Apple",
                                    "APPLES",
                                    "pie",
                                    "crumble",
                                    "flour",
                                    "Flour",
                                    "sugar",
                                    "butter",
                                    "salt",
                                    "crème",
                                    "CRÈME",
                                    "brûlée",
                                    "Straße",
                                    "STRASSE",
                                    "borscht",
                                    "Борщ",
                                    "БОРЩ",
                                    "σοφία",
                                    "ΣΟΦΊΑ",
                                    "sofia",
                                    "ſauce",
                                    "\xE2\x84\xAA"
                                    "elvin",
                                    "KILO",
                                    "İstanbul",
                                    "istanbul",
                                    "ǅemal",
                                    "100%",
                                    "50%",
                                    "a_b",
                                    "a%b",
                                    "*",
                                    "**",
                                    "\"quoted\"",
                                    "it's",
                                    "back\\slash",
                                    "x",
                                    "xy",
                                    "ab",
                                    "tomato-basil",
                                    "1/2",
                                    "½",
                                    "c",
                                    "tb",
                                    "ts",
                                    "~",
                                    "!!",
                                    "日本料理",
                                    "ramen"};
    // The fixed seed repeats the same data and queries, so a failure can be looked into again.
    std::mt19937 random(7);
    auto pick = [&] { return vocabulary[int(random() % unsigned(vocabulary.size()))]; };
    auto sentence = [&](int words) {
        QStringList parts;
        for (int i = 0; i < words; ++i)
            parts << pick();
        // The remainder is 0 about one time in three, and then the words are joined by ~ instead
        // of a blank. This puts words next to a character that is no blank.
        return parts.join(random() % 3 ? QStringLiteral(" ") : QStringLiteral("~"));
    };
    {
        store::Transaction transaction(db());
        // About one recipe in ten gets Ignore 2, so the searches also have rows to leave out and
        // the imported search at the end has rows to find.
        for (int id = 1; id <= 3000; ++id)
            add(id, sentence(1 + int(random() % 5)),
                {{"Ingredients", sentence(8)},
                 {"Directions", QStringLiteral("!!") + sentence(15)},
                 {"Ignore", random() % 10 ? "0" : "2"}});
        transaction.commit();
    }
    // Queries: whole words, pieces of words in changed letter case, and mixes.
    auto piece = [&] {
        const QString word = pick();
        const int start = int(random() % unsigned(word.size()));
        // The length runs from 1 to what is left of the word: "crumble" from position 2 has five
        // characters left, so a length of 3 gives "umb", or "UMB" in upper case. No piece is
        // empty.
        const int length =
            1 + int(random() % unsigned(std::max<qsizetype>(1, word.size() - start)));
        QString part = word.mid(start, length);
        return random() % 2 ? part.toUpper() : part;
    };
    // 150 texts in three fields, each searched in four ways and compared with one plain scan.
    for (int i = 0; i < 150; ++i) {
        QStringList words;
        const int count = 1 + int(random() % 3);
        for (int w = 0; w < count; ++w)
            words << (random() % 2 ? pick() : piece());
        const QString text = words.join(QLatin1Char(' '));
        for (SearchField field :
             {SearchField::Title, SearchField::Ingredients, SearchField::Directions}) {
            SCOPED_TRACE(text.toStdString() + " in " + store::searchColumn(field).toStdString());
            const QList<qint64> expected = reference(text, field);
            const QList<qint64> indexed = search(text, field, Indexed);
            EXPECT_EQ(sorted(indexed), sorted(expected));
            // The same rows in the same order, however they are found.
            EXPECT_EQ(sorted(search(text, field, IndexedInTitleOrder)), sorted(indexed));
            // Compared unsorted, so both scans must also list the rows in the order of the indexed
            // search.
            EXPECT_EQ(search(text, field, QuickScan), indexed);
            EXPECT_EQ(search(text, field, FoldedScan), indexed);
        }
    }
    // The same comparison for the imported recipes, which the loop above leaves out.
    EXPECT_EQ(sorted(search(QStringLiteral("apple"), SearchField::Title, Indexed, false, true)),
              sorted(reference(QStringLiteral("apple"), SearchField::Title, true)));
}

TEST_F(SearchTest, IndexFollowsEveryChangeAndStaysOutOfTheTableList)
{
    openDatabase();
    add(1, QStringLiteral("Lemon Tart"));
    add(2, QStringLiteral("Lime Pie"));
    ASSERT_TRUE(store::ensureSearchIndex(db(), SearchField::Title));
    EXPECT_TRUE(store::hasSearchIndex(db(), SearchField::Title));
    // Each field has its own index, so building the one for titles does not make the others.
    EXPECT_FALSE(store::hasSearchIndex(db(), SearchField::Directions));
    ASSERT_TRUE(store::ensureListingIndex(db()));
    // The helper tables behind a word index are real tables in SQLite, and the catalog has to
    // leave them out of its list.
    EXPECT_EQ(store::Catalog(db()).tables(), QStringList{QStringLiteral("CRecipe")});

    add(3, QStringLiteral("Lemon Curd"));
    db().execute(QStringLiteral("UPDATE CRecipe SET Title = 'Orange Tart' WHERE RecipeID = 1"));
    // Changes a column outside the title index, and the delete after it then has to remove the
    // same row's words correctly.
    db().execute(QStringLiteral("UPDATE CRecipe SET DL = '+' WHERE RecipeID = 2"));
    db().execute(QStringLiteral("DELETE FROM CRecipe WHERE RecipeID = 2"));
    // Recipe 1 was a Lemon Tart when the index was built. Finding it here would mean the update
    // left its old words behind.
    EXPECT_EQ(search(QStringLiteral("lemon"), SearchField::Title, Indexed), (QList<qint64>{3}));
    EXPECT_EQ(search(QStringLiteral("tart"), SearchField::Title, Indexed), (QList<qint64>{1}));
    EXPECT_EQ(search(QStringLiteral("lime"), SearchField::Title, Indexed), QList<qint64>{});

    // A recipe table made anew (its triggers went with the old one) gets a fresh index.
    store::Catalog(db()).dropTable(QStringLiteral("CRecipe"));
    // SQLite drops a table's triggers with it, so recipe 7 is inserted with nothing keeping an
    // index. The search below finds it because it builds the index anew from the rows already
    // there.
    store::Catalog(db()).createTable(store::recipeTableDef(store::RecipeLayout::Standard));
    add(7, QStringLiteral("Lemon Sorbet"));
    EXPECT_FALSE(store::hasSearchIndex(db(), SearchField::Title));
    EXPECT_EQ(search(QStringLiteral("lemon"), SearchField::Title, Indexed), (QList<qint64>{7}));
}

// A batch that feeds the indexes itself: what it adds is found in every field,
// and once the feed is gone the triggers take over again, also for the rows it
// fed (an update or delete hands the index the text the feed put in).
TEST_F(SearchTest, ABatchFeedFillsTheIndexesAndGivesTheWorkBackToTheTriggers)
{
    openDatabase();
    add(1, QStringLiteral("Lemon Tart"));
    const SearchField fields[] = {SearchField::Title, SearchField::Ingredients,
                                  SearchField::Directions};
    // The indexes are made before the feed exists, so the feed has indexes to fill and triggers to
    // switch off.
    for (const SearchField field : fields)
        ASSERT_TRUE(store::ensureSearchIndex(db(), field));
    const QVariantMap text{{QStringLiteral("Ingredients"), QStringLiteral("20~c Quinces~")},
                           {QStringLiteral("Directions"), QStringLiteral("!!Poach gently.")}};
    {
        // The feed lasts as long as this block. The searches and changes after it rely on the
        // triggers being back.
        store::SearchIndexFeed feed(db());
        for (int id = 2; id <= 4; ++id) {
            add(id, QStringLiteral("Quince Jelly %1").arg(id), text);
            // The number makes the phrase match one recipe, so the counts of 0 and 1 speak for the
            // row just added.
            const QString phrase = QStringLiteral("\"Jelly %1\"").arg(id);
            // The triggers are off: the recipe reaches the index through the feed only.
            EXPECT_EQ(store::countIndexMatches(db(), SearchField::Title, phrase), 0);
            // The row number has to be read right after the insert, because a later insert on this
            // connection would replace it.
            feed.added(QStringLiteral("main"), db().lastInsertRowId());
            feed.keep();
            feed.write();
            // Found once the row has been added, kept and written, while the feed is still in
            // place.
            EXPECT_EQ(store::countIndexMatches(db(), SearchField::Title, phrase), 1);
        }
    }
    EXPECT_EQ(search(QStringLiteral("quince jelly"), SearchField::Title, Indexed),
              (QList<qint64>{2, 3, 4}));
    EXPECT_EQ(search(QStringLiteral("quinces"), SearchField::Ingredients, Indexed),
              (QList<qint64>{2, 3, 4}));
    EXPECT_EQ(search(QStringLiteral("poach"), SearchField::Directions, Indexed),
              (QList<qint64>{2, 3, 4}));

    add(5, QStringLiteral("Quince Paste"), text);
    // Recipes 3 and 4 came in through the feed, so this update and the delete test whether the
    // triggers can take out words they did not put in.
    db().execute(QStringLiteral("UPDATE CRecipe SET Title = 'Pear Jelly' WHERE RecipeID = 3"));
    db().execute(QStringLiteral("DELETE FROM CRecipe WHERE RecipeID = 4"));
    for (const SearchField field : fields) {
        const QString table = store::searchIndexTable(field);
        // FTS5 takes commands as an insert into a column named like the table, hence the name
        // twice. The statement fails if the index is damaged, which the searches below might not
        // show.
        db().execute(QStringLiteral("INSERT INTO %1(%1) VALUES ('integrity-check')").arg(table));
    }
    // Recipe 3 is now Pear Jelly and recipe 4 is gone, while recipe 5 was indexed by the triggers.
    EXPECT_EQ(search(QStringLiteral("quince"), SearchField::Title, Indexed), (QList<qint64>{2, 5}));
    EXPECT_EQ(search(QStringLiteral("jelly"), SearchField::Title, Indexed), (QList<qint64>{3, 2}));
    // The new title of recipe 3 leaves its directions findable, and its place in the list follows
    // the new title.
    EXPECT_EQ(search(QStringLiteral("poach"), SearchField::Directions, Indexed),
              (QList<qint64>{3, 2, 5}));

    // With a trigger of someone else in the database the feed switches nothing
    // off: the triggers index what the batch inserts.
    db().execute(QStringLiteral("CREATE TABLE Journal (note TEXT)"));
    db().execute(QStringLiteral("CREATE TRIGGER journal AFTER INSERT ON CRecipe BEGIN "
                                "INSERT INTO Journal VALUES (new.Title); END"));
    {
        // The feed is never told about recipe 6, so the search below can find it only through the
        // triggers.
        store::SearchIndexFeed feed(db());
        add(6, QStringLiteral("Medlar Jelly"));
    }
    EXPECT_EQ(search(QStringLiteral("medlar"), SearchField::Title, Indexed), (QList<qint64>{6}));
    // One row shows that the other trigger ran for the insert, and ran once.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Journal")).toInt(), 1);
}

TEST_F(SearchTest, ADatabaseThatCannotTakeTheIndexIsScanned)
{
    openDatabase();
    add(1, QStringLiteral("Lemon Tart"));
    add(2, QStringLiteral("Lime Pie"));
    // Makes SQLite refuse writes on this connection. It comes after the recipes are added, since
    // they could not be stored any more.
    db().execute(QStringLiteral("PRAGMA query_only = 1"));
    // The refusal comes back as false, and the browser then still finds the recipe, in any letter
    // case, without an index.
    EXPECT_FALSE(store::ensureSearchIndex(db(), SearchField::Title));
    m_browser->wordSearch(QStringLiteral("LEMON"));
    EXPECT_EQ(listed(), (QList<qint64>{1}));
}

TEST_F(SearchTest, BadInputGivesTheStatedResult)
{
    openDatabase();
    add(1, QStringLiteral("Lemon Tart"));
    // U+FFFD is what a lone surrogate usually turns into when text is converted to UTF-8. With
    // this title in place, such a conversion would give the surrogate case below a false match.
    add(2, QString(QChar(0xFFFD)) + QStringLiteral(" odd"));

    struct Case
    {
        const char* name;
        QString text;
        QList<qint64> expected;
    };
    QString longWord(10000, QLatin1Char('a'));
    QString manyWords;
    for (int i = 0; i < 2500; ++i)
        manyWords += QString::number(i) + QLatin1Char(' ');
    // One word repeated 3000 times asks for no more than the word once, so recipe 1 is still
    // found.
    QString repeated;
    for (int i = 0; i < 3000; ++i)
        repeated += QStringLiteral("lem ");
    // The control and zero characters count as part of the word. If the text were cut at the zero,
    // "lem" would remain and find recipe 1.
    const Case cases[] = {
        {"one word of 10 000 characters", longWord, {}},
        {"2 500 different words", manyWords, {}},
        {"the same short word 3 000 times", repeated, {1}},
        {"control characters", QStringLiteral("lem\x01on \x07"), {}},
        {"a zero character", QStringLiteral("lem") + QChar(0) + QStringLiteral("on"), {}},
        {"a lone surrogate matches no replacement character", QString(QChar(0xD800)), {}},
        {"only blanks", QString(200, QLatin1Char(' ')), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Way way : {Indexed, IndexedInTitleOrder, QuickScan, FoldedScan})
            EXPECT_EQ(search(c.text, SearchField::Title, way), c.expected) << way;
        // The same text also goes through the browser, which chooses the way to search by itself.
        m_browser->wordSearch(c.text);
        EXPECT_EQ(listed(), c.expected);
    }
}

} // namespace
