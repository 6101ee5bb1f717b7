// The copy and move commands of the main window's menus and pop-up menu.

#include "browser/CopyMessages.h"
#include "browser/DatabaseSwitch.h"
#include "browser/Messages.h"
#include "browser/RecipeBrowser.h"
#include "core/AppState.h"
#include "core/ErrorReport.h"
#include "core/Progress.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "store/CurrentDatabase.h"
#include "store/RecipeCopy.h"
#include "store/RecipeDatabase.h"

#include <QFileInfo>
#include <optional>

namespace browser {

namespace {

const QString kCopyToDatabase = QStringLiteral(
    "This option will Copy all recipes with a  +  next to them to a different recipe database.");
const QString kMoveToDatabase = QStringLiteral(
    "This option will Move all recipes with a  +  next to them to a different recipe database.");
const QString kCopyToMyRecipes =
    QStringLiteral("This option will Copy all recipes with a  +  next to them to MyRecipes.");
const QString kMoveToMyRecipes =
    QStringLiteral("This option will Move all recipes with a  +  next to them to MyRecipes.");
const QString kCopyTitle = QStringLiteral("Copy all Selected Recipes");
const QString kMoveTitle = QStringLiteral("Move all Selected Recipes");
const QString kNotFromMyRecipes = QStringLiteral(
    "You must be in another recipe database other than MyRecipes to use this option");

} // namespace

// SameDatabase is a plain message, while a file that is no recipe database gets a title and the
// critical icon. runCopy calls this when the batch fails to open.
void tellCopyRefusal(core::Prompter& prompter, store::CopyRefusal refusal)
{
    switch (refusal) {
    case store::CopyRefusal::None:
        break;
    case store::CopyRefusal::SameDatabase:
        prompter.inform(store::copytext::kSameDatabase);
        break;
    case store::CopyRefusal::NotRecipeDatabase:
        prompter.inform(store::kInvalidDatabaseText, store::kInvalidDatabaseTitle,
                        core::Icon::Critical);
        break;
    }
}

// The returned function holds a reference to the prompter, which must outlive every batch given
// these notices.
store::CopyNotices copyNoticesTo(core::Prompter& prompter)
{
    return [&prompter](const store::CopyNotice& notice) {
        prompter.inform(store::noticeText(notice));
    };
}

// Asks for confirmation first and for the target second; stopping at either leaves everything as
// it was. The marked rows are read only after both dialogs.
void RecipeBrowser::copySelected(bool move)
{
    if (!confirmBatch(move ? kMoveToDatabase : kCopyToDatabase, move ? kMoveTitle : kCopyTitle,
                      move))
        return;
    const QString target = chooseTargetDatabase(*m_database, m_prompter);
    if (target.isEmpty())
        return;
    runCopy(target, move, true, store::markedRecipeRows(connection()));
}

void RecipeBrowser::copySelectedToMyRecipes(bool move)
{
    // Checked before the confirmation, so the user is not asked about a copy that would be turned
    // down anyway.
    if (m_database->InMyRecipes()) {
        m_prompter.inform(kNotFromMyRecipes);
        return;
    }
    if (!confirmBatch(move ? kMoveToMyRecipes : kCopyToMyRecipes, move ? kMoveTitle : kCopyTitle,
                      move))
        return;
    // No picture goes into MyRecipes; a move takes the source's picture away.
    runCopy(core::joinPath(app().installFolder, QStringLiteral("MyRecipes.mdb")), move, move,
            store::markedRecipeRows(connection()));
}

// Works on the one given row whether or not it is marked, and goes straight to the choice of
// target without the batch confirmation.
void RecipeBrowser::copyRecipe(qint64 row, bool move)
{
    const QString target = chooseTargetDatabase(*m_database, m_prompter);
    if (target.isEmpty())
        return;
    runCopy(target, move, true, {row});
}

// Carries out every copy and move: it opens a batch, copies row by row, finishes the batch and
// reports the counts in a status line. An expected failure ends the batch early but still leads to
// the report; any other error leaves this method at once, without a listing rebuild or a status
// line.
void RecipeBrowser::runCopy(const QString& target, bool move, bool withPictures,
                            const QList<qint64>& rows)
{
    // With no rows there is no batch, no listing rebuild and no status line.
    if (rows.isEmpty())
        return;
    store::CopyOptions options;
    options.kind = app().handheldKind;
    options.pcNumber = app().pcNumber;
    options.recipePassword = app().recipePassword;
    options.ignoreDuplicates = m_ignoreDuplicates;
    // The path stays empty when pictures are not wanted. Otherwise it is that of m_pictures if
    // there is one, or pictures.mdb in the install folder.
    if (withPictures)
        options.picturesPath = m_pictures ? m_pictures->path()
                                          : core::joinPath(app().installFolder, QStringLiteral("pictures.mdb"));
    int copied = 0;
    int duplicates = 0;
    int otherSkips = 0;
    std::optional<QString> stopped;
    {
        // The enclosing block destroys the batch and the progress run before the listing is
        // rebuilt below.
        store::CopyBatch batch(connection(), m_database->path(), target, move, options,
                               copyNoticesTo(m_prompter));
        // Opening comes before the progress run, so a refused batch shows its message and no
        // progress.
        if (const store::CopyRefusal refusal = batch.open(); refusal != store::CopyRefusal::None) {
            tellCopyRefusal(m_prompter, refusal);
            return;
        }
        core::ProgressRun progress(m_progress, int(rows.size()));
        int done = 0;
        // A full, read-only or vanished target: the user is told, the batch
        // stops, and what was committed before stays done.
        const auto stopsTheBatch = [&](const core::NumberedError& error) {
            // Only errors with an expected-failure message are handled here. For the others the
            // lambda returns false, and the catch block that called it rethrows the original
            // error.
            const std::optional<QString> message = core::expectedFailureMessage(error);
            if (!message)
                return false;
            m_prompter.inform(*message, {}, core::Icon::Warning);
            stopped = *message;
            return true;
        };
        for (const qint64 row : rows) {
            store::CopyResult result;
            try {
                result = batch.copy(row);
            } catch (const core::NumberedError& error) {
                if (!stopsTheBatch(error))
                    throw;
                // Leaves the row loop directly, so the failed row is neither counted nor shown as
                // progress.
                break;
            }
            switch (result.kind) {
            case store::CopyResult::Kind::Copied:
                ++copied;
                break;
            case store::CopyResult::Kind::Skipped:
                // Duplicates are told apart by comparing the reason with the kDuplicate text, so
                // the batch must report exactly that text for them to be counted separately.
                ++(result.reason == store::copytext::kDuplicate ? duplicates : otherSkips);
                break;
            case store::CopyResult::Kind::Stopped:
                // The break below leaves only the switch; the check of `stopped` after the
                // progress step ends the loop. This reason appears in the status line without a
                // message box here.
                stopped = result.reason;
                break;
            }
            progress.advance(++done);
            if (stopped)
                break;
        }
        // Runs after an early stop as well. If finishing fails in an expected way, its message
        // replaces any earlier stop reason in the status line.
        try {
            batch.finish();
        } catch (const core::NumberedError& error) {
            if (!stopsTheBatch(error))
                throw;
        }
    }
    // A move can take rows out of the current database, so the listing is read again; a copy
    // leaves it as shown.
    if (move)
        ShowRecipes();
    // The count fills the first placeholder and the bare file name the second. For ten rows with 7
    // copied, 2 duplicates and 1 other skip, the line gives 7 and the file name, then 2, then 1. A
    // part whose count is zero is left out.
    QString line = (move ? text::kStatusMoved : text::kStatusCopied)
                       .arg(copied)
                       .arg(QFileInfo(target).fileName());
    if (duplicates > 0)
        line += text::kStatusSkippedDuplicates.arg(duplicates);
    if (otherSkips > 0)
        line += text::kStatusSkipped.arg(otherSkips);
    if (stopped)
        line += text::kStatusCopyStopped.arg(*stopped);
    emit statusLine(line);
}

} // namespace browser
