/*
 * Drives the recipe list of the main window: browse choices, a word search or a typed recipe
 * number come in, and a filled model, signals and prompter messages go out. Browse and search
 * share one path: empty the listing, run a query, then hand its records to the model or beep when
 * there are none. The go-to number is shared state: while it is 1 or more, a recipe opened by
 * number is on show and browse rebuilds leave the listing empty. Batch work reads the marks from
 * the database, not from the listing, so unlisted recipes take part. Setting a category or style
 * takes two steps: the marked rows are stored first, and the next pick in the matching list writes
 * the code.
 */
#include "browser/RecipeBrowser.h"

#include "browser/BatchOperations.h"
#include "browser/Marks.h"
#include "browser/Messages.h"
#include "browser/RecipeRows.h"
#include "classify/ClassificationLists.h"
#include "core/AppState.h"
#include "core/ErrorReport.h"
#include "core/Progress.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "editor/RecipeRecord.h"
#include "store/Connection.h"
#include "store/CurrentDatabase.h"
#include "store/DbError.h"
#include "store/RecipeCopy.h"
#include "store/RecipeDatabase.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace browser {

namespace {

const classify::ClassificationLists& noLists()
{
    // A function-local static outlives every call, so the returned reference stays valid while a
    // query is being built.
    static const classify::ClassificationLists empty;
    return empty;
}

} // namespace

int gotoNumberOf(const QString& text)
{
    const std::optional<double> value = numericValue(text);
    if (!value)
        return 0;
    // With the default rounding mode halves go to the even number, so 2.5 gives 2 and 3.5 gives 4.
    // The clamp has to come before the cast, because converting a double outside the range of int
    // is undefined.
    const double whole = std::nearbyint(*value);
    return int(std::clamp(whole, double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

RecipeBrowser::RecipeBrowser(core::Prompter& prompter, QObject* parent)
    : QObject(parent), m_prompter(prompter)
{
}

RecipeBrowser::~RecipeBrowser() = default;

const core::AppState& RecipeBrowser::app() const
{
    static const core::AppState defaults;
    return m_app ? *m_app : defaults;
}

void RecipeBrowser::setDatabase(store::CurrentDatabase* database)
{
    // The model's records come from the database in use until now, so they are released before the
    // pointer changes. No listingChanged is emitted here.
    clearListing();
    m_database = database;
}

store::Connection& RecipeBrowser::connection()
{
    if (!m_database)
        throw store::DbError(store::dberr::MissingFile,
                             QStringLiteral("No recipe database is open."));
    return m_database->connection();
}

void RecipeBrowser::clearListing()
{
    // Resets model and flags together but sends no signal; the methods that rebuild the listing
    // emit listingChanged themselves right after.
    m_model.clear();
    m_shown = false;
    m_foundNothing = false;
}

void RecipeBrowser::ShowRecipes()
{
    clearListing();
    m_listingKind = ListingKind::Browse;
    emit listingChanged();
    // Only a number of 1 or more holds the listing back. 0 (none) and -1 (the last number was not
    // found) both let it be built.
    if (m_gotoNumber >= 1 || !m_database || !m_database->isOpen())
        return;

    // Failing to prepare the title keys is no reason to show nothing: the query is then built
    // without them.
    bool titleKeys = true;
    try {
        titleKeys = ensureListingIndex(connection());
    } catch (const store::DbError&) {
        titleKeys = false;
    }
    const BrowseQuery query = core::atLabel(QStringLiteral("OverviewActivate"), [&] {
        return browseQuery(m_filter, m_lists ? *m_lists : noLists(), app().handheldKind,
                           m_database->InMyRecipes(), titleKeys);
    });
    // A listing that cannot be built is a failure of the database, told by the
    // fatal report as the word search tells it; only no rows is a beep.
    std::optional<store::RecordSet> records;
    core::atLabel(QStringLiteral("OverviewActivate1"),
                  [&] { records.emplace(connection(), query.select); });
    // Rows are counted before the exact-category filter is set, so the beep and the "found
    // nothing" flag speak of the query alone.
    if (records->recordCount() == 0) {
        m_foundNothing = true;
        emit listingChanged();
        m_prompter.beep();
        return;
    }
    core::atLabel(QStringLiteral("OverviewActivate1"), [&] {
        if (query.narrowed)
            records->setFilter(exactCategoryCondition(), {query.categoryCode});
    });
    m_model.setRecords(std::move(*records), {QString(), text::kIdHeader, text::kBrowseTitleHeader});
    m_shown = true;
    emit listingChanged();
}

void RecipeBrowser::dropPending()
{
    m_pendingCategory.reset();
    m_pendingStyle.reset();
}

void RecipeBrowser::reset()
{
    m_filter = BrowseFilter{};
    dropPending();
}

void RecipeBrowser::completePending(std::optional<QList<qint64>>& pending, const QString& column,
                                    bool isCategory, int entryIndex)
{
    if (!pending)
        return;
    // The rows are taken out and the optional is emptied before anything is checked or written, so
    // a stored batch is used by one pick at most, even when that pick is refused or the write
    // throws. Moving the list out does not empty the optional; the reset does.
    const QList<qint64> rows = std::move(*pending);
    pending.reset();
    const auto kind = isCategory ? classify::ListKind::Category : classify::ListKind::Style;
    // With a list of 5 entries, indexes 1 to 4 are accepted; 0, -1 (typed text) and 5 write
    // nothing.
    if (entryIndex <= 0 || !m_lists || entryIndex >= m_lists->mainWindowList(kind).size()) {
        emit statusLine(text::kStatusReclassifyDropped); // the first entry or none writes nothing
        return;
    }
    const core::ListEntry& entry = m_lists->mainWindowList(kind)[entryIndex];
    const QList<qint64> skipped = setCodeOnRows(connection(), rows, column,
                                                classify::codeFor(entry.itemNumber), m_progress);
    // Skipped rows are not reported as set: 12 rows with 2 skipped show 10. The name is filled in
    // last, so a percent marker inside it is not taken for a placeholder.
    emit statusLine((isCategory ? text::kStatusCategorySet : text::kStatusStyleSet)
                        .arg(rows.size() - skipped.size())
                        .arg(entry.name));
}

void RecipeBrowser::pickCategory(const QString& text, int entryIndex)
{
    // The pending write comes before the rebuild, so the new listing already reads the changed
    // codes. If the write throws, the filter keeps its old name.
    completePending(m_pendingCategory, QStringLiteral("Category"), true, entryIndex);
    m_filter.categoryName = text;
    ShowRecipes();
}

void RecipeBrowser::pickStyle(const QString& text, int entryIndex)
{
    completePending(m_pendingStyle, QStringLiteral("Style"), false, entryIndex);
    m_filter.styleName = text;
    ShowRecipes();
}

GotoOutcome RecipeBrowser::chooseCategory(const QString& text, const QString& numberText)
{
    // Unlike a single pick, this leaves a pending batch waiting. The new name shows in the listing
    // only when the number text leads gotoAction to rebuild it.
    m_filter.categoryName = text;
    return gotoAction(numberText);
}

GotoOutcome RecipeBrowser::chooseStyle(const QString& text, const QString& numberText)
{
    m_filter.styleName = text;
    return gotoAction(numberText);
}

QString RecipeBrowser::wordSearch(const QString& text)
{
    clearListing();
    m_listingKind = ListingKind::Search;
    emit listingChanged();
    const QString trimmed = trimBlanks(text);
    // A blank text ends here with an empty listing, without a beep and without the "found nothing"
    // flag.
    if (trimmed.isEmpty() || !m_database || !m_database->isOpen())
        return trimmed;

    store::Connection& db = connection();
    SearchEngine engine;
    {
        // The first search of a field builds its index, seconds in a large
        // database: the progress bar shows it.
        std::optional<core::ProgressRun> building;
        // The progress run starts with the first callback, so no bar appears if none comes, and it
        // ends with this block, before the search itself runs. A share of 0.375 advances it to 37.
        engine.index = store::ensureSearchIndex(db, m_searchMode, [&](double share) {
            if (!building)
                building.emplace(m_progress, 100);
            building->advance(int(share * 100));
        });
    }
    engine.titleKeys = store::ensureListingIndex(db);
    std::optional<store::RecordSet> records;
    // For "  red  wine " the trimmed text is "red  wine" and the words are "red", an empty one and
    // "wine".
    const QStringList words = searchWords(trimmed);
    core::atLabel(QStringLiteral("OverviewActivate1"), [&] {
        engine.asciiLower = store::engineLowerIsAscii(db);
        const SearchPlan plan = planSearch(words, engine.index);
        // This plan serves only to count the index matches; searchSelect is given the words
        // themselves. Without an indexed phrase, as for the single word "ab", there is nothing to
        // count and manyMatches stays false.
        if (!plan.indexPhrases.isEmpty())
            engine.manyMatches =
                store::countIndexMatches(db, m_searchMode, matchExpression(plan)) > kManyMatches;
        records.emplace(
            db, searchSelect(words, m_searchMode, m_filter.favorites, m_filter.imported, engine));
    });
    if (records->recordCount() == 0) {
        m_foundNothing = true;
        emit listingChanged();
        m_prompter.beep();
        return trimmed;
    }
    m_model.setRecords(std::move(*records), {QString(), text::kIdHeader, text::kSearchTitleHeader});
    m_shown = true;
    emit listingChanged();
    return trimmed;
}

GotoOutcome RecipeBrowser::gotoAction(const QString& numberText)
{
    // Kept for the outcome: if the form refuses to leave its recipe, gotoRefused puts this number
    // back.
    const int previous = m_gotoNumber;
    if (!trimBlanks(numberText).isEmpty() && !numericValue(numberText)) {
        m_gotoNumber = 0;
        m_prompter.inform(text::kNotARecipeNumber.arg(trimBlanks(numberText)));
        return {GotoOutcome::NotFound, 0};
    }
    m_gotoNumber = gotoNumberOf(numberText);
    // "0.4" rounds to 0 and "-3" stays -3; both list by the filters, as an empty box does.
    if (m_gotoNumber <= 0) {
        ShowRecipes();
        return {GotoOutcome::Listed, 0};
    }
    const bool found = core::atLabel(QStringLiteral("RecipeNo"), [&] {
        return connection()
                   .scalar(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"RecipeID\" = ?")
                               .arg(store::kRecipeTable),
                           {m_gotoNumber})
                   .toInt() > 0;
    });
    if (!found) {
        // With -1 the next ShowRecipes builds a listing again; the present one is left untouched.
        m_gotoNumber = -1;
        m_prompter.inform(text::kRecipeNotFound);
        return {GotoOutcome::NotFound, 0};
    }
    return {GotoOutcome::Opened, m_gotoNumber, previous};
}

std::optional<qint64> RecipeBrowser::listedRecipeNumber(int row) const
{
    if (m_gotoNumber > 0)
        return m_gotoNumber;
    const QString number = m_model.numberText(row).trimmed();
    // The cell may hold caption text instead of a number. Whatever else does not parse as a whole
    // number gives nothing as well.
    if (number.isEmpty() || number == text::kIdHeader || number.startsWith(QLatin1String("Use")))
        return std::nullopt;
    bool ok = false;
    const qint64 id = number.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

std::optional<QString> RecipeBrowser::toggleMark(int row)
{
    const std::optional<qint64> key = m_model.rowKey(row);
    if (!key)
        return std::nullopt;
    // The qualifier is needed because this member hides the free function of the same name. The
    // database is changed first and the model shows the mark it returned; if the row is gone, the
    // display stays as it was.
    const std::optional<QString> mark = browser::toggleMark(connection(), *key);
    if (mark)
        m_model.showMark(row, *mark);
    return mark;
}

void RecipeBrowser::selectAllDisplayed()
{
    // The keys are copied out first, because the rebuild below empties the model and the status
    // line still needs their number.
    const QList<qint64> rows = m_model.rowKeys();
    markRows(connection(), rows, m_progress);
    ShowRecipes();
    emit statusLine(text::kStatusSelected.arg(rows.size()));
}

void RecipeBrowser::deselectAll()
{
    const int cleared = clearAllMarks(connection(), m_progress);
    ShowRecipes();
    emit statusLine(text::kStatusDeselected.arg(cleared));
}

void RecipeBrowser::SelectMarkedPalm()
{
    const int recipes = core::atLabel(QStringLiteral("CopyMarkedToPalmA"),
                                      [&] { return int(store::recipeCount(connection())); });
    if (recipes == 0)
        return;
    const std::optional<QString> answer =
        m_prompter.input(text::kRandomPrompt, QString(), text::kRandomDefault);
    // Cancelling or an empty answer keeps the present marks. An answer such as "abc" goes on as a
    // count of 0, which removes all marks and selects none.
    if (!answer || answer->isEmpty())
        return;
    // With 1200 recipes, an answer of "5000" becomes 1200.
    const int count = randomCount(*answer, recipes);
    selectRandomRecipes(connection(), count, m_random ? *m_random : *QRandomGenerator::global(),
                        m_progress);
    ShowRecipes();
    emit statusLine(text::kStatusRandom.arg(count));
}

bool RecipeBrowser::confirmBatch(const QString& sentence, const QString& title, bool destructive)
{
    const QString question = text::batchConfirmation(sentence);
    return destructive ? m_prompter.confirmDestructive(question, title)
                       : m_prompter.confirm(question, title);
}

int RecipeBrowser::deleteRows(const QList<qint64>& rows)
{
    // Neither asks nor rebuilds the listing; both callers do that around it.
    store::DeleteContext context;
    context.recipes = &connection();
    context.databasePath = m_database->path();
    context.inMyRecipes = m_database->InMyRecipes();
    context.kind = app().handheldKind;
    context.pictures = m_pictures;

    // Without a pictures connection of the program's, the install folder's
    // pictures database serves this one batch.
    std::optional<store::Connection> ownPictures;
    // The context holds only a pointer, so the connection is declared outside this block to live
    // until the deletion has finished. Without a pictures database the pointer is null.
    if (!m_pictures) {
        ownPictures = store::availablePictures(app().installFolder);
        context.pictures = ownPictures ? &*ownPictures : nullptr;
    }
    const QList<store::Removal> results = store::deleteRecipes(context, rows, m_progress);
    // Counts the rows really removed: five results with one Missing and one Failed give 3.
    return int(std::count_if(results.begin(), results.end(), [](store::Removal d) {
        return d != store::Removal::Failed && d != store::Removal::Missing;
    }));
}

void RecipeBrowser::deleteSelected()
{
    if (!confirmBatch(text::kDeleteSelected, text::kDeleteSelectedTitle, true))
        return;
    // Read after the question has been answered, straight from the database.
    const QList<qint64> rows = store::markedRecipeRows(connection());
    if (rows.isEmpty())
        return;
    const int deleted = deleteRows(rows);
    ShowRecipes();
    emit statusLine(text::kStatusDeleted.arg(deleted));
}

bool RecipeBrowser::deleteRecipe(qint64 row)
{
    if (!m_prompter.confirmDestructive(
            editor::deleteQuestion(m_database && m_database->InMyRecipes())))
        return false;
    const int deleted = deleteRows({row});
    ShowRecipes();
    emit statusLine(text::kStatusDeleted.arg(deleted));
    return true;
}

void RecipeBrowser::makePending(std::optional<QList<qint64>>& pending, const QString& sentence,
                                const QString& title, const QString& nextStep)
{
    // Nothing marked is said before the question, which would otherwise be
    // answered for nothing.
    if (store::markedRecipeRows(connection()).isEmpty()) {
        // With nothing marked, an earlier pending batch is dropped too, whereas answering No below
        // keeps it.
        pending.reset();
        m_prompter.inform(text::kNothingMarked, title, core::Icon::Information);
        return;
    }
    if (!confirmBatch(sentence, title))
        return;
    // This list is fixed from here on: marks changed before the pick do not alter which rows are
    // written.
    QList<qint64> rows = store::markedRecipeRows(connection());
    if (rows.isEmpty()) {
        pending.reset(); // nothing marked: the next pick has nothing to write
        return;
    }
    // The size is read before the list is moved into the pending batch.
    emit statusLine(nextStep.arg(rows.size()));
    pending = std::move(rows);
}

void RecipeBrowser::setCategoryForSelected()
{
    makePending(m_pendingCategory, text::kSetCategory, text::kSetCategoryTitle, text::kPickCategory);
}

void RecipeBrowser::setStyleForSelected()
{
    makePending(m_pendingStyle, text::kSetStyle, text::kSetStyleTitle, text::kPickStyle);
}

} // namespace browser
