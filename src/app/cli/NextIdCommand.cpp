// zestra-cli next-id: the number the next new recipe of a database gets.

#include "cli/CommandTable.h"
#include "core/Settings.h"
#include "store/Connection.h"
#include "store/RecipeNumbers.h"

namespace cli {
namespace {

// Prints a recipe number from MaxrecNo or, with --myrecipes, from GetMax for a PC number, and
// shows by the exit code whether it could be worked out.
int runNextId(const Args& args, core::Settings& settings)
{
    store::Connection db = openDatabase(args, settings);
    // The PC number comes from --pc or else from the LastValue setting; toInt turns text that is
    // not a number into 0.
    const store::RecipeNumber next =
        args.has(QStringLiteral("myrecipes"))
            ? store::GetMax(
                  db, args.option(QStringLiteral("pc"), settings.value(core::keys::LastValue)).toInt())
            : store::MaxrecNo(db);
    if (!next.ok())
        err() << next.failure << "\n";
    // The number is printed after a failure too, so a script has to test the exit code before
    // using it.
    out() << next.number << "\n";
    return next.ok() ? 0 : 1;
}

const Registration registered{{
    .name = QStringLiteral("next-id"),
    .summary = QStringLiteral("Prints the number the next new recipe gets"),
    .forms = {QStringLiteral("[--db PATH] [--myrecipes --pc N]")},
    .options = {dbOption(),
                {QStringLiteral("myrecipes"), {},
                 QStringLiteral("numbers as MyRecipes does, in the range of a PC number")},
                {QStringLiteral("pc"), QStringLiteral("N"),
                 QStringLiteral("the PC number (default: the LastValue setting)")}},
    .run = runNextId,
}};

} // namespace
} // namespace cli
