#include "exchange/MasterCookExport.h"

#include "core/Progress.h"
#include "core/Prompter.h"
#include "core/SaveFile.h"
#include "editor/RecipeView.h"
#include "exchange/ImportCommon.h"
#include "exchange/ImportMessages.h"
#include "exchange/TextCodec.h"
#include "store/Connection.h"
#include "store/DbError.h"
#include "units/Fraction.h"

#include <QFileInfo>
#include <QSaveFile>

namespace exchange {

QList<qint64> markedRecipeIds(const store::Connection& database)
{
    QList<qint64> ids;
    store::Query query(database, QStringLiteral("SELECT RecipeID FROM CRecipe WHERE DL = ?"),
                       {QStringLiteral("+")});
    while (query.next())
        ids << query.value(0).toLongLong();
    return ids;
}

ExportResult writeMasterCookFile(const QString& path, const store::Connection& database,
                                 const QList<qint64>& recipeIds, const editor::ViewContext& context,
                                 const std::function<void(int written)>& progress)
{
    ExportResult result;
    // Quantities for the stored servings: the file states those servings. The
    // file's numbers are written with a "." whatever the locale.
    editor::ViewContext atStoredServings = context;
    atStoredServings.display.servings = 0;
    atStoredServings.notation.decimalSeparator = kFileDecimalPoint;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.failure = file.errorString();
        return result;
    }
    for (const qint64 id : recipeIds) {
        std::optional<editor::RecipeView> view;
        try {
            view = editor::loadRecipeView(database, id, atStoredServings);
        } catch (const store::DbError&) {
            // A recipe that cannot be read is passed over; the others are written.
        }
        if (!view)
            continue;
        const QString block = MasterCookBlock(*view);
        // Fraction glyphs in the words leave as the code-page characters the
        // program's files use for them.
        file.write(toWindows1252(units::fractionsToCodePage(block)));
        ++result.written;
        if (progress)
            progress(result.written);
    }
    if (QString reason; !core::commitSaveFile(file, &reason)) {
        result.failure = reason;
        result.written = 0;
    }
    return result;
}

ExportOutcome exportMarkedRecipes(core::Prompter& prompter, const store::Connection& database,
                                  const editor::ViewContext& context, const QString& installFolder,
                                  core::Progress* progress, ExportSummary* written)
{
    if (!prompter.confirm(messages::ExportConfirm, messages::ExportConfirmTitle, core::Icon::None))
        return ExportOutcome::Declined;
    const QList<qint64> ids = markedRecipeIds(database);
    if (ids.isEmpty())
        return ExportOutcome::NothingMarked;
    // The dialog adds the extension to a name typed without one before it asks
    // whether to replace an existing file.
    auto chosen =
        prompter.saveFileName(messages::ExportDialogTitle, installFolder, messages::ExportFileName,
                              messages::ExportFilter, true, messages::ExportSuffix);
    if (!chosen || chosen->isEmpty())
        return ExportOutcome::Cancelled;
    QString path = *chosen;
    // "soups" becomes "soups.mxp", while "soups.txt" keeps its own extension.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + messages::ExportSuffix;

    ExportResult result;
    {
        // The block ends the progress run before any warning is shown.
        core::ProgressRun run(progress, int(ids.size()));
        result = writeMasterCookFile(path, database, ids, context,
                                     [&run](int count) { run.advance(count); });
    }
    if (result.failure) {
        // One arg() call fills both places, so a "%2" inside the path is not replaced by the error
        // text.
        prompter.inform(messages::ExportFailed.arg(path, *result.failure), {}, core::Icon::Warning);
        return ExportOutcome::Failed;
    }
    // The other outcomes leave the caller's summary untouched.
    if (written)
        *written = ExportSummary{path, result.written};
    return ExportOutcome::Written;
}

} // namespace exchange
