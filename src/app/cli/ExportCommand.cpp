// zestra-cli export: recipes written to a MasterCook file.

#include "cli/CommandTable.h"
#include "exchange/ImportMessages.h"
#include "exchange/MasterCookExport.h"
#include "editor/RecipeView.h"
#include "store/Connection.h"

#include <QFileInfo>

namespace cli {
namespace {

// Collects the recipe numbers first and writes the file in one call at the end, so a mistake in
// the words leaves the target untouched.
int runExport(const Args& args, core::Settings& settings)
{
    const QString target = args.option(QStringLiteral("out"));
    // The first positional word is the format; the numbers start at the second.
    const QStringList ids = args.positional.mid(1);
    // The last test refuses numbers together with --marked (false != true) and neither of them
    // (true != false). Exactly one way of choosing recipes gets through.
    if (args.positional.value(0).toLower() != QLatin1String("mxp") || target.isEmpty() ||
        (ids.isEmpty() != args.has(QStringLiteral("marked")))) {
        err() << "export needs mxp, --out FILE and either --marked or recipe numbers\n";
        return 2;
    }
    // Tested before the database is opened; only --force lets an existing target reach the writer.
    if (QFileInfo::exists(target) && !args.has(QStringLiteral("force"))) {
        err() << target << " exists already; add --force to replace it\n";
        return 1;
    }
    store::Connection db = openDatabase(args, settings);
    QList<qint64> recipes;
    if (args.has(QStringLiteral("marked"))) {
        recipes = exchange::markedRecipeIds(db);
    } else {
        for (const QString& word : ids) {
            // One word that is not a number refuses the whole command, even if the numbers before
            // it were good.
            const std::optional<qint64> id = recipeNumber(word);
            if (!id) {
                err() << word << " is not a recipe number\n";
                return 2;
            }
            recipes << *id;
        }
    }
    const auto state = loadState(settings);
    const exchange::ExportResult result = exchange::writeMasterCookFile(
        target, db, recipes, editor::ViewContext::from(state->app, state->lists));
    if (result.failure) {
        err() << exchange::messages::ExportFailed.arg(target, *result.failure) << "\n";
        return 1;
    }
    out() << result.written << " recipes written to " << target << "\n";
    // With 5 recipes asked for and 3 written, left is 2. The note goes to the error stream and the
    // exit code stays 0, so a script has to read the count to notice a partial export.
    if (const qsizetype left = recipes.size() - result.written; left > 0)
        err() << left << " of the recipes asked for are not there or could not be read; they "
                         "were left out\n";
    return 0;
}

// The one choice declared for FORMAT is the word that runExport tests for.
const Registration registered{{
    .name = QStringLiteral("export"),
    .summary = QStringLiteral("Writes recipes to a MasterCook file"),
    .forms = {QStringLiteral("mxp (--marked | ID...) --out FILE [--db PATH] [--force]")},
    .options = {dbOption(),
                {QStringLiteral("out"), QStringLiteral("FILE"), QStringLiteral("the file to write")},
                {QStringLiteral("marked"), {}, QStringLiteral("the marked recipes")},
                {QStringLiteral("force"), {}, QStringLiteral("replaces an existing file")}},
    .positionals = {{QStringLiteral("FORMAT"), QStringLiteral("mxp (MasterCook)"),
                     {QStringLiteral("mxp")}},
                    {QStringLiteral("ID"), QStringLiteral("the numbers of the recipes"), {}}},
    .run = runExport,
}};

} // namespace
} // namespace cli
