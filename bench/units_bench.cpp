// Times the whole-database unit conversion over 100 000 generated recipes (to
// metric, then back to US units), and reading and rebuilding ingredient text,
// and prints the figures.

#include "BenchSupport.h"
#include "RecipeGenerator.h"
#include "store/Connection.h"
#include "units/DatabaseConversion.h"
#include "units/IngredientText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

} // namespace

using bench::ms;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QString path = bench::generateReportedDatabase(dir.path(), count);
    const QString password = bench::kBenchPassword;
    QElapsedTimer timer;

    store::Connection db = store::Connection::open(path, password);
    QStringList texts;
    {
        store::Query all(db, QStringLiteral("SELECT Ingredients FROM CRecipe LIMIT 20000"));
        while (all.next())
            texts << all.value(0).toString();
    }

    for (units::UnitTarget target : {units::UnitTarget::Metric, units::UnitTarget::US}) {
        timer.restart();
        const auto result = units::convertRecipeDatabase(db, target);
        std::printf("ConvertMetricUS to %s: %d recipes in %.0f ms\n",
                    target == units::UnitTarget::Metric ? "metric" : "US", result.converted,
                    ms(timer));
    }

    // Reading: every stored text split into lines.
    const units::NotationSettings settings;
    qint64 lines = 0;
    timer.restart();
    for (const QString& text : texts)
        lines += units::parseIngredientText(text).lines.size();
    const double parseMs = ms(timer);
    std::printf("parsed %lld lines in %.1f ms: %.2f million lines/s\n", lines, parseMs,
                double(lines) / parseMs / 1000);

    // Rebuilding: grid rows as a form holds them back into stored text.
    std::vector<units::IngredientRows> grids;
    for (const QString& text : texts)
        grids.push_back(units::LoadIngredientGrid(text, settings));
    lines = 0;
    qint64 size = 0;
    timer.restart();
    for (const units::IngredientRows& rows : grids) {
        size += units::CompressIngredients(rows, settings).size();
        lines += rows.size() - 1;
    }
    const double buildMs = ms(timer);
    std::printf("rebuilt %lld lines (%lld characters) in %.1f ms: %.2f million lines/s\n", lines,
                size, buildMs, double(lines) / buildMs / 1000);

    // Loading into grid rows, with the display conversion.
    timer.restart();
    lines = 0;
    for (const QString& text : texts)
        lines += units::LoadIngredientGrid(text, settings).size() - 1;
    const double loadMs = ms(timer);
    std::printf("loaded %lld grid rows in %.1f ms: %.2f million lines/s\n", lines, loadMs,
                double(lines) / loadMs / 1000);
    return 0;
}
