#include "exchange/ImportDriver.h"

#include "classify/ClassificationLists.h"
#include "core/ErrorReport.h"
#include "core/SaveFile.h"
#include "editor/RecipeCompress.h"
#include "editor/RecipeDraft.h"
#include "exchange/ImportMessages.h"
#include "exchange/LineReader.h"
#include "exchange/MasterCookReader.h"
#include "exchange/MealMasterReader.h"
#include "store/Connection.h"
#include "store/DbError.h"
#include "store/RecipeDatabase.h"
#include "store/SearchIndex.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace exchange {

namespace {

// A chunk of recipes is committed when it holds this many, or after the
// options' commit interval.
constexpr int kChunkRecipes = 5000;

// Fed a recipe at a time, with a commit every half second, the word index takes
// about half as long again as when it is built at once, so a large import
// (against what the database holds) sets the index aside and builds it again at
// the end. The size of a file gives a fair guess of its recipes.
constexpr qint64 kBytesPerRecipe = 1500;
constexpr qint64 kLeastRecipesToSetIndexAside = 500;


// Drops the word indexes for an import of about `expected` recipes when
// building them again afterwards is quicker; gives the fields to build again.
QList<store::SearchField> setIndexAside(store::Connection& database, qint64 expected)
{
    QList<store::SearchField> fields;
    if (expected < kLeastRecipesToSetIndexAside)
        return fields;
    try {
        const qint64 stored = store::recipeCount(database);
        if (expected * 3 < stored)
            return fields;
        for (const store::SearchField field : store::kSearchFields) {
            if (store::hasSearchIndex(database, field)) {
                store::dropSearchIndex(database, field);
                fields << field;
            }
        }
    } catch (const store::DbError&) {
        // The index stays as it is and follows every recipe on its own.
    }
    return fields;
}

// Primary result codes of the engine that mean the database as a whole cannot be
// written (as opposed to one recipe the database refuses).
bool isDatabaseFailure(long number)
{
    switch (number & 0xFF) {
    case 3:  // permission denied
    case 5:  // busy
    case 6:  // locked
    case 7:  // out of memory
    case 8:  // read-only
    case 10: // input/output error
    case 11: // damaged file
    case 13: // disk full
    case 14: // cannot open
    case 15: // locking protocol
    case 26: // not a database
        return true;
    default:
        return false;
    }
}

// The save sequence of the recipe forms for one imported recipe, with the next
// free recipe number. The record is one statement, which the engine applies
// whole or not at all, so a refused recipe leaves nothing behind without a
// savepoint of its own; a savepoint per recipe would make the word index write
// each recipe out on its own, which halves the import's speed. The recipe's
// index entries are written with the chunk.
void saveImported(store::Connection& database, editor::RecipeCompress& compress,
                  const editor::RecipeDraft& draft, store::SearchIndexFeed& index)
{
    editor::addNewRecipe(database, compress, draft, editor::RecordKind::Imported);
    index.added(QStringLiteral("main"), database.lastInsertRowId());
    index.keep();
}

} // namespace

QString importCaption(ImportKind kind)
{
    return kind == ImportKind::MasterCook ? messages::ImportingMasterCook
                                          : messages::ImportingMealMaster;
}

QString importFilter(ImportKind kind)
{
    return kind == ImportKind::MasterCook ? messages::MasterCookFilter : messages::MealMasterFilter;
}

RecipeFileReader::RecipeFileReader(LineReader& lines, ImportKind kind)
{
    if (kind == ImportKind::MasterCook) {
        m_masterCook = std::make_unique<MasterCookReader>(lines);
        m_masterCook->skipPreamble();
    } else {
        m_mealMaster = std::make_unique<MealMasterReader>(lines);
    }
}

RecipeFileReader::~RecipeFileReader() = default;

bool RecipeFileReader::next(std::optional<editor::RecipeDraft>& draft,
                            const AnalysisContext& context)
{
    draft.reset();
    if (m_masterCook) {
        if (!m_masterCook->GetNextRecipe(m_block))
            return false;
        draft = AnalyseMCRecipe(m_block, context);
        return true;
    }
    if (!m_mealMaster->GetNextRecipe(m_block))
        return false;
    draft = AnalyseRecipe(m_block, context);
    return true;
}

RecipeImporter::RecipeImporter(store::Connection& database,
                               const classify::ClassificationLists& lists,
                               const units::NotationSettings& notation,
                               core::HandheldKind handheldKind)
    : m_database(database), m_lists(lists), m_notation(notation), m_handheldKind(handheldKind)
{
}

ImportResult RecipeImporter::run(QIODevice& file, const ImportOptions& options,
                                 const ImportProgress& progress)
{
    ImportResult result;
    QStringList keptNames;
    const AnalysisContext context{m_lists.mainWindowList(classify::ListKind::Category),
                                  m_lists.mainWindowList(classify::ListKind::Style), &keptNames};
    // The staging recipe holds the file's numbers as written, with a ".".
    units::NotationSettings fileNotation = m_notation;
    fileNotation.decimalSeparator = kFileDecimalPoint;
    const editor::SaveContext save{m_lists, fileNotation, m_handheldKind, options.markImported};
    editor::RecipeCompress compress(save);

    const QList<store::SearchField> indexAside =
        setIndexAside(m_database, file.size() / kBytesPerRecipe);
    std::optional<store::SearchIndexFeed> index(std::in_place, m_database);
    LineReader lines(file);
    RecipeFileReader reader(lines, options.kind);
    std::optional<editor::RecipeDraft> draft;

    std::optional<store::Transaction> chunk;
    int saved = 0;    // saved in this run, committed or not
    int inChunk = 0;  // saved since the last commit
    int position = 0; // recipes read from the file
    QElapsedTimer sinceCommit;
    auto commit = [&] {
        if (chunk) {
            index->write();
            chunk->commit();
            chunk.reset();
        }
        result.imported = saved;
        inChunk = 0;
    };

    try {
        while (reader.next(draft, context)) {
            if (draft) {
                ++position;
                result.found = position;
                if (progress.analysing)
                    progress.analysing(draft->title);
                if (!keptNames.isEmpty())
                    result.keptNames << KeptCategoryNames{position, draft->title, keptNames};
                if (draft->title.size() > editor::kTitleColumnLength) {
                    result.shortenedTitles << ShortenedTitle{position, draft->title};
                    draft->title.truncate(editor::kTitleColumnLength);
                }
                if (!chunk) {
                    chunk.emplace(m_database);
                    sinceCommit.start();
                }
                try {
                    saveImported(m_database, compress, *draft, *index);
                    ++saved;
                    ++inChunk;
                    if (progress.saved)
                        progress.saved(saved);
                } catch (const core::NumberedError& error) {
                    if (isDatabaseFailure(error.number()))
                        throw;
                    result.skipped << SkippedRecipe{position, draft->title, core::describeFailure(error)};
                }
                if (inChunk >= kChunkRecipes || sinceCommit.elapsed() >= options.commitIntervalMs)
                    commit();
            }
            if (progress.stopRequested && progress.stopRequested()) {
                result.cancelled = true;
                break;
            }
        }
        commit();
    } catch (const core::NumberedError& error) {
        chunk.reset(); // what this chunk saved is rolled back
        const std::optional<QString> expected = core::expectedFailureMessage(error);
        result.failure = expected ? messages::ImportStoppedBecause.arg(*expected)
                                  : messages::ImportStopped.arg(core::describeFailure(error));
    }
    index.reset();
    // An index that cannot be built now is built by the next word search.
    for (qsizetype i = 0; i < indexAside.size(); ++i) {
        store::IndexProgress step;
        if (progress.indexing) {
            step = [&progress, i, fields = double(indexAside.size())](double share) {
                progress.indexing(int(100 * (double(i) + share) / fields));
            };
        }
        store::ensureSearchIndex(m_database, indexAside[i], step);
    }
    return result;
}

QString importReportPath(const QString& databasePath)
{
    const QFileInfo database(databasePath);
    return database.dir().filePath(database.completeBaseName() +
                                   QStringLiteral(" skipped recipes.txt"));
}

namespace {

bool writeReport(const QString& path, const QString& source, const ImportResult& result)
{
    QString text;
    if (!result.skipped.isEmpty()) {
        text += QStringLiteral("Recipes of %1 that could not be saved:\r\n").arg(source);
        for (const SkippedRecipe& skipped : result.skipped) {
            text += QStringLiteral("%1\t%2\t%3\r\n")
                        .arg(QString::number(skipped.position), skipped.title, skipped.reason);
        }
    }
    if (!result.shortenedTitles.isEmpty()) {
        if (!text.isEmpty())
            text += QStringLiteral("\r\n");
        text += QStringLiteral("Titles of %1 cut to %2 characters, in full:\r\n")
                    .arg(source, QString::number(editor::kTitleColumnLength));
        for (const ShortenedTitle& shortened : result.shortenedTitles)
            text += QStringLiteral("%1\t%2\r\n").arg(QString::number(shortened.position),
                                                     shortened.title);
    }
    if (!result.keptNames.isEmpty()) {
        if (!text.isEmpty())
            text += QStringLiteral("\r\n");
        text += QStringLiteral("Recipes of %1 with category names that match no category or "
                               "style, kept at the end of their directions:\r\n")
                    .arg(source);
        for (const KeptCategoryNames& kept : result.keptNames)
            text += QStringLiteral("%1\t%2\t%3\r\n")
                        .arg(QString::number(kept.position), kept.title,
                             kept.names.join(QLatin1String(", ")));
    }
    // The file keeps its old name, which speaks only of skipped recipes: its
    // first line says everything it may list.
    text.prepend(QStringLiteral("Import of %1: recipes skipped, titles cut and recipes saved with "
                                "kept category names, each under its heading below.\r\n\r\n")
                     .arg(source));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return core::commitSaveFile(file);
}

} // namespace

ImportResult importRecipeFile(const QString& path, store::Connection& database,
                              const classify::ClassificationLists& lists,
                              const units::NotationSettings& notation,
                              core::HandheldKind handheldKind, const ImportOptions& options,
                              const ImportProgress& progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ImportResult result;
        result.failure = messages::CannotOpenFile.arg(path);
        return result;
    }
    RecipeImporter importer(database, lists, notation, handheldKind);
    ImportResult result = importer.run(file, options, progress);
    result.fileName = QFileInfo(path).fileName();
    if (!result.skipped.isEmpty() || !result.shortenedTitles.isEmpty() ||
        !result.keptNames.isEmpty()) {
        result.reportPath = importReportPath(database.path());
        result.reportWritten = writeReport(result.reportPath, path, result);
    }
    return result;
}

QString importClosingMessage(const ImportResult& result)
{
    QString text = QString::number(result.imported) + messages::RecipesImported;
    if (result.found == 0 && result.imported == 0 && !result.failure && !result.cancelled) {
        text += QStringLiteral("\r\n") +
                messages::NoRecipeFound.arg(result.fileName.isEmpty() ? messages::TheFile
                                                                      : result.fileName);
    }
    if (!result.skipped.isEmpty()) {
        text += QStringLiteral("\r\n") +
                (result.skipped.size() == 1
                     ? messages::RecipeSkipped.arg(result.reportPath)
                     : messages::RecipesSkipped.arg(QString::number(result.skipped.size()),
                                                    result.reportPath));
    }
    if (!result.shortenedTitles.isEmpty()) {
        const QString length = QString::number(editor::kTitleColumnLength);
        text += QStringLiteral("\r\n") +
                (result.shortenedTitles.size() == 1
                     ? messages::TitleShortened.arg(length, result.reportPath)
                     : messages::TitlesShortened.arg(
                           QString::number(result.shortenedTitles.size()), length,
                           result.reportPath));
    }
    if (!result.keptNames.isEmpty()) {
        text += QStringLiteral("\r\n") +
                (result.keptNames.size() == 1
                     ? messages::CategoryNamesKeptOne.arg(result.reportPath)
                     : messages::CategoryNamesKept.arg(QString::number(result.keptNames.size()),
                                                       result.reportPath));
    }
    if (!result.reportWritten)
        text += QStringLiteral("\r\n") + messages::ReportNotWritten.arg(result.reportPath);
    if (result.failure)
        text += QStringLiteral("\r\n") + *result.failure;
    return text;
}

} // namespace exchange
