// zestra-cli nutrition: the nutrient analysis of a recipe, of ingredient text
// or of every recipe of a database; with --store, the recipe form's Calculate
// and Update of the recipe's nutrition values.

#include "cli/CliSupport.h"
#include "cli/CommandTable.h"
#include "cli/NutritionExplain.h"
#include "browser/Messages.h"
#include "editor/EditorMessages.h"
#include "editor/NutritionPanel.h"
#include "editor/RecipeCompress.h"
#include "editor/RecipeView.h"
#include "nutrition/NutriDLL.h"
#include "shell/NutritionLibrary.h"
#include "store/Connection.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>

namespace cli {
namespace {

// The order must match that of NutrientTotals, since printAnalysis pairs names and totals by
// index. A total without a name here would read past the end of the array. The names are both the
// labels of the text output and the keys of the JSON, so renaming one changes what scripts read.
const char* const kNutrientNames[] = {"energy_kcal",    "protein_g", "fat_g",     "saturated_fat_g",
                                      "carbohydrate_g", "fibre_g",   "sodium_mg", "cholesterol_mg"};

// The one shape printAnalysis takes, filled either from a fresh analysis or from the values just
// stored in a recipe.
struct Analysis
{
    // One of the nutrition::status values; the commands compare it to choose their exit code.
    qint16 status = 0;
    nutrition::NutrientTotals totals{};
    // The numbers of the ingredient lines without a match, in the order the library lists them.
    QList<int> unmatched;
};

// Uses a new library object for each call, so nothing held in that object carries over from one
// recipe to the next. The totals and the line list are filled in by the library through its
// arguments.
Analysis analyse(const QString& ingredients, float servings, const QString& trace)
{
    Analysis result;
    nutrition::LineStatusList lines{};
    nutrition::NutriDLL library;
    result.status = library.Analyse_Nutrients(ingredients, result.totals, servings, lines, trace);
    for (const qint16 line : lines) {
        if (line < 0)
            break;
        result.unmatched << line;
    }
    return result;
}

// Prints a line for each recipe as it is analysed, then a summary. The exit code is 0 whatever the
// statuses are, so a caller has to read them from the lines.
int analyseAll(const Args& args, core::Settings& settings)
{
    store::Connection db = openDatabase(args, settings);
    QElapsedTimer timer;
    timer.start();
    int count = 0;
    int complete = 0;
    editor::forEachRecipeIngredients(db, [&](const editor::RecipeIngredients& recipe) {
        // The empty last argument means that no trace name is passed.
        const Analysis a = analyse(recipe.text, float(recipe.servings), {});
        ++count;
        // Only a recipe with every line matched counts as complete; SomeUnmatched does not.
        complete += a.status == nutrition::status::AllMatched ? 1 : 0;
        // Tab-separated fields, with the title last. Index 0 of the totals is the energy, as in
        // kNutrientNames.
        out() << recipe.recipeId << "\t" << a.status << "\t"
              << QString::number(a.totals[0], 'f', 0) << " kcal\t" << recipe.title << "\n";
    });
    out() << count << " recipes analysed, " << complete << " with every line matched, in "
          << timer.elapsed() << " ms\n";
    return 0;
}

// The totals with `decimals` decimals (the stored values are whole numbers).
void printAnalysis(const Analysis& a, bool json, int decimals = 1)
{
    // The JSON carries the totals unrounded; `decimals` applies to the text form only. A total of
    // 12.34 prints as 12.3 with the default of 1 and as 12 with 0.
    if (json) {
        QJsonObject totals;
        for (size_t i = 0; i < a.totals.size(); ++i)
            totals.insert(QString::fromLatin1(kNutrientNames[i]), a.totals[i]);
        QJsonArray unmatched;
        for (const int line : a.unmatched)
            unmatched.append(line);
        printJson(QJsonObject{{QStringLiteral("status"), a.status},
                              {QStringLiteral("per_serving"), totals},
                              {QStringLiteral("unmatched_lines"), unmatched}});
        return;
    }
    out() << "status " << a.status << "\n";
    for (size_t i = 0; i < a.totals.size(); ++i)
        out() << kNutrientNames[i] << "\t" << QString::number(a.totals[i], 'f', decimals) << "\n";
    QStringList lines;
    for (const int line : a.unmatched)
        lines << QString::number(line);
    out() << "unmatched lines\t" << lines.join(QLatin1Char(' ')) << "\n";
}

// Calculates recipe `id` as the detail form's Calculate does (the recipe as
// stored, a fresh library, the trace by the NutriTrace setting) and stores the
// values its table then shows as Update stores them; nothing else of the recipe
// changes.
int storeNutrition(const Args& args, core::Settings& settings, qint64 id)
{
    // These options would change what is calculated or how it is reported, so they are refused
    // before the database is opened, and the message names the first one found.
    for (const char* refused : {"ingredients", "all", "servings", "trace", "explain"}) {
        if (args.has(QString::fromLatin1(refused))) {
            err() << "--store takes the recipe as stored: it has no --" << refused << "\n";
            return 2;
        }
    }
    store::Connection db = openDatabase(args, settings);
    const std::unique_ptr<ProgramState> state = loadState(settings);
    const std::optional<editor::RecipeView> recipe = loadRecipe(db, id, *state);
    if (!recipe) {
        err() << browser::text::kRecipeNotFound << "\n";
        return 1;
    }
    shell::NutritionLibrary library;
    const editor::NutritionCalculation result = editor::calculateNutrition(
        library, editor::storedIngredients(*recipe), state->app.display.nutriTrace);
    // Only these two statuses prevent storing. A result with unmatched lines goes on and is
    // stored, and the lines are then listed in the output.
    if (result.status == nutrition::status::DatabaseMissing) {
        err() << editor::messages::NutritionNotInstalled << "\n";
        return 1;
    }
    if (result.status == nutrition::status::DatabaseFailure) {
        err() << editor::messages::NutritionFailed << "\n";
        return 1;
    }
    // What is saved and what is printed both come from these values, not from the raw totals, so
    // the output shows exactly what the recipe now holds.
    const editor::NutritionValues values = editor::NutritionPanel::shownValues(result.totals);
    if (!editor::saveNutrition(db, id, values, state->app.handheldKind)) {
        err() << browser::text::kRecipeNotFound << "\n";
        return 1;
    }
    // Puts the stored values back into an Analysis so that the same printer serves both paths,
    // here with 0 decimals because they are whole numbers.
    Analysis stored;
    stored.status = result.status;
    std::copy(values.begin(), values.end(), stored.totals.begin());
    for (const int row : editor::NutritionPanel::unmatchedRows(result.lines))
        stored.unmatched << row;
    printAnalysis(stored, args.has(QStringLiteral("json")), 0);
    // Left out with --json, where a plain sentence after the object would spoil the output for a
    // parser.
    if (!args.has(QStringLiteral("json")))
        out() << "stored in recipe " << id << "\n";
    return 0;
}

// The order of the tests matters: --store comes first, so `--store --all` reaches storeNutrition
// and is refused there instead of starting a run over the whole database. Then comes --all, and
// last a single text or recipe.
int runNutrition(const Args& args, core::Settings& settings)
{
    if (args.has(QStringLiteral("store"))) {
        const std::optional<qint64> id = recipeNumber(args.positional.value(0));
        if (!id) {
            err() << "nutrition --store needs a recipe number\n";
            return 2;
        }
        return storeNutrition(args, settings, *id);
    }
    if (args.has(QStringLiteral("all")))
        return analyseAll(args, settings);
    QString ingredients = args.option(QStringLiteral("ingredients"));
    float servings = 1;
    // Asks whether the option is present, not whether its text is empty, so `--ingredients ""`
    // still counts as text and needs no recipe number. Given text is analysed for 1 serving unless
    // --servings says otherwise.
    if (!args.has(QStringLiteral("ingredients"))) {
        const std::optional<qint64> id = recipeNumber(args.positional.value(0));
        if (!id) {
            err() << "nutrition needs a recipe number, --ingredients TEXT or --all\n";
            return 2;
        }
        const std::optional<editor::RecipeView> recipe = recipeOrSay(args, settings, *id);
        if (!recipe)
            return 1;
        ingredients = recipe->ingredientText;
        servings = float(recipe->baseServings);
    }
    // Has to follow the recipe's own servings to override them: a recipe for 4 analysed with
    // `--servings 6` is divided by 6.
    if (args.has(QStringLiteral("servings")))
        servings = args.option(QStringLiteral("servings")).toFloat();
    // Takes the same text and servings as the plain analysis but prints its own report, and its
    // return value becomes the exit code.
    if (args.has(QStringLiteral("explain")))
        return runNutritionExplain(ingredients, servings, args.has(QStringLiteral("json")));
    const Analysis a = analyse(ingredients, servings, args.option(QStringLiteral("trace")));
    printAnalysis(a, args.has(QStringLiteral("json")));
    // Unmatched lines still count as a finished analysis and answer 0; any other status answers 1,
    // after the result has been printed.
    return a.status == nutrition::status::AllMatched || a.status == nutrition::status::SomeUnmatched
               ? 0
               : 1;
}

// The three forms follow the branches of runNutrition. An option added here for the plain analysis
// may also need a place in the list that storeNutrition refuses.
const Registration registered{{
    .name = QStringLiteral("nutrition"),
    .summary = QStringLiteral("Analyses the nutrients of a recipe, of ingredient text or of "
                              "every recipe"),
    .forms = {QStringLiteral("(ID | --ingredients TEXT | --all) [--servings N] [--trace NAME] "
                             "[--db PATH] [--json]"),
              QStringLiteral("--explain (ID | --ingredients TEXT) [--servings N] [--db PATH] "
                             "[--json]"),
              QStringLiteral("ID --store [--db PATH] [--json]")},
    .options = {dbOption(), jsonOption(),
                {QStringLiteral("ingredients"), QStringLiteral("TEXT"),
                 QStringLiteral("analyses this ingredient text instead of a recipe")},
                {QStringLiteral("all"), {},
                 QStringLiteral("analyses every recipe of the database")},
                {QStringLiteral("servings"), QStringLiteral("N"),
                 QStringLiteral("the servings the totals are divided by")},
                {QStringLiteral("trace"), QStringLiteral("NAME"),
                 QStringLiteral("appends a trace of every choice, under this name, to nutri.txt in the install folder")},
                {QStringLiteral("explain"), {},
                 QStringLiteral("per line: the food matched, its grams and the measure used")},
                {QStringLiteral("store"), {},
                 QStringLiteral("calculates the recipe as stored, as the recipe form's Calculate "
                                "does, and stores the eight values into it as Update does")}},
    .positionals = {{QStringLiteral("ID"), QStringLiteral("the recipe's number"), {}}},
    .run = runNutrition,
}};

} // namespace
} // namespace cli
