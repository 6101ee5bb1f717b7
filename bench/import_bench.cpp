// Import and export throughput over the corpus of real recipe files:
//  - a 100 000-recipe Meal-Master file (the corpus's Meal-Master recipes repeated
//    with changed titles) imported into an empty database, without and with the
//    word index;
//  - every MasterCook file of the corpus, without and with the word index;
//  - the MasterCook export of 10 000 marked recipes.
// Prints recipes per second, the time and the peak memory of the process.
// Usage: import_bench [corpus folder] [recipes]

#include "store/SearchIndex.h"
#include "classify/ClassificationLists.h"
#include "editor/RecipeView.h"
#include "exchange/ImportDriver.h"
#include "exchange/MasterCookExport.h"
#include "store/Connection.h"
#include "store/CurrentDatabase.h"
#include "store/RecipeDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

namespace {

const QString kPassword = QStringLiteral("quince");

// Reads the VmHWM line, the highest resident size the process has reached: "VmHWM: 123456 kB"
// gives 123456. Returns -1 if the file or the line is not there.
long peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Looks at the folder itself, not its subfolders. The iterator promises no order, so sorting keeps
// the import order and the generated file the same from run to run.
QStringList filesOf(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// The recipes of the corpus's Meal-Master files as raw text, one per header.
QList<QByteArray> mealMasterRecipes(const QString& folder)
{
    QList<QByteArray> recipes;
    for (const QString& path : filesOf(folder)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QByteArray current;
        for (const QByteArray& line : file.readAll().split('\n')) {
            // A header names the program and begins with a ruled line of M's or dashes. It closes
            // the recipe collected so far and starts the next one.
            if (line.contains("Meal-Master") &&
                (line.trimmed().startsWith("MMMMM") || line.trimmed().startsWith("-----"))) {
                if (!current.isEmpty())
                    recipes << current;
                current.clear();
            }
            // Text ahead of the first mention of Meal-Master is dropped, since nothing is being
            // collected yet. Splitting removed only the line feed, so a carriage return stays in
            // the line and the original line ending is restored.
            if (!current.isEmpty() || line.contains("Meal-Master"))
                current += line + '\n';
        }
        // The last recipe of a file has no header after it to close it.
        if (!current.isEmpty())
            recipes << current;
    }
    return recipes;
}

// Writes `count` recipes, the corpus's in turn, each title made unique.
bool writeGeneratedFile(const QString& path, const QList<QByteArray>& recipes, int count)
{
    QFile out(path);
    // An empty recipe list is refused here because the loop takes a remainder by its size.
    if (!out.open(QIODevice::WriteOnly) || recipes.isEmpty())
        return false;
    for (int i = 0; i < count; ++i) {
        // Works on a copy, so the number added below does not pile up when the same recipe comes
        // round again.
        QByteArray recipe = recipes[i % recipes.size()];
        const qsizetype title = recipe.indexOf("Title:");
        if (title >= 0) {
            qsizetype end = recipe.indexOf('\n', title);
            // The number goes before the carriage return: with i = 7, "Title: Beef Stew\r\n"
            // becomes "Title: Beef Stew #7\r\n". A recipe without a title line is written
            // unchanged.
            if (end > title && recipe[end - 1] == '\r')
                --end;
            if (end > title)
                recipe.insert(end, " #" + QByteArray::number(i));
        }
        out.write(recipe);
    }
    return true;
}

// Creates a recipe database and returns an open connection to it, or prints the reason and ends
// the program with status 1. The indexes are built before any recipe exists, so an import into the
// database runs with them in place.
store::Connection emptyDatabase(const QString& path, bool withIndex)
{
    if (const auto failure =
            store::createRecipeDatabase(path, core::HandheldKind::Standalone, kPassword)) {
        std::fprintf(stderr, "%s\n", qPrintable(*failure));
        std::exit(1);
    }
    store::Connection db = store::Connection::open(path, kPassword);
    if (withIndex) {
        for (const auto field : {store::SearchField::Title, store::SearchField::Ingredients,
                                 store::SearchField::Directions})
            store::ensureSearchIndex(db, field);
    }
    return db;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString corpus = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QStringLiteral(ZESTRA_SOURCE_DIR "/../shared/corpus");
    const int count = argc > 2 ? std::atoi(argv[2]) : 100000;
    // Checked first, because a missing folder would otherwise look like an empty list of files.
    if (!QDir(corpus).exists()) {
        std::fprintf(stderr, "no corpus folder at %s\n", qPrintable(corpus));
        return 1;
    }
    QTemporaryDir dir;
    classify::ClassificationLists lists;
    lists.load(QStringLiteral(ZESTRA_SOURCE_DIR "/data/"));
    const units::NotationSettings notation;

    // Meal-Master: the generated file.
    const QString generated = dir.filePath(QStringLiteral("generated.mmf"));
    // This also fails when the corpus yields no Meal-Master recipe to repeat.
    if (!writeGeneratedFile(generated, mealMasterRecipes(corpus + QStringLiteral("/mealmaster")),
                            count)) {
        std::fprintf(stderr, "cannot write the generated file\n");
        return 1;
    }
    const long memoryBefore = peakMemoryKb();
    // Kept outside the loop because the export at the end reads the database of the last pass, the
    // one with the word index.
    std::optional<store::Connection> mealMaster;
    for (const bool withIndex : {false, true}) {
        const char* index = withIndex ? "with the word index" : "without the word index";
        // Closes the connection of the previous pass before the next database is created.
        mealMaster.reset();
        mealMaster.emplace(emptyDatabase(
            dir.filePath(QStringLiteral("MealMaster%1.mdb").arg(int(withIndex))), withIndex));
        QElapsedTimer timer;
        timer.start();
        const exchange::ImportResult mm = exchange::importRecipeFile(
            generated, *mealMaster, lists, notation, core::HandheldKind::Standalone, {});
        const double mmSeconds = double(timer.nsecsElapsed()) / 1e9;
        // The peak never falls during the life of the process, so the second pass reports at least
        // the figure of the first, including its MasterCook import. Only the first pass can be
        // compared directly with the value before the import.
        std::printf("Meal-Master import %s: %d recipes (%lld MB file) in %.2f s, %.0f recipes/s, "
                    "peak memory %ld MB (%ld MB before the import)\n",
                    index, mm.imported, QFileInfo(generated).size() / (1024 * 1024), mmSeconds,
                    mm.imported / mmSeconds, peakMemoryKb() / 1024, memoryBefore / 1024);

        // MasterCook: every file of the corpus into one database.
        store::Connection masterCook = emptyDatabase(
            dir.filePath(QStringLiteral("MasterCook%1.mdb").arg(int(withIndex))), withIndex);
        exchange::ImportOptions options;
        options.kind = exchange::ImportKind::MasterCook;
        int mcRecipes = 0;
        // The figure covers finding and sorting the files as well as importing them.
        timer.restart();
        for (const QString& file : filesOf(corpus + QStringLiteral("/mastercook")))
            mcRecipes += exchange::importRecipeFile(file, masterCook, lists, notation,
                                                    core::HandheldKind::Standalone, options)
                             .imported;
        const double mcSeconds = double(timer.nsecsElapsed()) / 1e9;
        std::printf("MasterCook import %s: %d recipes in %.2f s, %.0f recipes/s\n", index,
                    mcRecipes, mcSeconds, mcRecipes / mcSeconds);
    }

    // Export of 10 000 marked recipes.
    mealMaster->execute(QStringLiteral("UPDATE CRecipe SET DL = '+' WHERE RecipeID < 100000"));
    core::DisplaySettings display;
    const editor::ViewContext view{lists, display, notation};
    // Started after the marking, so the update stays out of the figure, while collecting the
    // marked numbers, done in the call's arguments, is part of it.
    QElapsedTimer timer;
    timer.start();
    const exchange::ExportResult exported =
        exchange::writeMasterCookFile(dir.filePath(QStringLiteral("export.mxp")), *mealMaster,
                                      exchange::markedRecipeIds(*mealMaster), view);
    const double exportSeconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("MasterCook export: %d recipes in %.2f s, %.0f recipes/s\n", exported.written,
                exportSeconds, exported.written / exportSeconds);
    return 0;
}
