#pragma once

#include "core/HandheldKind.h"
#include "store/RecipeDelete.h"
#include "store/Statement.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace store {

class SearchIndexFeed;

class Connection;
class DbError;
class Transaction;

// Messages of copying and moving.
namespace copytext {
inline const QString kSameDatabase =
    QStringLiteral("You are trying to copy/move from one recipe database\r\nto the same database.");
inline const QString kCopyFailed = QStringLiteral("Error in copying recipe.");
inline const QString kCopyToMyRecipesFailed = QStringLiteral("Error in copying to MyRecipe.");
inline const QString kPictureFailed = QStringLiteral("Error in copying Picture");
inline const QString kUnsupportedCategory = QStringLiteral(
    " has an unsupported user defined category. This recipe not copied.\r\nSee help menu (under "
    "Database Synchronization) for how to correct.");
inline const QString kDuplicate = QStringLiteral("a recipe of that title is in the target already");
} // namespace copytext

// The four ways a recipe travels, by the layouts of source and target.
enum class CopyPath
{
    General,             // standard (or Pocket PC MyRecipes) to standard
    FromMyRecipes,       // Palm or standalone MyRecipes to standard
    IntoMyRecipes,       // into a Palm or standalone MyRecipes
    IntoPocketMyRecipes, // into a Pocket PC MyRecipes
};

struct CopyOptions
{
    core::HandheldKind kind = core::HandheldKind::PocketPC;
    int pcNumber = 0;
    QString recipePassword;
    bool ignoreDuplicates = false;
    // pictures.mdb; empty: pictures stay where they are. A copy between standard
    // databases copies the picture, a move re-keys it; a move into MyRecipes
    // removes it, a copy into MyRecipes leaves it.
    QString picturesPath;
};

// Something the user is told while a batch goes on.
struct CopyNotice
{
    enum class Kind
    {
        NumberFailed,          // no MyRecipes number by the PC's range; `detail` is the failure
        UnsupportedCategory,   // not copied into MyRecipes; `detail` is the recipe's title
        CopyFailed,            // the target refused the recipe (a standard target)
        CopyToMyRecipesFailed, // the target refused the recipe (MyRecipes)
        PictureFailed,         // the recipe went, its picture could not follow
    };
    Kind kind = Kind::CopyFailed;
    QString detail;
};

// The message of a notice, as the user is shown it.
QString noticeText(const CopyNotice& notice);

// Told each notice at the moment it arises, in order; the caller shows it.
using CopyNotices = std::function<void(const CopyNotice&)>;

// Why a batch cannot start.
enum class CopyRefusal
{
    None,             // the batch is open
    SameDatabase,     // the target is the source (copytext::kSameDatabase)
    NotRecipeDatabase // the target holds no recipes (kInvalidDatabaseText)
};

// What became of one recipe.
struct CopyResult
{
    enum class Kind
    {
        Copied,
        Skipped,
        Stopped
    };
    Kind kind = Kind::Skipped;
    qint64 sourceId = 0;
    qint64 newId = 0; // the recipe's number in the target when copied
    QString title;
    QString reason; // why it was skipped or why the batch stopped
};

// One batch of copies or moves from a source database to one target.
//
// The target and the pictures database are attached to the source's connection,
// so that a recipe, its picture and (for a move) the removal of the source are
// committed together: whatever happens to the program, every recipe is in the
// source or in the target, never in neither and never half-written. Work is
// committed in groups; the destructor commits what is done.
class CopyBatch
{
public:
    CopyBatch(Connection& source, QString sourcePath, QString targetPath, bool move,
              CopyOptions options, CopyNotices notices = {});
    ~CopyBatch();
    CopyBatch(const CopyBatch&) = delete;
    CopyBatch& operator=(const CopyBatch&) = delete;

    // Checks and opens the target. A refusal (the caller tells it) when the
    // batch must stop: the same database, or a target without recipes. A target
    // that cannot be opened at all raises core::FatalError at the path's label.
    CopyRefusal open();

    // Copies (or moves) the source row with this row key.
    CopyResult copy(qint64 sourceRow);

    // Commits and releases the target.
    void finish();

    // Commits what is done so far (also done by itself every few hundred recipes).
    void commit();

private:
    struct SourceRow;
    SourceRow readSource(qint64 sourceRow) const;
    CopyResult copyOne(const SourceRow& source);
    std::optional<qint64> findDuplicate(const QString& title, qint64* recId) const;
    qint64 insertRow(const Row& row);
    Row targetRow(const QVariantList& values) const; // the target columns with `values`
    void copyPicture(qint64 sourceId, qint64 newId);
    void removePicture(qint64 sourceId);
    Removal removeSource(const SourceRow& source);
    QString duplicateLabel() const;
    void beginWork();
    void tell(CopyNotice::Kind kind, const QString& detail = {}) const;
    // Drops the uncommitted group after a failure a person can act on; raises
    // the failure told with the number of recipes undone, if any.
    void giveUpWork(const DbError& error);

    Connection& m_source;
    QString m_sourcePath;
    QString m_targetPath;
    bool m_move;
    CopyOptions m_options;
    CopyNotices m_notices;

    CopyPath m_path = CopyPath::General;
    bool m_attached = false;
    bool m_picturesAttached = false;
    bool m_keepHandheldState = false; // of the source, for a move
    bool m_targetClosed = false; // a store failure closed the target (paths G and M)
    bool m_targetKeys = false;   // the target's recipe table has title keys
    QStringList m_targetColumns;
    QList<bool> m_targetNumeric;
    QList<bool> m_targetInteger;
    std::unique_ptr<Transaction> m_work;
    std::unique_ptr<SearchIndexFeed> m_index; // the word indexes of both databases
    QElapsedTimer m_sinceCommit;
    int m_uncommitted = 0;
};

// The marked recipes (`DL` "+") of a database, as row keys in the engine's order.
QList<qint64> markedRecipeRows(const Connection& connection);

// The row key of a recipe by its number; none when there is no such recipe.
std::optional<qint64> recipeRow(const Connection& connection, qint64 recipeId);

} // namespace store
