// Times copying and moving 10 000 marked recipes, each with a picture, into
// another recipe database, and prints the figures.

#include "BenchSupport.h"
#include "RecipeGenerator.h"
#include "store/SearchIndex.h"
#include "store/Catalog.h"
#include "store/Connection.h"
#include "store/RecipeCopy.h"
#include "store/RecipeDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const store::SearchField kFields[] = {store::SearchField::Title,
                                        store::SearchField::Ingredients,
                                        store::SearchField::Directions};

// Called on the target while it is still empty and on the source before the clock is restarted, so
// building indexes is never part of the figure.
void indexAll(store::Connection& db)
{
    for (const store::SearchField field : kFields)
        store::ensureSearchIndex(db, field);
}

// Creates `target`, then copies or moves every marked recipe of `source` into it. Returns the
// milliseconds of the batch alone and stores in `copied` how many recipes arrived.
double run(const QString& source, const QString& target, const QString& pictures, bool move,
           bool indexed, int* copied)
{
    const QString password = QStringLiteral("quince");
    store::createDatabaseFile(target, password);
    {
        // The inner scope closes this connection before the batch opens the same file.
        store::Connection made = store::Connection::open(target, password);
        store::Catalog(made).createTable(store::recipeTableDef(store::RecipeLayout::Standard));
        if (indexed)
            indexAll(made);
    }

    store::CopyOptions options;
    options.recipePassword = password;
    options.picturesPath = pictures;
    options.ignoreDuplicates = true; // generated titles repeat
    QElapsedTimer timer;
    timer.start();
    store::Connection db = store::Connection::open(source, password);
    if (indexed)
        indexAll(db);
    // Restarted here to leave out opening the source and, for the first run on it, indexing it.
    timer.restart();
    const double processorBefore = bench::processorMs();
    bench::CountedStep counted(move ? "move" : "copy");
    // The row numbers are gathered before the batch opens, so the loop walks a fixed list whatever
    // a move does to the source.
    const QList<qint64> rows = store::markedRecipeRows(db);
    store::CopyBatch batch(db, source, target, move, options);
    batch.open();
    *copied = 0;
    // Any other result adds nothing, so the printed count can be lower than the number of marked
    // rows.
    for (const qint64 row : rows)
        *copied += batch.copy(row).kind == store::CopyResult::Kind::Copied ? 1 : 0;
    // Finishing belongs to the measured work. The counted step ends later still, when the function
    // returns and the time has already been computed.
    batch.finish();
    // Processor time with ZX_CPU=1: the elapsed time of writing the pictures
    // depends on what else the disk is doing.
    return bench::timesProcessor() ? bench::processorMs() - processorBefore
                                   : double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir dir;
    // A source of `count` marked recipes, each with a picture.
    auto prepare = [&](const QString& tag) {
        const QString source = dir.filePath(QStringLiteral("Source%1.mdb").arg(tag));
        bench::generateRecipeDatabase(source, QStringLiteral("quince"), count);
        store::Connection db = store::Connection::open(source, QStringLiteral("quince"));
        db.execute(QStringLiteral("UPDATE CRecipe SET DL = '+'"));
        const QString pictures = dir.filePath(QStringLiteral("pictures.mdb"));
        // Both passes share one pictures file. The first creates it with its table, and the second
        // only adds rows for its own source.
        if (!QFileInfo::exists(pictures)) {
            store::createDatabaseFile(pictures);
            store::Connection made = store::Connection::open(pictures);
            store::Catalog(made).createTable(store::photosTableDef());
        }
        store::Connection photos = store::Connection::open(pictures);
        // One transaction around all inserts spares a commit per picture. At 10000 recipes of
        // 20000 bytes that is 200 MB of picture data.
        store::Transaction transaction(photos);
        const QByteArray picture(20000, 'p');
        // The keys are built from the numbers 1 to `count`, so they match as long as the generated
        // recipes are numbered from 1.
        for (int id = 1; id <= count; ++id)
            photos.execute(
                QStringLiteral("INSERT INTO Photos (recipeid, suffix, photo) VALUES (?, 'jpg', ?)"),
                {store::pictureKey(source, id), picture});
        transaction.commit();
        return std::pair{source, pictures};
    };
    int copied = 0;
    for (const bool indexed : {false, true}) {
        const char* index =
            indexed ? "with the word indexes on both databases" : "without word indexes";
        // The tag, 0 or 1, gives each pass its own source and targets, so the pass without indexes
        // leaves nothing behind for the indexed one.
        const QString tag = QString::number(int(indexed));
        const auto [source, pictures] = prepare(tag);
        // The copy has to come before the move. Both use the same source, and the move relies on
        // finding the recipes and their marks still there.
        const double copyMs = run(source, dir.filePath(QStringLiteral("Copy%1.mdb").arg(tag)),
                                  pictures, false, indexed, &copied);
        std::printf("copy of %d marked recipes with 20 kB pictures, %s: %.0f ms (%d copied)\n",
                    count, index, copyMs, copied);
        const double moveMs = run(source, dir.filePath(QStringLiteral("Moved%1.mdb").arg(tag)),
                                  pictures, true, indexed, &copied);
        std::printf("move of %d marked recipes with 20 kB pictures, %s: %.0f ms (%d moved)\n",
                    count, index, moveMs, copied);
    }
    return 0;
}
