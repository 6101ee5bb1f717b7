/*
 * Copies or moves recipes, one per call, from an open source database into another one. The
 * target, and in some cases the pictures file, is attached to the source's connection, so one
 * connection reads, writes and deletes on both sides. open() has to succeed first: it settles the
 * copy path and the target's columns, which copy() and its helpers then rely on. copy() reads the
 * source row, lets copyOne() map and store it for that path, and then sees to the picture and, for
 * a move, the source row. Transactions nest three deep (group, recipe, store attempt), so a
 * failure takes back as little as possible. finish() commits the last group and detaches the
 * files.
 */
#include "store/RecipeCopy.h"

#include "core/ErrorReport.h"
#include "store/Catalog.h"
#include "store/Connection.h"
#include "store/DbError.h"
#include "store/RecipeDatabase.h"
#include "store/RecipeDelete.h"
#include "store/RecipeNumbers.h"
#include "store/SearchIndex.h"
#include "store/TitleKeys.h"
#include "store/detail/Sqlite.h"

#include <QFileInfo>
#include <cmath>
#include <functional>
#include <utility>

namespace store {

namespace {

// Schema names on the source's connection. The ATTACH and DETACH statements and several queries
// spell them out as literals, so a change here has to be made there too.
const QString kTarget = QStringLiteral("zx_target");
const QString kPictures = QStringLiteral("zx_pictures");

// Work is committed after this many recipes or this much time, whichever first.
constexpr int kCommitEvery = 500;
// Looked at only when a recipe has ended; no timer commits a group while no copy() call is made.
constexpr int kCommitAfterMs = 500;

// Null and empty text count as empty; 0 and a single blank do not.
bool isEmptyValue(const QVariant& value)
{
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

// The spellings are compared first, then the canonical paths, which resolve links and relative
// parts. A file that does not exist has an empty canonical path, so two missing files do not pass
// as one.
bool sameFile(const QString& a, const QString& b)
{
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

// One source recipe as two parallel lists in the table's column order, for access by name or by
// position.
struct CopyBatch::SourceRow
{
    qint64 rowId = 0;
    QStringList names;
    QVariantList values;

    // A name the source lacks gives an invalid variant, which reads as empty text or 0, so callers
    // need not know the source's layout.
    QVariant value(const QString& name) const
    {
        for (int i = 0; i < names.size(); ++i) {
            if (names[i].compare(name, Qt::CaseInsensitive) == 0)
                return values[i];
        }
        return {};
    }
    // Positions count from 0 and must not be negative; one past the end gives an empty variant, so
    // a source with fewer columns can be read.
    QVariant at(int position) const
    {
        return position < values.size() ? values[position] : QVariant();
    }
};

// Only stores its arguments; attaching and the choice of path wait for open().
CopyBatch::CopyBatch(Connection& source, QString sourcePath, QString targetPath, bool move,
                     CopyOptions options, CopyNotices notices)
    : m_source(source), m_sourcePath(std::move(sourcePath)), m_targetPath(std::move(targetPath)),
      m_move(move), m_options(std::move(options)), m_notices(std::move(notices))
{
}

// For an unsupported category the detail is the recipe's title and goes in front of the fixed
// text. The failure kinds for copies and pictures ignore the detail.
QString noticeText(const CopyNotice& notice)
{
    switch (notice.kind) {
    case CopyNotice::Kind::NumberFailed:
        return notice.detail;
    case CopyNotice::Kind::UnsupportedCategory:
        return notice.detail + copytext::kUnsupportedCategory;
    case CopyNotice::Kind::CopyFailed:
        return copytext::kCopyFailed;
    case CopyNotice::Kind::CopyToMyRecipesFailed:
        return copytext::kCopyToMyRecipesFailed;
    case CopyNotice::Kind::PictureFailed:
        return copytext::kPictureFailed;
    }
    return notice.detail;
}

// The listener is optional. Without one the notice is dropped, but a skipped recipe still has its
// reason in the CopyResult.
void CopyBatch::tell(CopyNotice::Kind kind, const QString& detail) const
{
    if (m_notices)
        m_notices(CopyNotice{kind, detail});
}

// Commits what is left if the caller did not call finish(). An exception must not leave a
// destructor, so a caller that wants to hear of a failed last commit has to call finish() itself.
CopyBatch::~CopyBatch()
{
    try {
        finish();
    } catch (...) {
        // Nothing more can be saved here; the engine rolls back what was not committed.
    }
}

// Depends on m_path, so open() chooses a path before the first step that can fail under this
// label.
QString CopyBatch::duplicateLabel() const
{
    return m_path == CopyPath::General ? QStringLiteral("CopyRecipe - Unable to Open database")
                                       : QStringLiteral("CopyMyRecipe - Unable to Open database");
}

// To be called before copy(). Both refusals return before anything is attached, so they leave the
// source's connection as it was.
CopyRefusal CopyBatch::open()
{
    if (sameFile(m_targetPath, m_sourcePath))
        return CopyRefusal::SameDatabase;
    const TableDef sourceTable = Catalog(m_source).tableDef(kRecipeTable);
    // The Palm layout is told by its first column, REC_ID; the test for an empty column list
    // guards front().
    const bool sourceIsPalmMyRecipes =
        !sourceTable.columns.empty() && sourceTable.columns.front().name == QLatin1String("REC_ID");
    m_keepHandheldState = keepsHandheldState(m_source, m_options.kind);

    // The path by the layouts: the target's name says MyRecipes, the tables say which.
    const bool intoMyRecipes = isMyRecipesPath(m_targetPath);
    // A first choice from the setting, made before the target can be read. Once its table is
    // known, the first column decides: a target that starts with REC_ID ends as IntoMyRecipes even
    // when the setting says PocketPC.
    if (intoMyRecipes)
        m_path = m_options.kind == core::HandheldKind::PocketPC ? CopyPath::IntoPocketMyRecipes
                                                                : CopyPath::IntoMyRecipes;
    else
        m_path = sourceIsPalmMyRecipes ? CopyPath::FromMyRecipes : CopyPath::General;

    TableDef targetTable;
    {
        // A connection of its own, gone at the end of this block and so before the file is
        // attached. It opens the target with the recipe password, which the ATTACH below does not
        // carry, and reads the layout and whether the rows have title keys.
        std::optional<Connection> target;
        try {
            target.emplace(Connection::open(m_targetPath, m_options.recipePassword));
        } catch (const std::exception& error) {
            core::raiseAt(duplicateLabel(), error);
        }
        if (!IsRecipeDatabase(*target))
            return CopyRefusal::NotRecipeDatabase;
        targetTable = Catalog(*target).tableDef(kRecipeTable);
        m_targetKeys = hasTitleKeys(*target);
    }
    if (intoMyRecipes) {
        // A MyRecipes keeps the layout it was made with, whatever the setting says now.
        const bool palmLayout = targetTable.columns.front().name == QLatin1String("REC_ID");
        m_path = palmLayout ? CopyPath::IntoMyRecipes : CopyPath::IntoPocketMyRecipes;
    }
    // Three parallel lists, one entry per target column. Integer columns are flagged in both of
    // the last two, Double only as numeric: it takes null when empty but is not rounded.
    for (const ColumnDef& column : targetTable.columns) {
        m_targetColumns << column.name;
        m_targetNumeric << (column.type == ColumnType::Int16 || column.type == ColumnType::Int32 ||
                            column.type == ColumnType::Double);
        m_targetInteger << (column.type == ColumnType::Int16 || column.type == ColumnType::Int32);
    }

    // From here one statement or transaction can span both databases, as main and zx_target. The
    // flag is set only after success, so finish() detaches only what was attached.
    core::atLabel(duplicateLabel(), [&] {
        m_source.execute(QStringLiteral("ATTACH DATABASE ? AS zx_target"), {m_targetPath});
    });
    m_attached = true;

    // Pictures go along only between databases that have them; MyRecipes keeps
    // none, so a move into it takes the source's picture away.
    const bool intoMyRecipesPath =
        m_path == CopyPath::IntoMyRecipes || m_path == CopyPath::IntoPocketMyRecipes;
    // A General copy or move takes pictures, a path into MyRecipes only when moving, FromMyRecipes
    // not at all. The file's existence is tested first because SQLite can create a missing file on
    // ATTACH.
    const bool picturesWanted = (m_path == CopyPath::General || (m_move && intoMyRecipesPath)) &&
                                !m_options.picturesPath.isEmpty() &&
                                QFileInfo::exists(m_options.picturesPath);
    if (picturesWanted) {
        // Pictures are an extra: if their file cannot be attached, the recipes are copied without
        // them.
        try {
            m_source.execute(QStringLiteral("ATTACH DATABASE ? AS zx_pictures"),
                             {m_options.picturesPath});
            m_picturesAttached = true;
        } catch (const std::exception&) {
            m_picturesAttached = false;
        }
    }
    // Fed for both databases, since a move adds a row to the target and takes one from main.
    m_index =
        std::make_unique<SearchIndexFeed>(m_source, QStringList{QStringLiteral("main"), kTarget});
    return CopyRefusal::None;
}

// Opens a group only when none is open. The clock starts with the group, so idle time between
// groups does not count toward the limit.
void CopyBatch::beginWork()
{
    if (!m_work) {
        m_work = std::make_unique<Transaction>(m_source);
        m_sinceCommit.start();
        m_uncommitted = 0;
    }
}

// Does nothing but clear the count when no group is open. The index entries are written inside the
// group's transaction, before its commit, so that rows and index are saved together. When the file
// as a whole fails, giveUpWork() may throw its own error; if it returns, the original one is
// thrown on.
void CopyBatch::commit()
{
    if (m_work) {
        try {
            if (m_index) {
                m_index->discard(); // of a recipe whose work was rolled back
                m_index->write();
            }
            m_work->commit();
        } catch (const DbError& error) {
            if (error.kind() != core::FailureKind::Unexpected)
                giveUpWork(error);
            throw;
        }
        m_work.reset();
    }
    m_uncommitted = 0;
}

// Throws only if recipes already told as copied are lost; otherwise it returns and the caller
// rethrows the original error. The count is zeroed before the throw, so a later finish() does not
// tell the same loss again. With 500 recipes committed and 120 more since, the message says 120.
// Number and kind stay those of the first error, so callers still recognise it.
void CopyBatch::giveUpWork(const DbError& error)
{
    // A full, read-only or vanished target: the engine may have rolled the
    // whole group back already, so what is not committed is given up (for a
    // move, those recipes are still in the source).
    if (m_index)
        m_index->discard();
    m_work.reset();
    const int undone = std::exchange(m_uncommitted, 0);
    if (undone > 0)
        throw DbError(error.number(),
                      error.description() +
                          QStringLiteral(" The last %1 recipes told as copied were undone; a "
                                         "move leaves them where they were.")
                              .arg(undone),
                      error.kind());
}

// The commit comes first because SQLite will not detach a database that an open transaction is
// using. The index feed goes before zx_target, whose name it was given. Each flag is cleared after
// its detach, so the destructor's second call after a successful finish() finds nothing to do.
void CopyBatch::finish()
{
    commit();
    m_index.reset();
    if (m_picturesAttached) {
        m_source.execute(QStringLiteral("DETACH DATABASE zx_pictures"));
        m_picturesAttached = false;
    }
    if (m_attached) {
        m_source.execute(QStringLiteral("DETACH DATABASE zx_target"));
        m_attached = false;
    }
}

// The schema is named because the attached target has a CRecipe too. Leaving out the engine's
// columns also means that the positions used with at() count only the recipe's own columns.
CopyBatch::SourceRow CopyBatch::readSource(qint64 sourceRow) const
{
    SourceRow row;
    row.rowId = sourceRow;
    Query query(m_source, QStringLiteral("SELECT * FROM main.CRecipe WHERE rowid = ?"),
                {sourceRow});
    if (!query.next())
        throw DbError(dberr::NoCurrentRow, QStringLiteral("The recipe is no longer there."));
    for (int i = 0; i < query.columnCount(); ++i) {
        const QString name = query.columnName(i);
        if (name.startsWith(QLatin1String(kEnginePrefix), Qt::CaseInsensitive))
            continue; // the engine's own columns (title key) are not copied
        row.names << name;
        row.values << query.value(i);
    }
    return row;
}

// Returns the target's rowid, not its RecipeID; of several matches the lowest rowid wins.
// Apostrophes are dropped from the title sought, so "Tom's Pie" is looked up as "Toms Pie". REC_ID
// is read only for IntoMyRecipes, whose layout has that column; on the other paths recId becomes
// 0. Without a match recId is left untouched.
std::optional<qint64> CopyBatch::findDuplicate(const QString& title, qint64* recId) const
{
    QString bare = title;
    bare.remove(QLatin1Char('\''));
    const bool withRecId = m_path == CopyPath::IntoMyRecipes;
    // By the title's key (the target's rows are keyed when it is opened); a
    // target without keys compares the titles in the program's collation.
    const QString condition =
        m_targetKeys ? quoteIdentifier(kTitleKeyColumn) + QStringLiteral(" = ?")
                     : QStringLiteral("Title = ? COLLATE ") + QLatin1String(kUnicodeCollation);
    Query query(
        m_source,
        QStringLiteral("SELECT rowid%1 FROM zx_target.CRecipe WHERE %2 ORDER BY rowid LIMIT 1")
            .arg(withRecId ? QStringLiteral(", REC_ID") : QString(), condition),
        {m_targetKeys ? titleKey(bare) : bare});
    if (!query.next())
        return std::nullopt;
    if (recId)
        *recId = withRecId ? query.value(1).toLongLong() : 0;
    return query.value(0).toLongLong();
}

// The rowid is read straight after the insert, before the index feed gets a chance to run
// statements on the same connection.
qint64 CopyBatch::insertRow(const Row& row)
{
    m_source.execute(insertStatement(kRecipeTable, row, kTarget));
    const qint64 inserted = m_source.lastInsertRowId();
    if (m_index)
        m_index->added(kTarget, inserted);
    return inserted;
}

// Expects one value per target column, in m_targetColumns order. The title key is worked out from
// the title being stored, so that findDuplicate() can find this row later in the same batch.
Row CopyBatch::targetRow(const QVariantList& values) const
{
    Row row = Row::ofDistinctColumns(m_targetColumns, values);
    if (m_targetKeys)
        setTitleKey(row, row.value(QStringLiteral("Title")).toString());
    return row;
}

// Storing, the picture and the removal of the source share the recipe's transaction, so an
// exception from removeSource() also takes back the new row. A skipped recipe returns normally
// with its reason; exceptions are for failures that reach beyond the one recipe.
CopyResult CopyBatch::copy(qint64 sourceRow)
{
    // Set by a failed store on the General and IntoMyRecipes paths. That recipe was returned as
    // skipped; the next call ends the batch here, after committing the recipes that went well.
    if (m_targetClosed) {
        // The target was closed by a failed store; the next look-up cannot run.
        commit();
        throw core::FatalError(
            duplicateLabel(), dberr::MissingFile,
            QStringLiteral("Operation is not allowed when the object is closed."));
    }
    CopyResult result;
    try {
        beginWork();
        // Nested in the group: an exception takes back this recipe alone and leaves the earlier
        // ones in the open group.
        Transaction recipe(m_source);
        const SourceRow source =
            core::atLabel(duplicateLabel(), [&] { return readSource(sourceRow); });
        result = copyOne(source);
        if (result.kind == CopyResult::Kind::Copied) {
            const qint64 sourceId = source.value(QStringLiteral("RecipeID")).toLongLong();
            if (m_picturesAttached && m_path == CopyPath::General)
                copyPicture(sourceId, result.newId);
            // The order of the conditions matters: removeSource() has to run for every copied
            // recipe of a move, so it stands before the picture tests. A row that was not really
            // removed, only marked for the handheld, keeps its picture.
            if (m_move && removeSource(source) == Removal::Removed && m_picturesAttached &&
                m_path != CopyPath::General)
                removePicture(sourceId);
        }
        recipe.commit();
        // Only now are this recipe's index entries held for the group. Those of a recipe that
        // threw earlier were not kept, and the discard() in commit() drops them.
        if (m_index)
            m_index->keep();
    } catch (const core::FatalError&) {
        // The failed recipe has been rolled back by the time this runs; the commit saves those
        // before it, since the batch ends here.
        commit();
        throw;
    } catch (const DbError& error) {
        // With the file as a whole in trouble the group cannot be saved. Other errors leave it
        // open, to be committed later.
        if (error.kind() != core::FailureKind::Unexpected)
            giveUpWork(error);
        throw;
    }
    // Counted after the recipe's own commit, so the number giveUpWork() reports leaves out a
    // recipe that failed. Skipped recipes do not count, but they do reach the time test, so a long
    // run of duplicates also ends its group.
    if (result.kind == CopyResult::Kind::Copied)
        ++m_uncommitted;
    if (m_uncommitted >= kCommitEvery || m_sinceCommit.elapsed() >= kCommitAfterMs)
        commit();
    return result;
}

// Builds a full list of target values, then stores it. Columns are matched by name where the
// layouts differ and by position where they run alike. result.newId may be set on a recipe whose
// store then failed, so callers have to look at the kind first.
CopyResult CopyBatch::copyOne(const SourceRow& source)
{
    CopyResult result;
    result.sourceId = source.value(QStringLiteral("RecipeID")).toLongLong();
    result.title = source.value(QStringLiteral("Title")).toString();

    // Every target column starts empty: text columns as empty text, numbers as nothing.
    QVariantList values;
    for (int i = 0; i < m_targetColumns.size(); ++i)
        values << (m_targetNumeric[i] ? QVariant() : QVariant(QString()));
    // A name the target lacks is ignored, which lets one list of names serve different layouts.
    // Empty values become null in numeric columns and empty text in the others. Doubles are
    // rounded for integer columns: 2.5 gives 2, 3.5 gives 4.
    auto set = [&](const QString& name, const QVariant& value) {
        qsizetype at = -1;
        for (qsizetype k = 0; k < m_targetColumns.size() && at < 0; ++k) {
            if (m_targetColumns[k].compare(name, Qt::CaseInsensitive) == 0)
                at = k;
        }
        if (at < 0)
            return;
        if (isEmptyValue(value))
            values[at] = m_targetNumeric[at] ? QVariant() : QVariant(QString());
        else if (m_targetInteger[at] && value.typeId() == QMetaType::Double)
            values[at] = qlonglong(std::nearbyint(value.toDouble())); // halves to even
        else
            values[at] = value;
    };
    auto setAt = [&](int position, const QVariant& value) {
        if (position >= 0 && position < m_targetColumns.size())
            set(m_targetColumns[position], value);
    };
    // Has to follow the copying by position, which would otherwise bring the source's marks along;
    // a DL of '+' would make the copy count as marked in markedRecipeRows().
    auto marksReset = [&] {
        set(QStringLiteral("DL"), QStringLiteral(" "));
        set(QStringLiteral("Ignore"), QStringLiteral("0"));
        set(QStringLiteral("Fav"), QStringLiteral(" "));
    };
    // Duplicates raise no notice; the reason in the result is the only sign of them.
    auto skipDuplicate = [&] {
        result.kind = CopyResult::Kind::Skipped;
        result.reason = copytext::kDuplicate;
        return result;
    };
    const bool general = m_path == CopyPath::General;
    const QString storeFailure = general ? copytext::kCopyFailed : copytext::kCopyToMyRecipesFailed;
    // A failed store: the message, the recipe left out; paths G and M close the target.
    auto store = [&](const std::function<void()>& write) {
        // The innermost transaction: a refused write is undone by itself and the method still
        // returns normally, so the recipe's and the group's transactions can go on.
        Transaction attempt(m_source);
        try {
            write();
            attempt.commit();
            result.kind = CopyResult::Kind::Copied;
        } catch (const DbError& error) {
            // A full, read-only or vanished target refuses every recipe alike: the
            // batch stops there with what to do (the recipe rolled back).
            if (error.kind() != core::FailureKind::Unexpected)
                throw;
            tell(general ? CopyNotice::Kind::CopyFailed : CopyNotice::Kind::CopyToMyRecipesFailed);
            result.kind = CopyResult::Kind::Skipped;
            result.reason = storeFailure + QLatin1Char(' ') + error.description();
            if (m_path == CopyPath::General || m_path == CopyPath::IntoMyRecipes)
                m_targetClosed = true;
        }
        return result;
    };
    auto lookUp = [&](const QString& title, qint64* recId) {
        return core::atLabel(duplicateLabel(), [&] { return findDuplicate(title, recId); });
    };

    switch (m_path) {
    case CopyPath::General: {
        // The title is the third column in this layout. The look-up runs even when duplicates are
        // allowed, so a target that cannot be read still shows here.
        if (lookUp(source.at(2).toString(), nullptr) && !m_options.ignoreDuplicates)
            return skipDuplicate();
        // Taken from the target inside the open group, so recipes just inserted count. The loop
        // starts at 1 and RecipeID is set by name after it, so the source's own number is not
        // carried over.
        result.newId = highestPlusOne(m_source, kTarget);
        for (int i = 1; i < m_targetColumns.size() && i < source.values.size(); ++i)
            setAt(i, source.at(i));
        set(QStringLiteral("RecipeID"), result.newId);
        marksReset();
        return store([&] { insertRow(targetRow(values)); });
    }
    case CopyPath::FromMyRecipes: {
        // In the Palm layout the title is the fifth column.
        if (lookUp(source.at(4).toString(), nullptr) && !m_options.ignoreDuplicates)
            return skipDuplicate();
        // The category is cut to its first two characters, which drops what IntoMyRecipes appends:
        // "12AP345" becomes "12" again.
        result.newId = highestPlusOne(m_source, kTarget);
        set(QStringLiteral("RecipeID"), result.newId);
        set(QStringLiteral("Category"),
            source.value(QStringLiteral("Category")).toString().left(2));
        for (const char* name : {"Style", "Title", "Servings", "Oven", "PrepTime"})
            set(QString::fromLatin1(name), source.value(QString::fromLatin1(name)));
        // From here on the target's columns lie two places lower: source 9 goes to 7, source 10 to
        // 8. Positions past the target's end are ignored by setAt().
        for (int k = 9; k < source.values.size(); ++k)
            setAt(k - 2, source.at(k));
        marksReset();
        return store([&] { insertRow(targetRow(values)); });
    }
    case CopyPath::IntoMyRecipes: {
        // Fetched before the category and duplicate checks, so a failure is told even for a recipe
        // that is then skipped. It does not itself stop the copy.
        const RecipeNumber number = GetMax(m_source, m_options.pcNumber, kTarget);
        if (!number.ok())
            tell(CopyNotice::Kind::NumberFailed, number.failure);
        const QString category = source.value(QStringLiteral("Category")).toString();
        bool whole = false;
        // The category has to be a whole number below 80: "79" passes, while "80", "3a" and empty
        // text are skipped with a notice that names the recipe.
        const int code = category.toInt(&whole);
        if (!whole || code >= 80) {
            tell(CopyNotice::Kind::UnsupportedCategory, result.title);
            result.kind = CopyResult::Kind::Skipped;
            result.reason = QStringLiteral("unsupported user defined category");
            return result;
        }
        qint64 recId = 0;
        const std::optional<qint64> duplicate = lookUp(source.at(2).toString(), &recId);
        if (duplicate && !m_options.ignoreDuplicates)
            return skipDuplicate();
        // Reached with a duplicate only when duplicates are allowed. One with a REC_ID is
        // overwritten in place; one whose REC_ID is still 0, as this path gives new rows, stays
        // and a second row is added.
        const bool overwrite = duplicate && recId != 0;
        qint64 recipeId = number.number;
        if (overwrite) {
            // An overwritten recipe keeps the number it has in the target, and the one from
            // GetMax() is not used.
            Query kept(m_source,
                       QStringLiteral("SELECT RecipeID FROM zx_target.CRecipe WHERE rowid = ?"),
                       {*duplicate});
            kept.next();
            recipeId = kept.value(0).toLongLong();
        }
        // The stored category is the code, the title's first two letters in capitals and the
        // number: code 12, "apple pie" and 345 give "12AP345".
        result.newId = recipeId;
        set(QStringLiteral("Category"),
            category + result.title.left(2).toUpper() + QString::number(recipeId));
        set(QStringLiteral("RecipeID"), recipeId);
        for (const char* name :
             {"Style", "Title", "Servings", "Oven", "PrepTime", "Ingredients", "Directions"})
            set(QString::fromLatin1(name), source.value(QString::fromLatin1(name)));
        // The reverse of the shift in FromMyRecipes: source 12 to 19 go to target 14 to 21. The
        // marks are set afterwards so that they win over anything copied here.
        for (int k = 12; k <= 19; ++k)
            setAt(k + 2, source.at(k));
        set(QStringLiteral("Ignore"), QStringLiteral("0"));
        set(QStringLiteral("Fav"), QStringLiteral(" "));
        set(QStringLiteral("DL"), QStringLiteral(" "));
        // REC_ID has to be written back, because the update takes its values from the list that
        // started out empty and the row would lose its identifier.
        if (overwrite) {
            set(QStringLiteral("REC_ID"), recId);
            set(QStringLiteral("REC_STATUS"), 4);
            return store([&] {
                // The old texts are read before the update, since afterwards the row no longer has
                // them and the index could not tell which entries to remove.
                const SearchIndexFeed::Texts before =
                    m_index ? m_index->textsOf(kTarget, *duplicate) : SearchIndexFeed::Texts();
                m_source.execute(updateStatement(kRecipeTable, targetRow(values),
                                                 QStringLiteral("rowid = ?"), {*duplicate},
                                                 kTarget));
                if (m_index) {
                    m_index->removed(kTarget, *duplicate, before);
                    m_index->added(kTarget, *duplicate);
                }
            });
        }
        set(QStringLiteral("REC_ID"), 0);
        set(QStringLiteral("REC_STATUS"), 8);
        return store([&] { insertRow(targetRow(values)); });
    }
    case CopyPath::IntoPocketMyRecipes: {
        // Runs by position like General, but numbers with GetMax(), has no category limit and adds
        // a second row instead of overwriting when duplicates are allowed.
        const RecipeNumber number = GetMax(m_source, m_options.pcNumber, kTarget);
        if (!number.ok())
            tell(CopyNotice::Kind::NumberFailed, number.failure);
        if (lookUp(source.at(2).toString(), nullptr) && !m_options.ignoreDuplicates)
            return skipDuplicate();
        result.newId = number.number;
        for (int i = 1; i < m_targetColumns.size() && i < source.values.size(); ++i)
            setAt(i, source.at(i));
        set(QStringLiteral("RecipeID"), result.newId);
        marksReset();
        return store([&] { insertRow(targetRow(values)); });
    }
    }
    return result;
}

// Photos are keyed by database path and recipe number together, so a new place needs a new key. A
// move changes the key of the existing row; a copy duplicates the row inside the engine without
// loading the photo. A database failure is undone and told, and the recipe still counts as copied.
void CopyBatch::copyPicture(qint64 sourceId, qint64 newId)
{
    Transaction attempt(m_source);
    try {
        const QString sourceKey = pictureKey(m_sourcePath, sourceId);
        QList<qint64> rows;
        {
            // The block ends the query before the table it reads is changed.
            Query photos(m_source,
                         QStringLiteral("SELECT rowid FROM zx_pictures.Photos WHERE recipeid = ?"),
                         {sourceKey});
            while (photos.next())
                rows << photos.value(0).toLongLong();
        }
        // Acts only on exactly one photo; with none or several, nothing is changed.
        if (rows.size() == 1) {
            const QString targetKey = pictureKey(m_targetPath, newId);
            if (m_move)
                m_source.execute(
                    QStringLiteral("UPDATE zx_pictures.Photos SET recipeid = ? WHERE rowid = ?"),
                    {targetKey, rows.front()});
            else
                m_source.execute(
                    QStringLiteral("INSERT INTO zx_pictures.Photos (recipeid, suffix, photo) "
                                   "SELECT ?, suffix, photo FROM zx_pictures.Photos "
                                   "WHERE rowid = ?"),
                    {targetKey, rows.front()});
        }
        attempt.commit();
    } catch (const DbError&) {
        tell(CopyNotice::Kind::PictureFailed);
    }
}

// A failure is only told; the removal of the source recipe stands.
void CopyBatch::removePicture(qint64 sourceId)
{
    try {
        deletePicture(m_source, pictureKey(m_sourcePath, sourceId), kPictures);
    } catch (const DbError&) {
        tell(CopyNotice::Kind::PictureFailed);
    }
}

Removal CopyBatch::removeSource(const SourceRow& source)
{
    // As the silent delete does (a MyRecipes for a Palm keeps what the handheld
    // has, marked for deletion at the next HotSync).
    return removeRecipeRow(m_source, source.rowId, m_keepHandheldState, m_index.get());
}

// The rowids are collected before they are returned, so the caller can move or delete the rows
// without disturbing a running query. They are what copy() expects.
QList<qint64> markedRecipeRows(const Connection& connection)
{
    QList<qint64> rows;
    Query query(connection,
                QStringLiteral("SELECT rowid FROM CRecipe WHERE DL = '+' ORDER BY rowid"));
    while (query.next())
        rows << query.value(0).toLongLong();
    return rows;
}

// Turns a recipe number into the rowid that copy() takes; nothing when no recipe has that number.
std::optional<qint64> recipeRow(const Connection& connection, qint64 recipeId)
{
    Query query(connection, QStringLiteral("SELECT rowid FROM CRecipe WHERE RecipeID = ?"),
                {recipeId});
    if (!query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

} // namespace store
