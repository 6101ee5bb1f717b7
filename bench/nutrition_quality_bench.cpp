// Nutrition quality against recipes worked out by hand: for the recipes of
// bench/data/nutrition_reference.txt (each ingredient line with its right USDA
// food and grams), prints the share of lines matched to the right food, the share
// weighed above 0, the share left unmatched and the median absolute error of the
// energy per serving, for nutrition.mdb built from the abbreviated file alone
// ("before") and built with the weight table and the food list ("after").
//   nutrition_quality_bench [--verbose] [reference file] [ABBREV.txt]

#include "core/Settings.h"
#include "nutrition/NutriDLL.h"
#include "nutrition/NutrientDatabaseBuilder.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

// One ingredient line with its worked-out answer. A line without foods still goes into the
// analysed text, but it counts neither in the shares nor in the reference energy.
struct ReferenceLine
{
    QString stored;       // "qty~uuwords~"
    QList<int> foods;     // right foods, the first counts for energy; empty: none
    double grams = 0;
    QString why;
};

// A recipe of the reference file. Its lines keep the order of the file, because measure() pairs
// them with the analysis by their position.
struct ReferenceRecipe
{
    QString title;
    QString source;
    float servings = 1;
    std::vector<ReferenceLine> lines;
    // readReference() leaves this at 0. main() fills it in once the energy table is loaded, and
    // measure() needs it set.
    double referenceKcal = 0; // per serving
};

// Failing to open the file throws, and main() turns that into a message on stderr and the return
// value 1.
QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("cannot read %1").arg(path).toStdString());
    return QString::fromUtf8(file.readAll());
}

// Reads the file line by line: a "recipe" line opens a new entry, and each ingredient line after
// it is added to the entry opened last. The first malformed line ends the reading with an
// exception, so a partly read reference is never measured.
std::vector<ReferenceRecipe> readReference(const QString& path)
{
    std::vector<ReferenceRecipe> recipes;
    int lineNo = 0;
    for (const QString& raw : readText(path).split(QLatin1Char('\n'))) {
        // Counted before blank lines and "#" comments are skipped, so the number in an error
        // message is the one an editor shows.
        ++lineNo;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('|'));
        // It always throws, so the code after a failed check can rely on the condition holding,
        // such as the number of fields before they are indexed.
        const auto fail = [&](const char* what) {
            throw std::runtime_error(
                QStringLiteral("%1 line %2: %3").arg(path).arg(lineNo).arg(QLatin1String(what)).toStdString());
        };
        if (line.startsWith(QLatin1String("recipe "))) {
            if (fields.size() != 3)
                fail("expected: recipe TITLE | SOURCE | SERVINGS");
            ReferenceRecipe recipe;
            // The 7 characters skipped are "recipe " with its space, the prefix tested above.
            recipe.title = fields[0].mid(7).trimmed();
            recipe.source = fields[1].trimmed();
            // Text that is not a number gives 0, and main() then divides the reference energy by
            // 1.
            recipe.servings = fields[2].trimmed().toFloat();
            recipes.push_back(recipe);
            continue;
        }
        // An ingredient line needs a recipe to belong to. More than four fields are accepted, as
        // the last one may itself contain "|".
        if (recipes.empty() || fields.size() < 4)
            fail("expected: STORED LINE | NDB | GRAMS | WHY");
        ReferenceLine ref;
        ref.stored = fields[0].trimmed();
        // measure() joins the stored lines without a separator, so the closing "~" is the only
        // thing that ends one. A missing or extra "~" would shift all later lines of the recipe
        // against their reference.
        if (ref.stored.count(QLatin1Char('~')) != 2 || !ref.stored.endsWith(QLatin1Char('~')))
            fail("the stored line needs its two ~");
        // A line's words may end in spaces the trim took away; "~" closes them.
        for (const QString& ndb : fields[1].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // A "-" stands for no right food and adds nothing, which leaves the list empty.
            if (ndb.trimmed() == QLatin1String("-"))
                continue;
            bool ok = false;
            ref.foods << ndb.trimmed().toInt(&ok);
            if (!ok)
                fail("NDB is not a number");
        }
        bool ok = false;
        ref.grams = fields[2].trimmed().toDouble(&ok);
        if (!ok)
            fail("grams is not a number");
        // Puts back the "|" characters that the split took out of the explanation.
        ref.why = fields.mid(3).join(QLatin1Char('|')).trimmed();
        recipes.back().lines.push_back(ref);
    }
    return recipes;
}

// Energy per 100 g of every food of the abbreviated file.
QHash<int, double> energyTable(const QString& abbrevPath)
{
    QHash<int, double> energy;
    for (const QString& line : nutrition::readCodePageFile(abbrevPath).split(QLatin1Char('\n'))) {
        const QStringList fields = nutrition::splitAbbrevLine(line.trimmed());
        // The energy is read from index 3, so shorter lines, such as the empty one after the last
        // line break, are passed over. The food number is stored as an integer, which drops
        // leading zeros: "01001" and "1001" give the same key.
        if (fields.size() > 3)
            energy.insert(fields[0].toInt(), fields[3].toDouble());
    }
    return energy;
}

// Counts over the lines that have a right food. A line matched to a wrong food is in neither
// matchedRight nor unmatched, so those two shares need not add up to 100 %.
struct Figures
{
    int lines = 0;
    int matchedRight = 0;
    int weighed = 0;
    int unmatched = 0;
    double medianEnergyError = 0; // fraction
};

// Takes a copy, so sorting leaves the caller's order alone. An even count gives the mean of the
// two middle values: 0.1, 0.2, 0.4 and 0.5 give 0.3. No values give 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Analyses every recipe with the nutrition.mdb of the install folder set at that moment, so
// useInstallFolder() has to be called first. The label only marks the verbose output.
Figures measure(const std::vector<ReferenceRecipe>& recipes, bool verbose, const char* label)
{
    Figures f;
    std::vector<double> errors;
    for (const ReferenceRecipe& recipe : recipes) {
        QString text;
        for (const ReferenceLine& line : recipe.lines)
            text += line.stored;
        std::vector<nutrition::LineExplanation> explained;
        nutrition::NutrientTotals totals{};
        nutrition::LineStatusList status{};
        nutrition::NutriDLL dll;
        // The explanations have to be asked for before the analysis runs. The vector is declared
        // ahead of dll and therefore outlives it.
        dll.explainTo(&explained);
        const qint16 result = dll.Analyse_Nutrients(text, totals, recipe.servings, status, QString());
        // Unmatched lines are part of what is being measured. Any other status would leave figures
        // without meaning, so it ends the run.
        if (result != nutrition::status::AllMatched && result != nutrition::status::SomeUnmatched)
            throw std::runtime_error("the analysis failed");
        QHash<int, const nutrition::LineExplanation*> byLine;
        // The map points into the vector, which must not change while the map is in use.
        for (const nutrition::LineExplanation& e : explained)
            byLine.insert(e.line, &e);
        for (size_t i = 0; i < recipe.lines.size(); ++i) {
            const ReferenceLine& ref = recipe.lines[i];
            if (ref.foods.isEmpty())
                continue;
            ++f.lines;
            // A line without an explanation gives a null pointer here and is counted as unmatched
            // with 0 g.
            const nutrition::LineExplanation* e = byLine.value(int(i));
            const bool matched = e && e->matched;
            // Any of the listed foods counts as right. Comparing numbers instead of text makes
            // leading zeros irrelevant.
            const bool right = matched && ref.foods.contains(e->ndbNo.toInt());
            // Weighed does not ask for the right food: a wrong match with a weight counts here
            // too.
            const bool weighed = matched && e->grams > 0;
            f.matchedRight += right ? 1 : 0;
            f.weighed += weighed ? 1 : 0;
            f.unmatched += matched ? 0 : 1;
            if (verbose && (!right || !weighed))
                std::printf("  %s | %s | %s: %s -> %s, %.1f g (right: %05d, %.1f g)\n", label,
                            qPrintable(recipe.title), qPrintable(ref.stored),
                            matched ? "matched" : "unmatched",
                            matched ? qPrintable(e->shrtDesc) : "-", e ? double(e->grams) : 0.0,
                            ref.foods.first(), ref.grams);
        }
        // The error is a fraction of the reference, whatever its direction: 300 kcal against 250
        // gives 0.2, and so does 200. There is one value per recipe, so a long recipe weighs no
        // more in the median than a short one.
        const double error = std::abs(totals[0] - recipe.referenceKcal) / recipe.referenceKcal;
        errors.push_back(error);
        if (verbose)
            std::printf("  %s | %s: %.0f kcal a serving against %.0f (%.0f %%)\n", label,
                        qPrintable(recipe.title), totals[0], recipe.referenceKcal, error * 100);
    }
    f.medianEnergyError = median(errors);
    return f;
}

// Points the next analyses at another database. The sync writes the value out at once, so that
// settings objects created later find it.
void useInstallFolder(const QString& folder)
{
    core::Settings settings;
    settings.setValue(core::keys::Install, folder);
    settings.sync();
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Taken out before the positions are read, so the switch may stand anywhere among the
    // arguments.
    const bool verbose = args.removeAll(QStringLiteral("--verbose")) > 0;
    const QString referencePath =
        args.value(0, QStringLiteral(ZESTRA_SOURCE_DIR "/bench/data/nutrition_reference.txt"));
    const QString abbrev =
        args.value(1, QStringLiteral(ZESTRA_SOURCE_DIR "/data/nutrition/ABBREV.txt"));

    try {
        std::vector<ReferenceRecipe> recipes = readReference(referencePath);
        const QHash<int, double> energy = energyTable(abbrev);
        // The loop takes a reference that can be changed, because the energy is stored back into
        // each recipe.
        for (ReferenceRecipe& recipe : recipes) {
            double kcal = 0;
            for (const ReferenceLine& line : recipe.lines) {
                if (line.foods.isEmpty())
                    continue;
                // All listed foods are checked, although only the first gives the energy. A
                // mistyped alternative would otherwise go unnoticed and simply never match.
                for (const int food : line.foods) {
                    if (!energy.contains(food))
                        throw std::runtime_error(
                            QStringLiteral("%1: food %2 is not in the table")
                                .arg(recipe.title)
                                .arg(food)
                                .toStdString());
                }
                // The table holds energy per 100 g: 250 g of a food with 364 kcal add 910 kcal,
                // which is 227.5 kcal a serving for four.
                kcal += energy.value(line.foods.first()) * line.grams / 100.0;
            }
            recipe.referenceKcal = kcal / (recipe.servings > 0 ? recipe.servings : 1);
        }

        QTemporaryDir config;
        // Comes before the first Settings object, so that switching the install folder below does
        // not touch the user's own settings.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        const QString password = core::Settings().value(core::keys::NutritionPassword);
        QTemporaryDir before;
        QTemporaryDir after;
        // Only the abbreviated file is named and the other sources keep their defaults, which
        // makes this the "before" database.
        nutrition::NutrientSources plain;
        plain.abbrev = abbrev;
        nutrition::buildNutritionDatabase(plain, before.filePath(QStringLiteral("nutrition.mdb")),
                                          password);
        const nutrition::NutrientSources full = nutrition::sourcesBeside(abbrev);
        nutrition::buildNutritionDatabase(full, after.filePath(QStringLiteral("nutrition.mdb")),
                                          password);

        // Each measurement follows its own folder switch. Swapping these steps would put the
        // figures under the wrong heading.
        useInstallFolder(before.path());
        const Figures b = measure(recipes, verbose, "before");
        useInstallFolder(after.path());
        const Figures a = measure(recipes, verbose, "after");

        // Either line count would do here, since it depends on the reference alone and not on the
        // database.
        std::printf("%zu recipes, %d ingredient lines with a right food\n", recipes.size(),
                    a.lines);
        std::printf("%-34s %10s %10s\n", "", "before", "after");
        // Gives 0 instead of dividing by zero when no line has a right food; 45 of 60 give 75.
        const auto share = [](int n, int of) { return of ? 100.0 * n / of : 0.0; };
        std::printf("%-34s %9.1f%% %9.1f%%\n", "lines matched to the right food",
                    share(b.matchedRight, b.lines), share(a.matchedRight, a.lines));
        std::printf("%-34s %9.1f%% %9.1f%%\n", "lines weighed above 0", share(b.weighed, b.lines),
                    share(a.weighed, a.lines));
        std::printf("%-34s %9.1f%% %9.1f%%\n", "lines unmatched", share(b.unmatched, b.lines),
                    share(a.unmatched, a.lines));
        std::printf("%-34s %9.1f%% %9.1f%%\n", "median energy error a serving",
                    b.medianEnergyError * 100, a.medianEnergyError * 100);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "nutrition_quality_bench: %s\n", error.what());
        return 1;
    }
}
