/*
 * Rewrites the ingredient text of a whole recipe database in the units of one system.
 * ConvertMetricUS asks the user and reports completion; convertRecipeDatabase does the work
 * unasked under an error label. Both end in convert, which walks the recipes in one pass, writes
 * those whose text changed and commits in timed batches, so a long run keeps its finished part.
 */
#include "units/DatabaseConversion.h"

#include "core/ErrorReport.h"
#include "core/Prompter.h"
#include "store/Connection.h"
#include "store/RecipeDatabase.h"
#include "store/RecordSet.h"
#include "units/IngredientText.h"

#include <QElapsedTimer>
#include <memory>

namespace units {

namespace {

using Outcome = DatabaseConversionResult::Outcome;

const QString kIngredients = QStringLiteral("Ingredients");
const QString kRecipeId = QStringLiteral("RecipeID");

DatabaseConversionResult convert(store::Connection& connection, UnitTarget target,
                                 core::Progress* progress, const DatabaseConversionOptions& options)
{
    DatabaseConversionResult result;
    store::RecordSet recipes(
        connection, store::Select{store::kRecipeTable, {kRecipeId, kIngredients}, {}, {}, {}});
    if (recipes.recordCount() == 0) {
        result.outcome = Outcome::NoRecipes;
        return result;
    }
    recipes.setCacheSize(500);

    core::ProgressRun scope(progress, recipes.recordCount());

    QElapsedTimer sinceCommit;
    sinceCommit.start();
    auto batch = std::make_unique<store::Transaction>(connection);
    // Set ahead of the loop; only an incomplete line changes it.
    result.outcome = Outcome::Completed;
    for (recipes.moveFirst(); !recipes.isEof(); recipes.moveNext()) {
        scope.advance(recipes.position());
        const QVariant stored = recipes.field(kIngredients);
        const QString text = stored.toString();
        const auto converted = convertIngredientText(text, target);
        // Leaves before anything is written for this recipe. The commit after the loop still runs,
        // so the recipes converted earlier are kept.
        if (!converted) {
            result.outcome = Outcome::Stopped;
            result.stoppedAt = recipes.field(kRecipeId).toLongLong();
            break;
        }
        // A null text reads as an empty string, so it is tested separately and stays null.
        // Unchanged recipes cost no write but still count as converted.
        if (!stored.isNull() && *converted != text) {
            recipes.setField(kIngredients, *converted);
            recipes.update();
        }
        ++result.converted;
        if (sinceCommit.elapsed() >= options.commitIntervalMs) {
            // The commit has to come first: the new transaction is constructed before the
            // assignment destroys the old one. With an interval of 0 this happens after every
            // recipe.
            batch->commit();
            batch = std::make_unique<store::Transaction>(connection);
            sinceCommit.restart();
        }
    }
    batch->commit();
    return result;
}

} // namespace

DatabaseConversionResult convertRecipeDatabase(store::Connection& connection, UnitTarget target,
                                               core::Progress* progress,
                                               const DatabaseConversionOptions& options)
{
    return core::atLabel(kConvertingLabel,
                         [&] { return convert(connection, target, progress, options); });
}

DatabaseConversionResult ConvertMetricUS(store::Connection& connection, UnitTarget target,
                                         core::Prompter& prompter, core::Progress* progress,
                                         const DatabaseConversionOptions& options)
{
    // The default result carries the outcome Declined and a count of zero.
    if (!prompter.confirm(kConvertQuestion))
        return {};
    const DatabaseConversionResult result =
        convertRecipeDatabase(connection, target, progress, options);
    // The other outcomes, NoRecipes and Stopped, show no message here; the caller learns of them
    // from the result.
    if (result.outcome == Outcome::Completed)
        prompter.inform(kConversionComplete);
    return result;
}

} // namespace units
