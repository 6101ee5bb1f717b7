// Times copying and moving 10 000 marked recipes, each with a picture, into
// another recipe database, and prints the figures.

#include "BenchSupport.h"
#include "RecipeGenerator.h"
#include "core/Prompter.h"
#include "store/Connection.h"
#include "store/RecipeCopy.h"
#include "store/RecipeDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

double run(const QString& source, const QString& target, const QString& pictures, bool move, int* copied)
{
    const QString password = QStringLiteral("quince");
    store::createDatabaseFile(target, password);
    store::Connection::open(target, password).createTable(store::recipeTableDef(store::RecipeLayout::Standard));

    bench::SilentPrompter prompter;
    store::CopyOptions options;
    options.recipePassword = password;
    options.picturesPath = pictures;
    options.ignoreDuplicates = true; // generated titles repeat
    QElapsedTimer timer;
    timer.start();
    store::Connection db = store::Connection::open(source, password);
    const QList<qint64> rows = store::markedRecipeRows(db);
    store::CopyBatch batch(db, source, target, move, options, prompter);
    batch.open();
    *copied = 0;
    for (const qint64 row : rows)
        *copied += batch.copy(row).kind == store::CopyResult::Kind::Copied ? 1 : 0;
    batch.finish();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Source.mdb"));
    const QString pictures = dir.filePath(QStringLiteral("pictures.mdb"));
    bench::generateRecipeDatabase(source, QStringLiteral("quince"), count);
    {
        store::Connection db = store::Connection::open(source, QStringLiteral("quince"));
        db.execute(QStringLiteral("UPDATE CRecipe SET DL = '+'"));
        store::createDatabaseFile(pictures);
        store::Connection photos = store::Connection::open(pictures);
        photos.createTable(store::photosTableDef());
        store::Transaction transaction(photos);
        const QByteArray picture(20000, 'p');
        for (int id = 1; id <= count; ++id)
            photos.execute(QStringLiteral("INSERT INTO Photos (recipeid, suffix, photo) VALUES (?, 'jpg', ?)"),
                           {store::pictureKey(source, id), picture});
        transaction.commit();
    }
    int copied = 0;
    const double copyMs = run(source, dir.filePath(QStringLiteral("Copy.mdb")), pictures, false, &copied);
    std::printf("copy of %d marked recipes with 20 kB pictures: %.0f ms (%d copied)\n", count, copyMs, copied);
    const double moveMs = run(source, dir.filePath(QStringLiteral("Moved.mdb")), pictures, true, &copied);
    std::printf("move of %d marked recipes with 20 kB pictures: %.0f ms (%d moved)\n", count, moveMs, copied);
    return 0;
}
