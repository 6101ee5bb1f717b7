// Times the version-4 converter: generated recipes are written as a version-4
// database (word lists made from them, texts packed), then converted back by
// ConvertClass. Prints the figures; `upcaster_bench [COUNT]` (default 20 000).

#include "BenchSupport.h"
#include "RecipeGenerator.h"
#include "core/Settings.h"
#include "legacy/ConvertClass.h"
#include "legacy/LegacyFormat.h"
#include "legacy/LegacyWriter.h"
#include "store/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using bench::ms;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 20000;
    QTemporaryDir dir;
    // The settings of this run stay in the temporary folder.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());

    // The old and the new program get separate install folders, so the converter's input and
    // output stay apart.
    const QString v4 = dir.filePath(QStringLiteral("v4"));
    const QString v5 = dir.filePath(QStringLiteral("v5"));
    QDir().mkpath(v4);
    QDir().mkpath(v5);
    // Has to follow the change of XDG_CONFIG_HOME above, or the setting would land in the user's
    // own configuration.
    legacy::setLegacySetting(core::keys::Install, v4);
    {
        // This settings object is gone again before the converter starts.
        core::Settings settings;
        settings.setValue(core::keys::Install, v5);
        settings.setValue(core::keys::RecipePassword, bench::kBenchPassword);
    }

    const QString source = bench::generateReportedDatabase(dir.path(), count);
    QElapsedTimer timer;
    QList<legacy::PlainRecipe> recipes;
    {
        // The recipes are read into memory and the connection is closed before the clock starts,
        // so the write figure leaves out reading the source.
        store::Connection db = store::Connection::open(source, bench::kBenchPassword);
        recipes = legacy::readRecipes(db);
    }

    timer.start();
    // The word lists are made from the very recipes written below, and the same `lists` object
    // goes both to the list files and to the database writer. The two must agree, since the packed
    // texts depend on the lists.
    const legacy::Dictionaries lists = legacy::buildDictionaries(recipes);
    legacy::writeDictionaries(v4, lists);
    const QString old = dir.filePath(QStringLiteral("Old.mdb"));
    legacy::writeLegacyDatabase(old, bench::kBenchPassword, recipes, lists);
    const double writeMs = ms(timer);
    std::printf("version-4 database of %lld recipes written in %.0f ms (%lld words, %lld "
                "phrases listed; data file %.1f MB)\n",
                qlonglong(recipes.size()), writeMs, qlonglong(lists.words.size()),
                qlonglong(lists.prep.size()),
                double(QFileInfo(legacy::splitLegacyPath(old).dataFile()).size()) / 1e6);

    auto prompter = bench::silentPrompter();
    legacy::ConvertClass converter;
    converter.setPrompter(&prompter);
    // Only ConvertFile() is timed, not setting up the converter.
    timer.restart();
    const bool converted = converter.ConvertFile(old);
    const double convertMs = ms(timer);
    // Recipes per second come from milliseconds: 20000 recipes in 4000 ms are 20000 / 4000 * 1000
    // = 5000. The number is that of the recipes written, even when the conversion stopped.
    std::printf("ConvertFile: %s, %lld recipes in %.0f ms: %.0f recipes/s\n",
                converted ? "complete" : "stopped", qlonglong(recipes.size()), convertMs,
                double(recipes.size()) / convertMs * 1000);
    // A stopped conversion gives exit code 1, so a script can tell it from a complete one.
    return converted ? 0 : 1;
}
