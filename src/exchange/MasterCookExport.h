#pragma once

#include "exchange/MasterCookWriter.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace core {
class Progress;
class Prompter;
} // namespace core
namespace editor {
struct RecipeView;
struct ViewContext;
} // namespace editor
namespace store {
class Connection;
}

namespace exchange {

// The recipes that carry the selection mark ("+" in DL), in the order in which
// the database returns them.
QList<qint64> markedRecipeIds(const store::Connection& database);

struct ExportResult
{
    int written = 0;
    // Set when the file could not be written; nothing was written then (an
    // existing file keeps its contents).
    std::optional<QString> failure;
};

// Writes the recipes into one MasterCook file (Windows-1252, CR LF, "?" for
// characters the code page lacks), replacing the file only once it is complete.
// Each recipe is loaded as the detail form shows it, with the quantities for the
// Units setting but for the stored servings, so that they match the servings the
// file states. A recipe that can no longer be loaded is passed over.
// `progress` is told the number written after each recipe.
ExportResult writeMasterCookFile(const QString& path, const store::Connection& database,
                                 const QList<qint64>& recipeIds, const editor::ViewContext& context,
                                 const std::function<void(int written)>& progress = {});

// How the menu command "Export Selected Recipes to MasterCook" ended.
enum class ExportOutcome
{
    Declined, // No to the confirmation
    NothingMarked,
    Cancelled, // the file dialog was cancelled
    Written,
    Failed // the file could not be written; the user has been told
};

// The menu command: confirmation, the marked recipes (none: nothing more
// happens), the file choice (starting in the install folder, "*.mxp", asking
// before overwriting; a name without extension gets ".mxp"), then the file.
// `progress` shows the number written after each recipe. `written` (when
// given) receives the file and the count of a written export, for the
// caller's report.
struct ExportSummary
{
    QString path;
    int count = 0;
};
ExportOutcome exportMarkedRecipes(core::Prompter& prompter, const store::Connection& database,
                                  const editor::ViewContext& context, const QString& installFolder,
                                  core::Progress* progress = nullptr,
                                  ExportSummary* written = nullptr);

} // namespace exchange
