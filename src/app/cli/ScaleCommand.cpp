// zestra-cli scale: a recipe's ingredients rescaled to other servings, as the
// detail form rescales them.

#include "cli/CommandTable.h"
#include "cli/IngredientRows.h"
#include "editor/EditorMessages.h"
#include "editor/RecipeView.h"
#include "units/IngredientText.h"
#include "units/Number.h"
#include "units/Scaling.h"

namespace cli {
namespace {

// Loads a recipe's ingredient text into rows, rescales them in place from the recipe's own base
// servings and prints them; the stored recipe is not written. One notation serves the loading, the
// number check and the rescaling, so the servings and the quantities are read with the same
// decimal separator. Wrong usage ends with 2 and a recipe that could not be had with 1, both
// before a row is printed.
int runScale(const Args& args, core::Settings& settings)
{
    const std::optional<qint64> id = recipeNumber(args.positional.value(0));
    if (!id || !args.has(QStringLiteral("servings"))) {
        err() << "scale needs a recipe number and --servings N\n";
        return 2;
    }
    const std::optional<editor::RecipeView> recipe = recipeOrSay(args, settings, *id);
    if (!recipe)
        return 1;
    const units::NotationSettings notation = notationFor(args, settings);
    units::IngredientRows rows = units::LoadIngredientGrid(recipe->ingredientText, notation);
    const QString servings = args.option(QStringLiteral("servings"));
    if (!units::isNumber(servings, notation.decimalSeparator)) {
        err() << "--servings takes a number\n";
        return 2;
    }
    switch (units::rescaleIngredients(rows, servings, recipe->baseServings, notation)) {
    case units::Rescale::Done:
        break;
    case units::Rescale::NoServingsWanted:
        err() << editor::messages::NoServingsToScale << "\n";
        return 2;
    // Only a warning: the unchanged rows are still printed below and the exit code comes from that
    // printing. The warning goes to the error stream, which keeps --json output parseable.
    case units::Rescale::NotScalable:
        err() << "the recipe has no stored servings to scale from: quantities unchanged\n";
        break;
    }
    return printIngredientRows(args, rows);
}

const Registration registered{{
    .name = QStringLiteral("scale"),
    .summary = QStringLiteral("Prints a recipe's ingredients rescaled to other servings"),
    .forms = {QStringLiteral("ID --servings N [--db PATH] [--units us|metric] [--json]")},
    .options = {dbOption(), jsonOption(),
                {QStringLiteral("servings"), QStringLiteral("N"),
                 QStringLiteral("the servings to rescale to")},
                unitsOption()},
    .positionals = {{QStringLiteral("ID"), QStringLiteral("the recipe's number"), {}}},
    .run = runScale,
}};

} // namespace
} // namespace cli
