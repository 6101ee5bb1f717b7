// zestra-cli convert-db: converts every recipe of a database to metric or US
// units.

#include "cli/CommandTable.h"
#include "store/Connection.h"
#include "units/DatabaseConversion.h"

namespace cli {
namespace {

// Answers 2 when the words are refused, which happens before the database is opened, 1 when the
// conversion stops part way, and 0 otherwise, a database without recipes included.
int runConvertDb(const Args& args, core::Settings& settings)
{
    // Lower-cased, so `--to Metric` is accepted. Only the two known words get past this test,
    // which lets the call below treat whatever is not metric as US.
    const QString to = args.option(QStringLiteral("to")).toLower();
    if (to != QLatin1String("metric") && to != QLatin1String("us")) {
        err() << "convert-db needs --to metric or --to us\n";
        return 2;
    }
    if (!args.has(QStringLiteral("yes"))) {
        err() << "convert-db rewrites every recipe of the database; add --yes to go ahead\n";
        return 2;
    }
    store::Connection db = openDatabase(args, settings);
    ProgressLines lines;
    // Without --progress the conversion gets a null pointer in place of a progress receiver.
    const auto result = units::convertRecipeDatabase(
        db, to == QLatin1String("metric") ? units::UnitTarget::Metric : units::UnitTarget::US,
        args.has(QStringLiteral("progress")) ? &lines : nullptr);
    using Outcome = units::DatabaseConversionResult::Outcome;
    switch (result.outcome) {
    // The only outcome under which stoppedAt is dereferenced. The count still tells how many
    // recipes were converted before the stop.
    case Outcome::Stopped:
        out() << result.converted << " recipes converted; stopped at recipe " << *result.stoppedAt
              << ", whose ingredients end in an incomplete line\n";
        return 1;
    case Outcome::NoRecipes:
        out() << "No recipes to convert\n";
        return 0;
    default:
        out() << units::kConversionComplete << ": " << result.converted << " recipes\n";
        return 0;
    }
}

// parseCommandWords reads the words against these options, so their names and the ones
// runConvertDb asks for must agree.
const Registration registered{{
    .name = QStringLiteral("convert-db"),
    .summary = QStringLiteral("Converts the quantities of every recipe to metric or US units"),
    .forms = {QStringLiteral("--to metric|us [--db PATH] [--yes] [--progress]")},
    .options = {dbOption(),
                {QStringLiteral("to"), QStringLiteral("metric|us"),
                 QStringLiteral("the unit system to convert to")},
                {QStringLiteral("yes"), {}, QStringLiteral("goes ahead without asking")},
                progressOption()},
    .run = runConvertDb,
}};

} // namespace
} // namespace cli
