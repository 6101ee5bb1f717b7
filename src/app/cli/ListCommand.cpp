// zestra-cli list: the recipes of a database, or the listing the main window
// shows for a category, style, search or filter.

#include "browser/Marks.h"
#include "browser/RecipeBrowser.h"
#include "cli/CommandTable.h"
#include "store/Connection.h"
#include "store/CurrentDatabase.h"
#include "store/DbError.h"
#include "store/RecipeDatabase.h"

#include <QJsonArray>
#include <QJsonObject>

namespace cli {
namespace {

// The listing as the main window builds it: the browse rules, or the word search.
int listAsBrowser(const Args& args, core::Settings& settings)
{
    const auto state = loadState(settings);
    ConsolePrompter prompter;
    store::CurrentDatabase current(state->app);
    current.openDefault(databasePath(args, settings));
    // A file that is not a recipe database ends the command with an exception instead of an exit
    // code, so callers must let DbError through or handle it.
    if (!store::IsRecipeDatabase(current.connection()))
        throw store::DbError(0, store::kInvalidDatabaseText);
    // Declared after the prompter, the state and the database whose addresses it is given, so it
    // is destroyed before them. Moving it above them would leave it with dangling pointers at the
    // end of the function.
    browser::RecipeBrowser recipes(prompter);
    recipes.setDatabase(&current);
    recipes.setAppState(&state->app);
    recipes.setLists(&state->lists);
    // Both filters are set before any of the calls below asks for a listing, and they are set for
    // a word search too.
    recipes.setFavorites(args.has(QStringLiteral("favorites")));
    recipes.setImported(args.has(QStringLiteral("imported")));
    // A search takes precedence: with --search, the --category and --style words are not read.
    if (args.has(QStringLiteral("search"))) {
        const QString field = args.option(QStringLiteral("in"), QStringLiteral("title")).toLower();
        // Any field other than ingredients or directions means the title: `--in Directions`
        // searches the directions, `--in notes` the titles.
        recipes.setSearchMode(
            field == QLatin1String("ingredients")  ? store::SearchField::Ingredients
            : field == QLatin1String("directions") ? store::SearchField::Directions
                                                   : store::SearchField::Title);
        recipes.wordSearch(args.option(QStringLiteral("search")));
    } else {
        // The two picks are not alternatives: when both options are given, the category is picked
        // first and the style after it.
        if (args.has(QStringLiteral("category")))
            recipes.pickCategory(args.option(QStringLiteral("category")), -1);
        if (args.has(QStringLiteral("style")))
            recipes.pickStyle(args.option(QStringLiteral("style")), -1);
        // With neither pick nothing has asked for a listing yet, as in `list --favorites`, so it
        // is requested here.
        if (!args.has(QStringLiteral("category")) && !args.has(QStringLiteral("style")))
            recipes.ShowRecipes();
    }
    const browser::ListingModel* model = recipes.model();
    const bool json = args.has(QStringLiteral("json"));
    QJsonArray rows;
    // When the browser shows no listing the loop does not run at all, and the result is no lines,
    // or an empty array with --json.
    for (int row = 0; recipes.isShown() && row < model->rowCount(); ++row) {
        // The model's columns are read by position: 0 holds the mark, 1 the recipe's number and 2
        // its title. A change to their order in the model has to be followed here.
        const qlonglong id = model->index(row, 1).data().toLongLong();
        const QString title = model->index(row, 2).data().toString();
        const QString mark = model->index(row, 0).data().toString();
        // Text rows go out at once, JSON rows are gathered for one array. A marked recipe 12
        // called Soup ends its line with a tab and a plus sign, or has `marked` set to true in
        // JSON.
        if (json)
            rows.append(QJsonObject{{QStringLiteral("id"), id},
                                    {QStringLiteral("title"), title},
                                    {QStringLiteral("marked"), mark == browser::kMarked}});
        else
            out() << id << "\t" << title << (mark == browser::kMarked ? "\t+" : "") << "\n";
    }
    if (json)
        printJson(rows);
    return 0;
}

// Chooses between two listings with different fields: this one gives each recipe's category, the
// browser's gives its mark. A script that reads the JSON therefore finds `category` or `marked`
// depending on the options used.
int runList(const Args& args, core::Settings& settings)
{
    // One of these options is enough to switch to the browser's listing. --db, --json and --in are
    // not among them, so `list --json` stays with the plain listing and `list --json --imported`
    // does not.
    for (const char* filter : {"category", "style", "favorites", "imported", "search"}) {
        if (args.has(QString::fromLatin1(filter)))
            return listAsBrowser(args, settings);
    }
    store::Connection db = openDatabase(args, settings);
    const bool json = args.has(QStringLiteral("json"));
    QJsonArray rows;
    for (const store::RecipeHeading& recipe : store::recipeHeadings(db)) {
        if (json)
            rows.append(QJsonObject{{QStringLiteral("id"), recipe.id},
                                    {QStringLiteral("title"), recipe.title},
                                    {QStringLiteral("category"), recipe.category}});
        else
            out() << recipe.id << "\t" << recipe.title << "\t" << recipe.category << "\n";
    }
    // Printed after the loop, so that the output is one valid JSON array; a database without
    // recipes gives an empty one.
    if (json)
        printJson(rows);
    return 0;
}

const Registration registered{{
    .name = QStringLiteral("list"),
    .summary = QStringLiteral("Lists the recipes, or the main window's listing for a category, "
                              "style, filter or word search"),
    .forms = {QStringLiteral("[--db PATH] [--json] [--category NAME] [--style NAME] [--favorites] "
                             "[--imported]"),
              QStringLiteral("--search WORDS [--in title|ingredients|directions] [--db PATH] "
                             "[--json]")},
    .options = {dbOption(),
                jsonOption(),
                {QStringLiteral("category"), QStringLiteral("NAME"),
                 QStringLiteral("the recipes of a category, as the main window lists them")},
                {QStringLiteral("style"), QStringLiteral("NAME"),
                 QStringLiteral("the recipes of a style")},
                {QStringLiteral("favorites"), {}, QStringLiteral("only the favourite recipes")},
                {QStringLiteral("imported"), {},
                 QStringLiteral("only the imported recipes not yet checked")},
                {QStringLiteral("search"), QStringLiteral("WORDS"),
                 QStringLiteral("the recipes whose words match")},
                {QStringLiteral("in"), QStringLiteral("FIELD"),
                 QStringLiteral("where --search looks: title (default), ingredients or "
                                "directions")}},
    .run = runList,
}};

} // namespace
} // namespace cli
