// zestra-cli: the operations that need no window, over the same logic as the program.

#include "Installer.h"
#include "cli/CliSupport.h"
#include "cli/NutritionExplain.h"
#include "cli/OutputCommands.h"
#include "cli/WebCommands.h"
#include "browser/BatchOperations.h"
#include "browser/Marks.h"
#include "browser/Messages.h"
#include "browser/RecipeBrowser.h"
#include "classify/ClassificationLists.h"
#include "core/AppState.h"
#include "core/ErrorReport.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "editor/RecipeCompress.h"
#include "editor/RecipeJson.h"
#include "editor/RecipeView.h"
#include "exchange/ImportDriver.h"
#include "exchange/ImportMessages.h"
#include "exchange/MasterCookExport.h"
#include "exchange/SmartPaste.h"
#include "nutrition/NutriDLL.h"
#include "store/Connection.h"
#include "store/CurrentDatabase.h"
#include "store/DbError.h"
#include "store/RecipeCopy.h"
#include "store/RecipeDatabase.h"
#include "store/RecipeNumbers.h"
#include "store/RecordSet.h"
#include "units/DatabaseConversion.h"
#include "units/IngredientText.h"
#include "units/Number.h"
#include "units/Scaling.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <map>

namespace {

using cli::Args;
using cli::err;
using cli::out;
using cli::parseArgs;

// The recipe number given as the first word after the command.
std::optional<qlonglong> recipeNumberArgument(const Args& args)
{
    bool ok = false;
    const qlonglong id = args.positional.value(0).toLongLong(&ok);
    return ok ? std::optional<qlonglong>(id) : std::nullopt;
}


int usage()
{
    err() << "usage: zestra-cli COMMAND [options]\n"
             "  install --data DIR [--folder PATH] [--pda 1|2|3] [--nutrition-builder PROGRAM]\n"
             "  list [--db PATH] [--json] [--category NAME] [--style NAME] [--favorites] "
             "[--imported]\n"
             "       [--search WORDS --in title|ingredients|directions]\n"
             "  mark (ID... | --random N) [--db PATH];  unmark --all [--db PATH]\n"
             "  delete --marked --yes [--db PATH]\n"
             "  set-category NAME --marked [--db PATH];  set-style NAME --marked [--db PATH]\n"
             "  show ID [--db PATH] [--json] [--units us|metric]\n"
             "  add [--db PATH] [--imported]   (the recipe as JSON on standard input)\n"
             "  import mm|mxp FILE [--db PATH] [--no-mark]\n"
             "  import web (URL | FILE.html)... [--db PATH] [--no-mark]\n"
             "  read web (URL | FILE.html)... [--json]\n"
             "  export mxp (--marked | ID...) --out FILE [--db PATH] [--force]\n"
             "  paste   (text on standard input; prints the ingredient rows as JSON)\n"
             "  scale ID --servings N [--db PATH] [--units us|metric] [--json]\n"
             "  convert-db --to metric|us [--db PATH] [--yes]\n"
             "  create-db PATH [--pda 1|2|3]\n"
             "  next-id [--db PATH] [--myrecipes --pc N]\n"
             "  codes [--folder PATH] [--json]\n"
             "  copy (--marked | ID) --to PATH [--move] [--ignore-duplicates] [--db PATH]\n"
             "  nutrition (ID | --ingredients TEXT | --all) [--servings N] [--trace NAME] [--db "
             "PATH] [--json]\n"
             "  nutrition --explain (ID | --ingredients TEXT) [--servings N] [--db PATH] [--json]\n"
          << cli::kOutputUsage;
    return 2;
}

QByteArray readStandardInput()
{
    QFile input;
    return input.open(stdin, QIODevice::ReadOnly) ? input.readAll() : QByteArray();
}

// The database a command works on: --db as given, else the default database of
// the settings with the ".mdb" extension forced, as the program opens it.
QString databasePath(const Args& args, core::Settings& settings)
{
    return args.has(QStringLiteral("db"))
               ? args.option(QStringLiteral("db"))
               : store::forceMdbExtension(settings.value(core::keys::DefaultDatabase));
}

store::Connection openDatabase(const Args& args, core::Settings& settings)
{
    const QString path = databasePath(args, settings);
    store::Connection db = store::Connection::open(
        path, store::passwordFor(path, settings.value(core::keys::RecipePassword)));
    if (!store::IsRecipeDatabase(db))
        throw store::DbError(0, store::kInvalidDatabaseText);
    return db;
}

void printJson(const QJsonValue& value)
{
    const QJsonDocument doc =
        value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    out() << doc.toJson(QJsonDocument::Indented);
}

int cmdInstall(const Args& args, core::Settings& settings)
{
    app::InstallOptions options;
    options.dataFolder = args.option(QStringLiteral("data"));
    options.installFolder = args.option(QStringLiteral("folder"));
    options.nutritionBuilder = args.option(QStringLiteral("nutrition-builder"));
    if (args.has(QStringLiteral("pda"))) {
        const QString pda = args.option(QStringLiteral("pda"));
        if (pda != QLatin1String("1") && pda != QLatin1String("2") && pda != QLatin1String("3")) {
            err() << "--pda takes 1 (Palm OS), 2 (Pocket PC) or 3 (standalone)\n";
            return 2;
        }
        options.kind = core::handheldKindFromSetting(pda);
    }
    if (options.dataFolder.isEmpty() || !QFileInfo(options.dataFolder).isDir()) {
        err() << "install needs --data with the program's data folder\n";
        return 2;
    }
    for (const QString& line : app::install(options, settings))
        out() << line << "\n";
    return 0;
}

// The program's state as a command sees it: the settings, the install folder's lists.
struct CliState
{
    core::AppState app;
    classify::ClassificationLists lists;
};

std::unique_ptr<CliState> loadState(core::Settings& settings)
{
    auto state = std::make_unique<CliState>();
    state->app.installFolder = settings.value(core::keys::Install);
    state->app.handheldKind = core::handheldKindFromSetting(settings.value(core::keys::PDA));
    state->app.decimalSeparator = core::localeDecimalSeparator();
    state->app.pcNumber = settings.intValue(core::keys::LastValue);
    state->app.display = core::loadDisplaySettings(settings);
    state->app.recipePassword = settings.value(core::keys::RecipePassword);
    if (!state->app.installFolder.isEmpty())
        state->lists.load(state->app.installFolder);
    return state;
}

// Messages go to the error stream; questions are answered No: the command line
// states up front what it wants.
class ConsolePrompter final : public core::Prompter
{
public:
    void inform(const QString& text, const QString&, core::Icon) override { say(text); }
    bool confirm(const QString& text, const QString&, core::Icon) override
    {
        say(text);
        return false;
    }
    core::Reply ask(const QString& text, const QString&, core::Icon) override
    {
        say(text);
        return core::Reply::Cancel;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> openFileName(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> saveFileName(const QString&, const QString&, const QString&,
                                        const QString&, bool, const QString& = {}) override
    {
        return std::nullopt;
    }
    void beep() override {}

private:
    static void say(QString text)
    {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        err() << text << "\n";
        err().flush();
    }
};

// The listing as the main window builds it: the browse rules, or the word search.
int listAsBrowser(const Args& args, core::Settings& settings)
{
    const auto state = loadState(settings);
    ConsolePrompter prompter;
    store::CurrentDatabase current(state->app);
    current.openDefault(databasePath(args, settings));
    if (!store::IsRecipeDatabase(current.connection()))
        throw store::DbError(0, store::kInvalidDatabaseText);
    browser::RecipeBrowser recipes(prompter);
    recipes.setDatabase(&current);
    recipes.setHandheldKind(state->app.handheldKind);
    recipes.setInstallFolder(state->app.installFolder);
    recipes.setLists(&state->lists);
    recipes.setFavorites(args.has(QStringLiteral("favorites")));
    recipes.setImported(args.has(QStringLiteral("imported")));
    if (args.has(QStringLiteral("search"))) {
        const QString field = args.option(QStringLiteral("in"), QStringLiteral("title")).toLower();
        recipes.setSearchMode(
            field == QLatin1String("ingredients")  ? store::SearchField::Ingredients
            : field == QLatin1String("directions") ? store::SearchField::Directions
                                                   : store::SearchField::Title);
        recipes.wordSearch(args.option(QStringLiteral("search")));
    } else {
        if (args.has(QStringLiteral("category")))
            recipes.pickCategory(args.option(QStringLiteral("category")), -1);
        if (args.has(QStringLiteral("style")))
            recipes.pickStyle(args.option(QStringLiteral("style")), -1);
        if (!args.has(QStringLiteral("category")) && !args.has(QStringLiteral("style")))
            recipes.ShowRecipes();
    }
    const browser::ListingModel* model = recipes.model();
    const bool json = args.has(QStringLiteral("json"));
    QJsonArray rows;
    for (int row = 0; recipes.isShown() && row < model->rowCount(); ++row) {
        const qlonglong id = model->index(row, 1).data().toLongLong();
        const QString title = model->index(row, 2).data().toString();
        const QString mark = model->index(row, 0).data().toString();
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

int cmdList(const Args& args, core::Settings& settings)
{
    for (const char* filter : {"category", "style", "favorites", "imported", "search"}) {
        if (args.has(QString::fromLatin1(filter)))
            return listAsBrowser(args, settings);
    }
    store::Connection db = openDatabase(args, settings);
    store::RecordSet rs(db, store::Select{store::kRecipeTable,
                                          {QStringLiteral("RecipeID"), QStringLiteral("Title"),
                                           QStringLiteral("Category")},
                                          {},
                                          {},
                                          QStringLiteral("Title")});
    const bool json = args.has(QStringLiteral("json"));
    QJsonArray rows;
    for (rs.moveFirst(); !rs.isEof(); rs.moveNext()) {
        const qlonglong id = rs.field(0).toLongLong();
        const QString title = rs.field(1).toString();
        const QString category = rs.field(2).toString();
        if (json)
            rows.append(QJsonObject{{QStringLiteral("id"), id},
                                    {QStringLiteral("title"), title},
                                    {QStringLiteral("category"), category}});
        else
            out() << id << "\t" << title << "\t" << category << "\n";
    }
    if (json)
        printJson(rows);
    return 0;
}

// A recipe's ingredient text and the servings it is written for.
struct StoredIngredients
{
    QString text;
    double servings = 0;
};

// The ingredients of recipe `id` of the command's database; says so and gives
// nothing when there is no such recipe.
std::optional<StoredIngredients> storedIngredients(const Args& args, core::Settings& settings,
                                                   qlonglong id)
{
    store::Connection db = openDatabase(args, settings);
    store::Query recipe(
        db, QStringLiteral("SELECT Ingredients, Servings FROM CRecipe WHERE RecipeID = ?"), {id});
    if (!recipe.next()) {
        err() << browser::text::kRecipeNotFound << "\n";
        return std::nullopt;
    }
    return StoredIngredients{recipe.value(0).toString(), recipe.value(1).toDouble()};
}

// The ingredient rows of a recipe as the detail form shows them.
int printRows(const Args& args, const units::IngredientRows& rows)
{
    QJsonArray json;
    for (const units::IngredientRow& row : rows) {
        if (row.isEmpty())
            continue;
        if (args.has(QStringLiteral("json")))
            json.append(QJsonObject{{QStringLiteral("quantity"), row.quantity.trimmed()},
                                    {QStringLiteral("unit"), row.unit.trimmed()},
                                    {QStringLiteral("words"), row.words}});
        else
            out() << row.quantity.trimmed() << "\t" << row.unit.trimmed() << "\t" << row.words
                  << "\n";
    }
    if (args.has(QStringLiteral("json")))
        printJson(json);
    return 0;
}

units::NotationSettings notationFor(const Args& args, core::Settings& settings)
{
    units::NotationSettings notation;
    notation.decimalSeparator = core::localeDecimalSeparator();
    const QString wanted = args.option(QStringLiteral("units"));
    notation.metric = wanted.isEmpty()
                          ? settings.intValue(core::keys::Units) == 2
                          : wanted.compare(QLatin1String("metric"), Qt::CaseInsensitive) == 0;
    return notation;
}

int cmdScale(const Args& args, core::Settings& settings)
{
    const std::optional<qlonglong> id = recipeNumberArgument(args);
    if (!id || !args.has(QStringLiteral("servings"))) {
        err() << "scale needs a recipe number and --servings N\n";
        return 2;
    }
    const std::optional<StoredIngredients> recipe = storedIngredients(args, settings, *id);
    if (!recipe)
        return 1;
    const units::NotationSettings notation = notationFor(args, settings);
    units::IngredientRows rows = units::LoadIngredientGrid(recipe->text, notation);
    const QString servings = args.option(QStringLiteral("servings"));
    if (!units::isNumber(servings, notation.decimalSeparator)) {
        err() << "--servings takes a number\n";
        return 2;
    }
    if (!units::rescaleIngredients(rows, servings, recipe->servings, notation))
        err() << "the recipe has no stored servings to scale from: quantities unchanged\n";
    return printRows(args, rows);
}

int cmdConvertDb(const Args& args, core::Settings& settings)
{
    const QString to = args.option(QStringLiteral("to")).toLower();
    if (to != QLatin1String("metric") && to != QLatin1String("us")) {
        err() << "convert-db needs --to metric or --to us\n";
        return 2;
    }
    if (!args.has(QStringLiteral("yes"))) {
        err() << "convert-db rewrites every recipe of the database; add --yes to go ahead\n";
        return 2;
    }
    store::Connection db = openDatabase(args, settings);
    const auto result = units::convertRecipeDatabase(
        db, to == QLatin1String("metric") ? units::UnitTarget::Metric : units::UnitTarget::US);
    using Outcome = units::DatabaseConversionResult::Outcome;
    switch (result.outcome) {
    case Outcome::Stopped:
        out() << result.converted << " recipes converted; stopped at recipe " << *result.stoppedAt
              << ", whose ingredients end in an incomplete line\n";
        return 1;
    case Outcome::NoRecipes:
        out() << "No recipes to convert\n";
        return 0;
    default:
        out() << units::kConversionComplete << ": " << result.converted << " recipes\n";
        return 0;
    }
}

int cmdAdd(const Args& args, core::Settings& settings)
{
    const editor::DraftFromJson parsed = editor::draftFromJson(readStandardInput());
    if (!parsed.draft) {
        err() << parsed.error << "\n";
        return 2;
    }
    const auto state = loadState(settings);
    const units::NotationSettings notation = units::NotationSettings::from(state->app);
    if (const std::optional<QString> refusal = editor::saveRefusal(*parsed.draft, notation)) {
        err() << *refusal << "\n";
        return 1;
    }
    store::Connection db = openDatabase(args, settings);
    editor::RecipeDraft draft = *parsed.draft;
    draft.recipeId = QString::number(store::MaxrecNo(db).number);
    const editor::SaveContext context{state->lists, notation, state->app.handheldKind,
                                      args.has(QStringLiteral("imported"))};
    const qint64 id =
        editor::saveNewRecipe(db, draft, context,
                              args.has(QStringLiteral("imported")) ? editor::RecordKind::Imported
                                                                   : editor::RecordKind::Typed);
    out() << id << "\n";
    return 0;
}

int cmdImport(const Args& args, core::Settings& settings)
{
    const QString kind = args.positional.value(0).toLower();
    const QString file = args.positional.value(1);
    if (kind == QLatin1String("web")) {
        if (store::isMyRecipesPath(databasePath(args, settings))) {
            err() << exchange::messages::NotIntoMyRecipes << "\n";
            return 1;
        }
        const auto state = loadState(settings);
        store::Connection db = openDatabase(args, settings);
        return app::runImportWeb(args.positional.mid(1), db,
                                 {state->lists, units::NotationSettings::from(state->app),
                                  state->app.handheldKind, !args.has(QStringLiteral("no-mark"))},
                                 state->app.installFolder, {out(), err()});
    }
    if ((kind != QLatin1String("mm") && kind != QLatin1String("mxp")) || file.isEmpty()) {
        err() << "import needs mm or mxp and a file\n";
        return 2;
    }
    if (store::isMyRecipesPath(databasePath(args, settings))) {
        err() << exchange::messages::NotIntoMyRecipes << "\n";
        return 1;
    }
    const auto state = loadState(settings);
    store::Connection db = openDatabase(args, settings);
    exchange::ImportOptions options;
    options.kind = kind == QLatin1String("mm") ? exchange::ImportKind::MealMaster
                                               : exchange::ImportKind::MasterCook;
    options.markImported = !args.has(QStringLiteral("no-mark"));
    const exchange::ImportResult result = exchange::importRecipeFile(
        file, db, state->lists, units::NotationSettings::from(state->app), state->app.handheldKind,
        options);
    out() << exchange::importClosingMessage(result) << "\n";
    if (!result.skipped.isEmpty())
        out() << result.skipped.size() << " skipped, listed in " << result.reportPath << "\n";
    if (result.failure) {
        err() << *result.failure << "\n";
        return 1;
    }
    return 0;
}

int cmdExport(const Args& args, core::Settings& settings)
{
    const QString target = args.option(QStringLiteral("out"));
    QStringList ids = args.positional.mid(1);
    if (args.positional.value(0).toLower() != QLatin1String("mxp") || target.isEmpty() ||
        (ids.isEmpty() != args.has(QStringLiteral("marked")))) {
        err() << "export needs mxp, --out FILE and either --marked or recipe numbers\n";
        return 2;
    }
    if (QFileInfo::exists(target) && !args.has(QStringLiteral("force"))) {
        err() << target << " exists already; add --force to replace it\n";
        return 1;
    }
    store::Connection db = openDatabase(args, settings);
    QList<qint64> recipes;
    if (args.has(QStringLiteral("marked"))) {
        recipes = exchange::markedRecipeIds(db);
    } else {
        for (const QString& id : ids) {
            bool ok = false;
            recipes << id.toLongLong(&ok);
            if (!ok) {
                err() << id << " is not a recipe number\n";
                return 2;
            }
        }
    }
    const auto state = loadState(settings);
    const exchange::ExportResult result = exchange::writeMasterCookFile(
        target, db, recipes, editor::ViewContext::from(state->app, state->lists));
    if (result.failure) {
        err() << *result.failure << "\n";
        return 1;
    }
    out() << result.written << " recipes written to " << target << "\n";
    return 0;
}

int cmdPaste(const Args&, core::Settings& settings)
{
    const auto state = loadState(settings);
    const QString text = QString::fromUtf8(readStandardInput());
    printJson(exchange::rowsToJson(
        exchange::pasteIngredients(text, units::NotationSettings::from(state->app))));
    return 0;
}

int cmdRead(const Args& args, core::Settings& settings)
{
    if (args.positional.value(0).toLower() != QLatin1String("web")) {
        err() << "read needs web and addresses or saved pages\n";
        return 2;
    }
    const auto state = loadState(settings);
    return app::runReadWeb(args.positional.mid(1), args.has(QStringLiteral("json")),
                           units::NotationSettings::from(state->app), state->lists, {out(), err()});
}

int cmdShow(const Args& args, core::Settings& settings)
{
    const std::optional<qlonglong> number = recipeNumberArgument(args);
    if (!number) {
        err() << "show needs a recipe number\n";
        return 2;
    }
    const qlonglong id = *number;
    store::Connection db = openDatabase(args, settings);
    store::RecordSet rs(
        db, store::Select{store::kRecipeTable, {}, QStringLiteral("RecipeID = ?"), {id}, {}});
    if (rs.recordCount() == 0) {
        err() << browser::text::kRecipeNotFound << "\n";
        return 1;
    }
    if (args.has(QStringLiteral("units")))
        return printRows(
            args, units::LoadIngredientGrid(rs.field(QStringLiteral("Ingredients")).toString(),
                                            notationFor(args, settings)));
    QJsonObject fields;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const QVariant v = rs.field(i);
        if (args.has(QStringLiteral("json")))
            fields.insert(rs.fieldName(i), QJsonValue::fromVariant(v));
        else
            out() << rs.fieldName(i) << ": "
                  << (v.isNull() ? QStringLiteral("(null)") : v.toString()) << "\n";
    }
    if (args.has(QStringLiteral("json"))) {
        // The recipe as the detail form shows it, and the stored fields beside.
        const auto state = loadState(settings);
        const auto view =
            editor::loadRecipeView(db, id, editor::ViewContext::from(state->app, state->lists));
        QJsonObject shown = view ? editor::toJson(*view) : QJsonObject();
        shown.insert(QStringLiteral("stored"), fields);
        printJson(shown);
    }
    return 0;
}

int cmdCopy(const Args& args, core::Settings& settings)
{
    const QString target = args.option(QStringLiteral("to"));
    const bool marked = args.has(QStringLiteral("marked"));
    bool numbered = false;
    const qlonglong id = args.positional.value(0).toLongLong(&numbered);
    if (target.isEmpty() || marked == numbered) {
        err() << "copy needs --to PATH and either --marked or a recipe number\n";
        return 2;
    }
    const QString sourcePath = databasePath(args, settings);
    store::Connection source = openDatabase(args, settings);

    QList<qint64> rows;
    if (marked) {
        rows = store::markedRecipeRows(source);
    } else if (const auto row = store::recipeRow(source, id)) {
        rows << *row;
    } else {
        err() << browser::text::kRecipeNotFound << "\n";
        return 1;
    }

    store::CopyOptions options;
    options.kind = core::handheldKindFromSetting(settings.value(core::keys::PDA));
    options.pcNumber = settings.intValue(core::keys::LastValue);
    options.recipePassword = settings.value(core::keys::RecipePassword);
    options.ignoreDuplicates = args.has(QStringLiteral("ignore-duplicates"));
    if (!settings.value(core::keys::Install).isEmpty())
        options.picturesPath = settings.installPath(QStringLiteral("pictures.mdb"));

    ConsolePrompter prompter;
    const bool move = args.has(QStringLiteral("move"));
    store::CopyBatch batch(source, QFileInfo(sourcePath).absoluteFilePath(),
                           QFileInfo(target).absoluteFilePath(), move, options, prompter);
    if (!batch.open())
        return 1;
    int copied = 0;
    int skipped = 0;
    for (const qint64 row : rows) {
        const store::CopyResult result = batch.copy(row);
        if (result.kind == store::CopyResult::Kind::Copied) {
            ++copied;
            out() << (move ? "moved " : "copied ") << result.sourceId << " -> " << result.newId
                  << "\t" << result.title << "\n";
        } else {
            ++skipped;
            out() << "skipped " << result.sourceId << "\t" << result.title << "\t(" << result.reason
                  << ")\n";
        }
        out().flush();
    }
    batch.finish();
    out() << copied << (move ? " moved, " : " copied, ") << skipped << " skipped\n";
    return 0;
}

const char* const kNutrientNames[] = {"energy_kcal",    "protein_g", "fat_g",     "saturated_fat_g",
                                      "carbohydrate_g", "fibre_g",   "sodium_mg", "cholesterol_mg"};

struct Analysis
{
    qint16 status = 0;
    nutrition::NutrientTotals totals{};
    QList<int> unmatched;
};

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

int cmdNutrition(const Args& args, core::Settings& settings)
{
    if (args.has(QStringLiteral("all"))) {
        store::Connection db = openDatabase(args, settings);
        store::Query recipes(
            db, QStringLiteral(
                    "SELECT RecipeID, Title, Ingredients, Servings FROM CRecipe ORDER BY rowid"));
        QElapsedTimer timer;
        timer.start();
        int count = 0;
        int complete = 0;
        while (recipes.next()) {
            const Analysis a = analyse(recipes.value(2).toString(), recipes.value(3).toFloat(), {});
            ++count;
            complete += a.status == nutrition::status::AllMatched ? 1 : 0;
            out() << recipes.value(0).toLongLong() << "\t" << a.status << "\t"
                  << QString::number(a.totals[0], 'f', 0) << " kcal\t"
                  << recipes.value(1).toString() << "\n";
        }
        out() << count << " recipes analysed, " << complete << " with every line matched, in "
              << timer.elapsed() << " ms\n";
        return 0;
    }
    QString ingredients = args.option(QStringLiteral("ingredients"));
    float servings = 1;
    if (!args.has(QStringLiteral("ingredients"))) {
        const std::optional<qlonglong> id = recipeNumberArgument(args);
        if (!id) {
            err() << "nutrition needs a recipe number, --ingredients TEXT or --all\n";
            return 2;
        }
        const std::optional<StoredIngredients> recipe = storedIngredients(args, settings, *id);
        if (!recipe)
            return 1;
        ingredients = recipe->text;
        servings = float(recipe->servings);
    }
    if (args.has(QStringLiteral("servings")))
        servings = args.option(QStringLiteral("servings")).toFloat();
    if (args.has(QStringLiteral("explain")))
        return cli::runNutritionExplain(ingredients, servings, args.has(QStringLiteral("json")));
    const Analysis a = analyse(ingredients, servings, args.option(QStringLiteral("trace")));
    if (args.has(QStringLiteral("json"))) {
        QJsonObject totals;
        for (size_t i = 0; i < a.totals.size(); ++i)
            totals.insert(QString::fromLatin1(kNutrientNames[i]), a.totals[i]);
        QJsonArray unmatched;
        for (const int line : a.unmatched)
            unmatched.append(line);
        printJson(QJsonObject{{QStringLiteral("status"), a.status},
                              {QStringLiteral("per_serving"), totals},
                              {QStringLiteral("unmatched_lines"), unmatched}});
    } else {
        out() << "status " << a.status << "\n";
        for (size_t i = 0; i < a.totals.size(); ++i)
            out() << kNutrientNames[i] << "\t" << QString::number(a.totals[i], 'f', 1) << "\n";
        QStringList lines;
        for (const int line : a.unmatched)
            lines << QString::number(line);
        out() << "unmatched lines\t" << lines.join(QLatin1Char(' ')) << "\n";
    }
    return a.status == nutrition::status::AllMatched || a.status == nutrition::status::SomeUnmatched
               ? 0
               : 1;
}

int cmdMark(const Args& args, core::Settings& settings)
{
    store::Connection db = openDatabase(args, settings);
    if (args.has(QStringLiteral("random"))) {
        const int count =
            browser::randomCount(args.option(QStringLiteral("random")),
                                 db.scalar(QStringLiteral("SELECT count(*) FROM CRecipe")).toInt());
        browser::selectRandomRecipes(db, count, *QRandomGenerator::global(), nullptr);
        out() << db.scalar(QStringLiteral("SELECT count(*) FROM CRecipe WHERE DL = '+'")).toInt()
              << " recipes marked\n";
        return 0;
    }
    QList<qint64> rows;
    for (const QString& text : args.positional) {
        bool ok = false;
        const qint64 id = text.toLongLong(&ok);
        const std::optional<qint64> row = ok ? store::recipeRow(db, id) : std::nullopt;
        if (!row) {
            err() << "Recipe not Found: " << text << "\n";
            return 1;
        }
        rows << *row;
    }
    if (rows.isEmpty()) {
        err() << "mark needs recipe numbers or --random N\n";
        return 2;
    }
    browser::markRows(db, rows, nullptr);
    out() << rows.size() << " recipes marked\n";
    return 0;
}

int cmdUnmark(const Args& args, core::Settings& settings)
{
    if (!args.has(QStringLiteral("all"))) {
        err() << "unmark takes --all\n";
        return 2;
    }
    store::Connection db = openDatabase(args, settings);
    out() << browser::clearAllMarks(db, nullptr) << " marks cleared\n";
    return 0;
}

int cmdDelete(const Args& args, core::Settings& settings)
{
    if (!args.has(QStringLiteral("marked")) || !args.has(QStringLiteral("yes"))) {
        err() << "delete takes --marked and --yes (it deletes every marked recipe)\n";
        return 2;
    }
    const auto state = loadState(settings);
    store::Connection db = openDatabase(args, settings);
    std::optional<store::Connection> pictures;
    if (!state->app.installFolder.isEmpty()) {
        try {
            pictures.emplace(
                store::Connection::open(state->app.installPath(QStringLiteral("pictures.mdb"))));
        } catch (const store::DbError&) {
            pictures.reset(); // no pictures to remove
        }
    }
    browser::DeleteContext context;
    context.recipes = &db;
    context.databasePath = databasePath(args, settings);
    context.inMyRecipes = store::isMyRecipesPath(context.databasePath);
    context.kind = state->app.handheldKind;
    context.pictures = pictures ? &*pictures : nullptr;
    const QList<browser::Deletion> results =
        browser::deleteRecipes(context, store::markedRecipeRows(db), nullptr);
    int deleted = 0;
    int marked = 0;
    int failed = 0;
    for (const browser::Deletion d : results) {
        deleted += d == browser::Deletion::Deleted ? 1 : 0;
        marked += d == browser::Deletion::MarkedForHotSync ? 1 : 0;
        failed += d == browser::Deletion::Failed ? 1 : 0;
    }
    out() << deleted << " deleted, " << marked << " marked for deletion at the next HotSync, "
          << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}

int setCode(const Args& args, core::Settings& settings, classify::ListKind kind)
{
    const QString name = args.positional.value(0);
    if (name.isEmpty() || !args.has(QStringLiteral("marked"))) {
        err() << "give the name and --marked\n";
        return 2;
    }
    const auto state = loadState(settings);
    const QString code = state->lists.ConvertCat(name, kind);
    if (code.isEmpty()) {
        err() << name << " is not in the list\n";
        return 1;
    }
    store::Connection db = openDatabase(args, settings);
    const QList<qint64> rows = store::markedRecipeRows(db);
    const QList<qint64> skipped = browser::setCodeOnRows(
        db, rows,
        kind == classify::ListKind::Category ? QStringLiteral("Category") : QStringLiteral("Style"),
        code, nullptr);
    out() << rows.size() - skipped.size() << " recipes set to " << name << " (" << code << ")\n";
    if (!skipped.isEmpty())
        err() << skipped.size() << " recipes could not be written and were skipped\n";
    return 0;
}

int cmdCreateDb(const Args& args, core::Settings& settings)
{
    const QString given = args.positional.value(0);
    if (given.isEmpty()) {
        err() << "create-db needs the path of the new database\n";
        return 2;
    }
    const QString path = store::forceMdbExtension(QFileInfo(given).absoluteFilePath());
    if (store::isReservedDatabaseName(path, settings.value(core::keys::Install))) {
        err() << store::kReservedNameText.trimmed() << "\n";
        return 1;
    }
    if (QFileInfo::exists(path)) {
        err() << path << " already exists; nothing created.\n";
        return 1;
    }
    const core::HandheldKind kind = core::handheldKindFromSetting(
        args.option(QStringLiteral("pda"), settings.value(core::keys::PDA)));
    const std::optional<QString> failure =
        store::createRecipeDatabase(path, kind, settings.value(core::keys::RecipePassword),
                                    settings.value(core::keys::Install));
    if (failure) {
        err() << *failure << "\n";
        return 1;
    }
    out() << "created " << path << "\n";
    return 0;
}

int cmdNextId(const Args& args, core::Settings& settings)
{
    store::Connection db = openDatabase(args, settings);
    if (args.has(QStringLiteral("myrecipes"))) {
        const int pc =
            args.option(QStringLiteral("pc"), settings.value(core::keys::LastValue)).toInt();
        const store::RecipeNumber next = store::GetMax(db, pc);
        if (!next.ok())
            err() << next.failure << "\n";
        out() << next.number << "\n";
        return next.ok() ? 0 : 1;
    }
    const store::RecipeNumber next = store::MaxrecNo(db);
    if (!next.ok())
        err() << next.failure << "\n";
    out() << next.number << "\n";
    return next.ok() ? 0 : 1;
}

int cmdCodes(const Args& args, core::Settings& settings)
{
    classify::ClassificationLists lists;
    lists.load(args.option(QStringLiteral("folder"), settings.value(core::keys::Install)));
    QJsonObject json;
    for (const auto kind : {classify::ListKind::Category, classify::ListKind::Style}) {
        const QString title = kind == classify::ListKind::Category ? QStringLiteral("categories")
                                                                   : QStringLiteral("styles");
        QJsonArray entries;
        if (!args.has(QStringLiteral("json")))
            out() << title << ":\n";
        for (const core::ListEntry& entry : lists.mainWindowList(kind)) {
            const QString code = classify::codeFor(entry.itemNumber);
            if (args.has(QStringLiteral("json")))
                entries.append(QJsonObject{{QStringLiteral("name"), entry.name},
                                           {QStringLiteral("item"), entry.itemNumber},
                                           {QStringLiteral("code"), code}});
            else
                out() << "  " << code << "\t" << entry.name << "\n";
        }
        json.insert(title, entries);
    }
    if (args.has(QStringLiteral("json")))
        printJson(json);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::unique_ptr<QCoreApplication> application = cli::makeApplication(argc, argv);
    QStringList words = QCoreApplication::arguments().mid(1);
    if (words.isEmpty())
        return usage();
    const QString command = words.takeFirst();
    if (const cli::OutputCommand run = cli::outputCommand(command))
        return run(words);
    const Args args =
        parseArgs(words, {QStringLiteral("json"), QStringLiteral("myrecipes"),
                          QStringLiteral("yes"), QStringLiteral("marked"), QStringLiteral("move"),
                          QStringLiteral("ignore-duplicates"), QStringLiteral("all"),
                          QStringLiteral("imported"), QStringLiteral("no-mark"),
                          QStringLiteral("favorites"), QStringLiteral("marked"),
                          QStringLiteral("explain"), QStringLiteral("force")});

    using Command = std::function<int(const Args&, core::Settings&)>;
    const std::map<QString, Command> commands = {
        {QStringLiteral("install"), cmdInstall},
        {QStringLiteral("list"), cmdList},
        {QStringLiteral("show"), cmdShow},
        {QStringLiteral("create-db"), cmdCreateDb},
        {QStringLiteral("next-id"), cmdNextId},
        {QStringLiteral("codes"), cmdCodes},
        {QStringLiteral("scale"), cmdScale},
        {QStringLiteral("convert-db"), cmdConvertDb},
        {QStringLiteral("copy"), cmdCopy},
        {QStringLiteral("nutrition"), cmdNutrition},
        {QStringLiteral("add"), cmdAdd},
        {QStringLiteral("mark"), cmdMark},
        {QStringLiteral("unmark"), cmdUnmark},
        {QStringLiteral("delete"), cmdDelete},
        {QStringLiteral("set-category"),
         [](const Args& a, core::Settings& s) {
             return setCode(a, s, classify::ListKind::Category);
         }},
        {QStringLiteral("set-style"),
         [](const Args& a, core::Settings& s) { return setCode(a, s, classify::ListKind::Style); }},
        {QStringLiteral("import"), cmdImport},
        {QStringLiteral("export"), cmdExport},
        {QStringLiteral("paste"), cmdPaste},
        {QStringLiteral("read"), cmdRead},
    };
    const auto found = commands.find(command);
    if (found == commands.end())
        return usage();
    core::Settings settings;
    try {
        return found->second(args, settings);
    } catch (const core::FatalError& error) {
        err() << error.text().replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << "\n";
        return 1;
    } catch (const core::NumberedError& error) {
        err() << "Error " << error.number() << ": " << error.description() << "\n";
        return 1;
    }
}
