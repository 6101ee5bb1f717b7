// upcaster-sample: writes the recipes of a version-5 recipe database as a
// version-4 database, with its companion data file and word lists, so that the
// converter can be tried on them: `upcaster OUT_FOLDER/<name>V4.mdb`.

#include "core/ErrorReport.h"
#include "core/Settings.h"
#include "legacy/Compression.h"
#include "legacy/LegacyFormat.h"
#include "legacy/LegacyWriter.h"
#include "store/Connection.h"
#include "store/OpenForReading.h"
#include "store/RecipeDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

void say(FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
}

// The word lists to pack with: those of the version-4 install folder when the
// setting names one, else those already in the output folder, else new ones
// made from the recipes and written there. Lists are never replaced: texts
// packed with them would no longer read.
legacy::Dictionaries wordLists(const QString& folder, bool ownFolder,
                               const QList<legacy::PlainRecipe>& recipes)
{
    const QDir dir(folder);
    int present = 0;
    for (const QString& name : {legacy::kUnitsFile, legacy::kWordsFile, legacy::kPrepFile})
        present += dir.exists(name) ? 1 : 0;
    if (present == 0 && ownFolder) {
        const legacy::Dictionaries made = legacy::buildDictionaries(recipes);
        legacy::writeDictionaries(folder, made);
        return made;
    }
    const auto loaded = legacy::LoadDictionaries(folder, 1);
    if (!loaded)
        throw core::NumberedError(
            0, QStringLiteral("The word lists in %1 are incomplete or cannot be read.").arg(folder));
    return *loaded;
}

int run(const QStringList& args)
{
    if (args.size() != 2) {
        say(stderr, QStringLiteral("usage: upcaster-sample RECIPES.mdb OUT_FOLDER\n"
                                   "Writes the recipes as a version-4 database for upcaster."));
        return 2;
    }
    const QString source = QFileInfo(args[0]).absoluteFilePath();
    const QString out = QFileInfo(args[1]).absoluteFilePath();
    const core::Settings settings;
    const QString password = settings.value(core::keys::RecipePassword);

    // The recipes are only read: the source file stays exactly as it was.
    store::Connection connection =
        store::openForReading(source, store::passwordFor(source, password));
    if (!store::IsRecipeDatabase(connection))
        throw core::NumberedError(0, store::kInvalidDatabaseText);
    const QList<legacy::PlainRecipe> recipes = legacy::readRecipes(connection);
    connection.close();

    if (!QDir().mkpath(out))
        throw core::NumberedError(0, QStringLiteral("Could not create the folder %1.").arg(out));
    const QString installed = legacy::legacySetting(core::keys::Install);
    const QString listFolder = installed.isEmpty() ? out : installed;
    const legacy::Dictionaries dictionaries = wordLists(listFolder, installed.isEmpty(), recipes);

    const QString name = QFileInfo(source).completeBaseName() + QStringLiteral("V4");
    const QString database = out + QLatin1Char('/') + name + QStringLiteral(".mdb");
    legacy::writeLegacyDatabase(database, password, recipes, dictionaries);
    if (installed.isEmpty())
        legacy::setLegacySetting(core::keys::Install, out);

    say(stdout, QStringLiteral("Wrote %1 recipes to %2 and %3; word lists in %4.\n"
                               "Convert them with: upcaster %2")
                    .arg(recipes.size())
                    .arg(database, legacy::splitLegacyPath(database).dataFile(), listFolder));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    try {
        return run(QCoreApplication::arguments().mid(1));
    } catch (const std::exception& error) {
        say(stderr, core::describeFailure(error));
    }
    return 1;
}
