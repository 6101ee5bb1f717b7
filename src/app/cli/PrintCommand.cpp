// zestra-cli print: recipes printed as the print preview prints them, into a
// PDF file.

#include "browser/Messages.h"
#include "cli/CommandTable.h"
#include "editor/RecipeView.h"
#include "output/PictureStore.h"
#include "output/RecipePrinter.h"
#include "store/Connection.h"

#include <QGuiApplication>

namespace cli {
namespace {

// Loads the recipes named on the command line, with their pictures where there are any, and prints
// them into one PDF file. The pages are collected in a list first and printed in a single call, in
// the order the numbers were given. An unknown number therefore ends the run before the PDF is
// begun. The command registers its own application factory, since page layout needs more than a
// core application.
int runPrint(const Args& words, core::Settings& settings)
{
    const QString pdf = words.option(QStringLiteral("pdf"));
    bool ok = true;
    // Without --copies, ok keeps its initial true and one copy is printed. "--copies abc" makes
    // toInt clear ok, which the check below turns into the usage text.
    const int copies =
        words.has(QStringLiteral("copies")) ? words.option(QStringLiteral("copies")).toInt(&ok) : 1;
    if (pdf.isEmpty() || words.positional.isEmpty() || !ok || copies < 1 || copies > 99) {
        err() << "usage: print ID... --pdf FILE [--copies N (1 to 99)] [--db PATH]\n";
        return 2;
    }
    const auto state = loadState(settings);
    const QString path = databasePath(words, settings);
    store::Connection database = openDatabase(words, settings);
    // A missing picture store is no error here: the recipes are then printed without pictures.
    std::optional<store::Connection> pictures = picturesFor(path, *state);
    QList<editor::PrintedRecipe> printed;
    for (const QString& word : words.positional) {
        const auto id = recipeNumber(word);
        // A word that is no recipe number skips the load and ends in the same message as a number
        // without a recipe.
        auto recipe = id ? loadRecipe(database, *id, *state) : std::nullopt;
        if (!recipe) {
            err() << browser::text::kRecipeNotFound << ": " << word << "\n";
            return 1;
        }
        // The recipe is copied rather than moved into the page because its pictureKey is still
        // read below.
        editor::PrintedRecipe page{*recipe, std::nullopt};
        if (pictures)
            page.picture =
                output::loadPictureOf(*pictures, recipe->pictureKey, output::kPrintedPictureSize);
        printed << std::move(page);
    }
    if (!output::printRecipesToPdf(pdf, printed, copies)) {
        err() << "The PDF file " << pdf << " could not be written.\n";
        return 1;
    }
    // The count is that of list entries, so an ID given twice counts as two recipes.
    out() << "printed " << printed.size() << " recipes, " << copies << " copies each, to " << pdf
          << "\n";
    return 0;
}

// Laying out pages needs a GUI application; offscreen when there is no display.
std::unique_ptr<QCoreApplication> pageApplication(int& argc, char** argv)
{
    // Qt picks its platform plugin while the application object is constructed, so the variable
    // has to be set before that. A platform already chosen through QT_QPA_PLATFORM is kept; a
    // variable set to an empty string counts as unset.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps the reference to argc and the argv pointer, so both must outlive the returned
    // object.
    return std::make_unique<QGuiApplication>(argc, argv);
}

const Registration registered{{
    .name = QStringLiteral("print"),
    .summary = QStringLiteral("Prints recipes into a PDF file as the print preview lays them out"),
    .forms = {QStringLiteral("ID... --pdf FILE [--copies N] [--db PATH]")},
    .options = {dbOption(),
                {QStringLiteral("pdf"), QStringLiteral("FILE"), QStringLiteral("the PDF file to write")},
                {QStringLiteral("copies"), QStringLiteral("N"),
                 QStringLiteral("copies of each recipe, 1 to 99 (default 1)")}},
    .positionals = {{QStringLiteral("ID"), QStringLiteral("the numbers of the recipes"), {}}},
    .run = runPrint,
    .application = pageApplication,
}};

} // namespace
} // namespace cli
