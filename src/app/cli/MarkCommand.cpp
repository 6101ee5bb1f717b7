// zestra-cli mark: marks recipes by number, or a random choice as the main
// window's random selection does.

#include "browser/Marks.h"
#include "cli/CommandTable.h"
#include "store/Connection.h"
#include "store/RecipeCopy.h"
#include "store/RecipeDatabase.h"

#include <QRandomGenerator>

namespace cli {
namespace {

// Marks recipes in the database, either a random choice or those whose numbers are given. With
// --random, the numbers on the command line are ignored. Otherwise the numbers are first turned
// into rows, and markRows is called once with the whole list, so one unknown number ends the
// command with no mark made.
int runMark(const Args& args, core::Settings& settings)
{
    store::Connection db = openDatabase(args, settings);
    if (args.has(QStringLiteral("random"))) {
        // randomCount gets the option's text unparsed, together with the number of recipes in the
        // database.
        const int count = browser::randomCount(args.option(QStringLiteral("random")),
                                               int(store::recipeCount(db)));
        browser::selectRandomRecipes(db, count, *QRandomGenerator::global(), nullptr);
        // The figure is read back from the database after the selection, not taken from the count
        // asked for.
        out() << store::markedRecipeRows(db).size() << " recipes marked\n";
        return 0;
    }
    QList<qint64> rows;
    for (const QString& text : args.positional) {
        const std::optional<qint64> id = recipeNumber(text);
        const std::optional<qint64> row = id ? store::recipeRow(db, *id) : std::nullopt;
        if (!row) {
            err() << "Recipe not Found: " << text << "\n";
            return 1;
        }
        rows << *row;
    }
    // Reached with an empty list only when no number was given, since an unknown one has already
    // returned 1.
    if (rows.isEmpty()) {
        err() << "mark needs recipe numbers or --random N\n";
        return 2;
    }
    browser::markRows(db, rows, nullptr);
    out() << rows.size() << " recipes marked\n";
    return 0;
}

const Registration registered{{
    .name = QStringLiteral("mark"),
    .summary = QStringLiteral("Marks recipes, by number or chosen at random"),
    .forms = {QStringLiteral("ID... [--db PATH]"), QStringLiteral("--random N [--db PATH]")},
    .options = {dbOption(),
                {QStringLiteral("random"), QStringLiteral("N"),
                 QStringLiteral("marks N recipes chosen at random")}},
    .positionals = {{QStringLiteral("ID"), QStringLiteral("the numbers of the recipes to mark"),
                     {}}},
    .run = runMark,
}};

} // namespace
} // namespace cli
