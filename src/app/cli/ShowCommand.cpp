// zestra-cli show: a recipe's stored fields, its ingredient rows in a unit
// system, or the recipe as the detail form shows it.

#include "browser/Messages.h"
#include "cli/CommandTable.h"
#include "cli/IngredientRows.h"
#include "editor/RecipeJson.h"
#include "editor/RecipeView.h"
#include "store/Connection.h"
#include "store/RecipeDatabase.h"
#include "units/IngredientText.h"

#include <QJsonObject>

namespace cli {
namespace {

// Prints one recipe in one of three forms. With --units, the stored ingredient text is read into
// rows and printed in that notation; with --json, the recipe as the detail form shows it is
// printed with the stored fields inside; otherwise the stored fields go out as plain lines. The
// stored fields are read first for all three, and their absence is what makes a recipe count as
// not found.
int runShow(const Args& args, core::Settings& settings)
{
    const std::optional<qint64> number = recipeNumber(args.positional.value(0));
    if (!number) {
        err() << "show needs a recipe number\n";
        return 2;
    }
    const qint64 id = *number;
    store::Connection db = openDatabase(args, settings);
    const std::optional<store::StoredFields> stored = store::storedRecipeFields(db, id);
    if (!stored) {
        err() << browser::text::kRecipeNotFound << "\n";
        return 1;
    }
    // This form is tested first and returns, so --units together with --json prints ingredient
    // rows and never the full recipe. The arguments are passed on to the row printer.
    if (args.has(QStringLiteral("units"))) {
        QString ingredients;
        // The stored fields are searched by name; if there is no Ingredients field, the text stays
        // empty and goes to the grid as such.
        for (const auto& [name, value] : *stored) {
            if (name == QLatin1String("Ingredients"))
                ingredients = value.toString();
        }
        return printIngredientRows(
            args, units::LoadIngredientGrid(ingredients, notationFor(args, settings)));
    }
    QJsonObject fields;
    for (const auto& [name, value] : *stored) {
        // JSON fields are held back until the recipe around them is complete, while text lines are
        // printed at once. A null is written as "(null)" to set it apart from an empty string.
        if (args.has(QStringLiteral("json")))
            fields.insert(name, QJsonValue::fromVariant(value));
        else
            out() << name << ": " << (value.isNull() ? QStringLiteral("(null)") : value.toString())
                  << "\n";
    }
    if (args.has(QStringLiteral("json"))) {
        // The recipe as the detail form shows it, and the stored fields beside.
        const auto state = loadState(settings);
        // The recipe is loaded a second time, now through the state, because the stored fields
        // alone don't give the detail form's view.
        const auto view = loadRecipe(db, id, *state);
        // If that view can't be loaded, the output is still a JSON object, holding just the stored
        // fields.
        QJsonObject shown = view ? editor::toJson(*view) : QJsonObject();
        shown.insert(QStringLiteral("stored"), fields);
        printJson(shown);
    }
    return 0;
}

const Registration registered{{
    .name = QStringLiteral("show"),
    .summary = QStringLiteral("Shows a recipe: its stored fields, or its ingredient rows in a "
                              "unit system"),
    .forms = {QStringLiteral("ID [--db PATH] [--json] [--units us|metric]")},
    .options = {dbOption(),
                {QStringLiteral("json"), {},
                 QStringLiteral("prints the recipe as the detail form shows it, with the "
                                "stored fields, as JSON")},
                unitsOption()},
    .positionals = {{QStringLiteral("ID"), QStringLiteral("the recipe's number"), {}}},
    .run = runShow,
}};

} // namespace
} // namespace cli
