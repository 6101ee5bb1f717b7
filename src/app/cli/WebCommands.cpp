/*
 * Carries out the two web commands of the command line, one that saves recipes and one that only
 * shows them. Both refuse an empty source list with status 2 and then take the sources one by one,
 * so a page that fails does not stop those after it. Importing hands each page to the exchange
 * code along with the database; reading goes through a page recipe that is either printed as text
 * or gathered into JSON. Status 1 means that at least one page failed.
 */
#include "cli/WebCommands.h"

#include "classify/ClassificationLists.h"
#include "exchange/SmartPaste.h"
#include "exchange/WebImport.h"
#include "exchange/WebRecipe.h"
#if ZESTRA_PAGES
#include "output/WebPicture.h"
#endif
#include "store/Connection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace app {

namespace {

using exchange::web::WebImportResult;

// The title and the two list headings are printed even when they have nothing to show; the
// labelled lines and section names are left out when empty.
void printText(const exchange::web::WebRecipe& recipe, QTextStream& out)
{
    out << recipe.title << "\n";
    const auto field = [&out](const char* name, const QString& value) {
        if (!value.isEmpty())
            out << name << ": " << value << "\n";
    };
    field("Servings", recipe.yield);
    field("Prep time", recipe.prepTime);
    field("Cook time", recipe.cookTime);
    field("Total time", recipe.totalTime);
    field("Category", recipe.categories.join(QLatin1StringView(", ")));
    field("Style", recipe.cuisines.join(QLatin1StringView(", ")));
    out << "Ingredients:\n";
    for (const QString& line : recipe.ingredients)
        out << "  " << line << "\n";
    out << "Instructions:\n";
    for (const exchange::web::InstructionSection& section : recipe.instructions) {
        if (!section.name.isEmpty())
            out << "  [" << section.name << "]\n";
        for (const QString& step : section.steps)
            out << "  - " << step << "\n";
    }
    field("Image", recipe.image);
    field("Author", recipe.author);
    field("Source", recipe.source);
}

} // namespace

int runImportWeb(const QStringList& sources, store::Connection& database,
                 const editor::SaveContext& context, const QString& installFolder,
                 const CliStreams& streams)
{
    if (sources.isEmpty()) {
        streams.err << "import web needs addresses or saved pages\n";
        return 2;
    }
    int saved = 0;
    for (const QString& source : sources) {
        const WebImportResult result = exchange::web::importWebPage(source, database, context);
        // The message is printed whatever the outcome, so each source leaves its line in the order
        // given.
        streams.out << result.message << "\n";
        if (result.outcome != WebImportResult::Outcome::Saved)
            continue;
        ++saved;
#if ZESTRA_PAGES
        // Runs only after a save because the picture is filed under the new recipe's id. A problem
        // here is printed but does not lower the saved count, so the exit status can still be 0.
        if (const std::optional<QString> problem = output::attachImportedPicture(
                installFolder, database.path(), result.recipeId, result.image))
            streams.out << *problem << "\n";
#else
        // Pictures need Qt Gui, which a build without windows leaves out.
        Q_UNUSED(installFolder)
#endif
    }
    streams.out << saved << " of " << sources.size() << " pages imported.\n";
    // Two saved out of three sources gives 1; only a full count gives 0.
    return saved == sources.size() ? 0 : 1;
}

int runReadWeb(const QStringList& sources, bool json, const units::NotationSettings& notation,
               const classify::ClassificationLists& lists, const CliStreams& streams)
{
    if (sources.isEmpty()) {
        streams.err << "read web needs addresses or saved pages\n";
        return 2;
    }
    int status = 0;
    QJsonArray pages;
    for (const QString& source : sources) {
        const exchange::web::PageRecipe read = exchange::web::readPageRecipe(source);
        // The recipe is dereferenced below without a further check, so a page with a problem has
        // to leave the loop here.
        if (read.problem) {
            streams.err << read.problem->message << "\n";
            status = 1;
            continue;
        }
        if (!json) {
            printText(*read.recipe, streams.out);
            continue;
        }
        QJsonObject page = exchange::web::recipeToJson(*read.recipe);
        // The draft is built in memory from the program's category and style lists, to show how
        // the recipe would be filed; this function has no database to write to.
        const editor::RecipeDraft draft = exchange::web::recipeDraft(
            *read.recipe, lists.mainWindowList(classify::ListKind::Category),
            lists.mainWindowList(classify::ListKind::Style), notation);
        page.insert(QStringLiteral("filedAs"),
                    QJsonObject{{QStringLiteral("category"), draft.categoryName},
                                {QStringLiteral("style"), draft.styleName}});
        page.insert(QStringLiteral("rows"), exchange::rowsToJson(draft.ingredients));
        pages.append(page);
    }
    if (json) {
        // The shape follows the pages read, not the sources given: one page is a bare object,
        // several are an array, and none is an empty array. Three sources of which two fail
        // therefore print a single object.
        const QJsonDocument document =
            pages.size() == 1 ? QJsonDocument(pages.first().toObject()) : QJsonDocument(pages);
        streams.out << document.toJson(QJsonDocument::Indented);
    }
    streams.out.flush();
    return status;
}

} // namespace app
