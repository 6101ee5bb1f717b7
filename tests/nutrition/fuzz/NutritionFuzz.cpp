// An ingredient text through the nutrition analysis: the words of each line
// matched to a food of a small nutrient table (every twentieth food of the
// shipped USDA file, built once when the fuzzer starts), and the line's
// quantity and unit weighed through that food's household measures.

#include "core/Settings.h"
#include "nutrition/NutriDLL.h"
#include "nutrition/NutrientDatabaseBuilder.h"
#include "support/FuzzInput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static const QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
    const QDir dir(folder.path());
    QFile usda(QStringLiteral(ZESTRA_DATA_DIR "/nutrition/ABBREV.txt"));
    QFile sample(dir.filePath(QStringLiteral("ABBREV.txt")));
    if (!usda.open(QIODevice::ReadOnly) || !sample.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(usda.fileName()));
        std::abort();
    }
    for (int line = 0; !usda.atEnd(); ++line) {
        const QByteArray text = usda.readLine();
        if (line % 20 == 0)
            sample.write(text);
    }
    sample.close();
    core::Settings settings;
    settings.setValue(core::keys::Install, folder.path());
    settings.sync();
    nutrition::buildNutritionDatabase(sample.fileName(), dir.filePath(QStringLiteral("nutrition.mdb")),
                                      settings.value(core::keys::NutritionPassword));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString ingredients = fuzzing::textOf(data, size);
    nutrition::NutriDLL dll;
    std::vector<nutrition::LineExplanation> lines;
    dll.explainTo(&lines);
    nutrition::NutrientTotals totals{};
    nutrition::LineStatusList status{};
    const float servings = 4;
    // A database that was built a moment ago must open: any other answer is a
    // failure of the analysis.
    if (dll.Analyse_Nutrients(ingredients, totals, servings, status, {}) >=
        nutrition::status::DatabaseFailure)
        std::abort();
    return 0;
}
