// Nutrition analysis speed: builds nutrition.mdb from the shipped USDA table,
// generates a recipe database and analyses every recipe's ingredient text with
// a fresh NutriDLL per recipe, as the recipe forms do.
//   nutrition_bench [recipes (default 10000)] [ABBREV.txt]

#include "RecipeGenerator.h"
#include "core/Settings.h"
#include "nutrition/NutriDLL.h"
#include "nutrition/NutrientDatabaseBuilder.h"
#include "store/Connection.h"

#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A stored ingredient line has the form "qty~uuwords~", so it carries two "~". Halving their
// number gives the lines without parsing: a text with 30 of them counts as 15 lines.
int lineCount(const QString& ingredients)
{
    return int(ingredients.count(QLatin1Char('~')) / 2);
}

} // namespace

int main(int argc, char** argv)
{
    const int recipes = argc > 1 ? std::atoi(argv[1]) : 10000;
    QString abbrev = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    // The table is looked for in three places: the second argument, then the folder named by the
    // environment variable, then the source folder fixed when the program was built.
    if (abbrev.isEmpty()) {
        const QByteArray dataDir = qgetenv("ZESTRA_DATA_DIR");
        abbrev = (dataDir.isEmpty() ? QStringLiteral(ZESTRA_SOURCE_DATA_DIR)
                                    : QString::fromLocal8Bit(dataDir)) +
                 QStringLiteral("/nutrition/ABBREV.txt");
    }

    QTemporaryDir config;
    QTemporaryDir install;
    // This has to be set before the first Settings object exists, so that the run reads and writes
    // its settings in the temporary folder instead of the user's own.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    core::Settings settings;
    settings.setValue(core::keys::Install, install.path());
    settings.sync();
    // The password comes from the same settings and serves for both databases built below.
    const QString password = settings.value(core::keys::NutritionPassword);

    auto start = Clock::now();
    const int foods = nutrition::buildNutritionDatabase(
        abbrev, install.filePath(QStringLiteral("nutrition.mdb")), password);
    std::printf("nutrition.mdb: %d foods built in %.2f s\n", foods, secondsSince(start));

    start = Clock::now();
    const QString recipePath = install.filePath(QStringLiteral("Bench.mdb"));
    bench::generateRecipeDatabase(recipePath, password, recipes);
    QStringList texts;
    QList<float> servings;
    {
        // The block closes this connection before any analysis is timed. The texts and servings
        // are kept in two lists that share an index.
        store::Connection db = store::Connection::open(recipePath, password);
        store::Query query(db, QStringLiteral("SELECT Ingredients, Servings FROM CRecipe"));
        while (query.next()) {
            texts << query.value(0).toString();
            servings << query.value(1).toFloat();
        }
    }
    std::printf("%lld recipes generated and read in %.2f s\n", qlonglong(texts.size()),
                secondsSince(start));

    // The fixed cost of a call: opening and closing the database, no lines.
    const int emptyCalls = 200;
    // The ingredient text is empty, so what remains is the cost every call pays whatever its
    // length. A new NutriDLL each time keeps that cost in the measurement, as in the main loop.
    start = Clock::now();
    for (int i = 0; i < emptyCalls; ++i) {
        nutrition::NutrientTotals totals{};
        nutrition::LineStatusList lines{};
        nutrition::NutriDLL dll;
        dll.Analyse_Nutrients(QString(), totals, 1, lines, QString());
    }
    const double perOpen = secondsSince(start) / emptyCalls;
    std::printf("empty analysis (open and close): %.3f ms a call\n", perOpen * 1e3);

    long long totalLines = 0;
    int unmatchedRecipes = 0;
    int failures = 0;
    double kcal = 0;
    start = Clock::now();
    // Processor time is taken beside the wall time. A wall figure well above it means the analysis
    // was waiting, for example on the disk, and not computing.
    const std::clock_t cpuStart = std::clock();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        nutrition::NutrientTotals totals{};
        nutrition::LineStatusList lines{};
        nutrition::NutriDLL dll;
        const qint16 result =
            dll.Analyse_Nutrients(texts[i], totals, servings[i], lines, QString());
        // A recipe with some unmatched lines is an ordinary result and is counted apart. Any other
        // status than these two is a failure, and a single failure makes the program return 1.
        if (result == nutrition::status::SomeUnmatched)
            ++unmatchedRecipes;
        else if (result != nutrition::status::AllMatched)
            ++failures;
        kcal += totals[0];
        totalLines += lineCount(texts[i]);
    }
    const double elapsed = secondsSince(start);
    const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    std::printf("analysed %lld recipes, %lld lines in %.2f s (%d with unmatched lines, %d "
                "failures, mean %.0f kcal a serving)\n",
                qlonglong(texts.size()), totalLines, elapsed, unmatchedRecipes, failures,
                texts.isEmpty() ? 0.0 : kcal / double(texts.size()));
    std::printf("per recipe: %.3f ms (processor time %.3f ms)\n",
                elapsed / double(texts.size()) * 1e3, cpu / double(texts.size()) * 1e3);
    // The second figure takes one opening per recipe off the total. With 1000 recipes of 10 lines
    // in 10 s and 1 ms an opening, it is (10 - 1) / 10000 s, or 0.9 ms a line against 1.0 ms.
    std::printf("per line: %.3f ms (%.3f ms without the open of each call)\n",
                elapsed / double(totalLines) * 1e3,
                (elapsed - perOpen * double(texts.size())) / double(totalLines) * 1e3);
    // A straight scaling of the time per recipe: 10 000 recipes in 5 s print as 50 s.
    std::printf("100 000 recipes would take about %.0f s\n",
                elapsed / double(texts.size()) * 100000);
    return failures == 0 ? 0 : 1;
}
