// zestra-cli add: saves a recipe given as JSON through the new-recipe form's
// save sequence.

#include "cli/CommandTable.h"
#include "editor/RecipeCompress.h"
#include "editor/RecipeJson.h"
#include "store/Connection.h"
#include "store/RecipeNumbers.h"

namespace cli {
namespace {

// Reading and checking the draft come before the database is opened, so a refused recipe never
// touches it. Unreadable JSON ends with 2, a refused recipe with 1.
int runAdd(const Args& args, core::Settings& settings)
{
    const editor::DraftFromJson parsed = editor::draftFromJson(readStandardInput());
    if (!parsed.draft) {
        err() << parsed.error << "\n";
        return 2;
    }
    const auto state = loadState(settings);
    const units::NotationSettings notation = units::NotationSettings::from(state->app);
    // The check and the later save use the same notation, so both read the amounts alike.
    if (const std::optional<QString> refusal = editor::saveRefusal(*parsed.draft, notation)) {
        err() << *refusal << "\n";
        return 1;
    }
    store::Connection db = openDatabase(args, settings);
    editor::RecipeDraft draft = *parsed.draft;
    // Overwrites whatever number the draft came with by one taken from the opened database.
    draft.recipeId = QString::number(store::MaxrecNo(db).number);
    // The flag goes into both the save context and the record kind, which have to agree.
    const bool imported = args.has(QStringLiteral("imported"));
    const editor::SaveContext context{state->lists, notation, state->app.handheldKind, imported};
    const qint64 id = editor::saveNewRecipe(
        db, draft, context, imported ? editor::RecordKind::Imported : editor::RecordKind::Typed);
    out() << id << "\n";
    return 0;
}

// Constructing this static object enters the command in the table before main looks it up.
const Registration registered{{
    .name = QStringLiteral("add"),
    .summary = QStringLiteral("Saves a recipe given as JSON on standard input as a new recipe; "
                              "prints its number"),
    .forms = {QStringLiteral("[--db PATH] [--imported]   (the recipe as JSON on standard input)")},
    .options = {dbOption(),
                {QStringLiteral("imported"), {},
                 QStringLiteral("saves it as an imported recipe, marked for checking")}},
    .run = runAdd,
}};

} // namespace
} // namespace cli
