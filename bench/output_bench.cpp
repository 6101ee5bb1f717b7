// Times printing 100 marked recipes, each with a picture, into one PDF file,
// and building the mail body of 100 recipes, and prints the figures.

#include "BenchSupport.h"
#include "RecipeGenerator.h"
#include "classify/ClassificationLists.h"
#include "core/AppState.h"
#include "editor/RecipeView.h"
#include "output/MailBody.h"
#include "output/PictureStore.h"
#include "output/RecipePrinter.h"
#include "store/Catalog.h"
#include "store/Connection.h"
#include "store/RecipeCopy.h"
#include "store/RecipeDatabase.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kRecipes = 100;

// Marked recipes are those with "+" in DL. The fixed order by RecipeID makes each round load and
// print them in the same sequence.
QList<qint64> markedIds(const store::Connection& db)
{
    QList<qint64> ids;
    store::Query query(db, QStringLiteral("SELECT RecipeID FROM CRecipe WHERE DL = '+' "
                                          "ORDER BY RecipeID"));
    while (query.next())
        ids << query.value(0).toLongLong();
    return ids;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform name when the application object is created, so this has to come
    // first. A platform set by the caller is kept; otherwise the run needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Recipes.mdb"));
    bench::generateRecipeDatabase(path, bench::kBenchPassword, kRecipes);
    store::Connection db = store::Connection::open(path, bench::kBenchPassword);
    // Marks all generated recipes, so markedIds() returns the whole database.
    db.execute(QStringLiteral("UPDATE CRecipe SET DL = '+'"));

    const QString picturesPath = folder.filePath(QStringLiteral("pictures.mdb"));
    store::createDatabaseFile(picturesPath);
    store::Connection pictures = store::Connection::open(picturesPath);
    store::Catalog(pictures).createTable(store::photosTableDef());
    // One picture serves for all recipes, attached again under each recipe's own key. Its 1600 x
    // 1200 pixels give every load a full-sized JPEG to decode.
    QImage photo(1600, 1200, QImage::Format_RGB32);
    photo.fill(Qt::darkYellow);
    const QString photoFile = folder.filePath(QStringLiteral("photo.jpg"));
    photo.save(photoFile, "JPG");
    output::PictureRecords records(pictures);
    // The key is built from the database path and the recipe's number. The loading below takes its
    // key from the recipe view, so the path given here has to be that of the opened database.
    for (const qint64 id : markedIds(db))
        output::attachPicture(records, store::pictureKey(path, id), photoFile);

    classify::ClassificationLists lists;
    core::AppState app;
    const editor::ViewContext context = editor::ViewContext::from(app, lists);

    std::vector<double> printTimes;
    std::vector<double> mailTimes;
    int pages = 0;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        // Runs through loading and printing together. pictureMs adds up the part spent on pictures
        // and is contained in this time, not added to it.
        timer.start();
        QList<editor::PrintedRecipe> printed;
        double pictureMs = 0;
        for (const qint64 id : markedIds(db)) {
            // The result is dereferenced without a test, which relies on the number having just
            // been read from the same database.
            editor::PrintedRecipe page{*editor::loadRecipeView(db, id, context), std::nullopt};
            QElapsedTimer pictureTimer;
            pictureTimer.start();
            page.picture = output::loadPictureOf(pictures, page.recipe.pictureKey,
                                                 output::kPrintedPictureSize);
            pictureMs += bench::ms(pictureTimer);
            printed << std::move(page);
        }
        // Read before printing starts, so the loading share can be told from the whole.
        const double loaded = bench::ms(timer);
        const QString pdf = folder.filePath(QStringLiteral("batch.pdf"));
        output::printRecipesToPdf(pdf, printed, 1);
        // The breakdown is printed for the first round only, while the medians use all three.
        if (round == 0)
            std::printf("  (loading recipes and pictures: %.0f ms, of which pictures %.0f ms; "
                        "PDF %lld bytes)\n",
                        loaded, pictureMs, QFileInfo(pdf).size());
        printTimes.push_back(bench::ms(timer));
        pages = int(printed.size());

        // Starts again from zero, so the mail figure holds no printing time. The recipes are
        // loaded anew instead of taken from the printed list, which is why the output says that
        // loading is included.
        timer.restart();
        output::MailBodyBuilder builder;
        builder.setBatchFlag(1);
        for (const qint64 id : markedIds(db))
            builder.add(*editor::loadRecipeView(db, id, context), true);
        mailTimes.push_back(bench::ms(timer));
    }
    std::printf("print %d marked recipes with pictures to one PDF: %.0f ms (median of 3)\n", pages,
                bench::median(printTimes));
    std::printf("mail body (HTML) of %d recipes, loading included: %.1f ms (median of 3)\n",
                kRecipes, bench::median(mailTimes));
    return 0;
}
