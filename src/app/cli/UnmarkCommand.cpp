// zestra-cli unmark: clears every mark.

#include "browser/Marks.h"
#include "cli/CommandTable.h"
#include "store/Connection.h"

namespace cli {
namespace {

// Answers 2 for wrong usage and 0 once the marks are cleared.
int runUnmark(const Args& args, core::Settings& settings)
{
    // Checked before the database is opened, so a bare unmark touches nothing.
    if (!args.has(QStringLiteral("all"))) {
        err() << "unmark takes --all\n";
        return 2;
    }
    store::Connection db = openDatabase(args, settings);
    out() << browser::clearAllMarks(db, nullptr) << " marks cleared\n";
    return 0;
}

// Nothing in this file calls runUnmark directly; it is handed over here as a function pointer.
const Registration registered{{
    .name = QStringLiteral("unmark"),
    .summary = QStringLiteral("Clears the marks of every recipe"),
    .forms = {QStringLiteral("--all [--db PATH]")},
    .options = {dbOption(), {QStringLiteral("all"), {}, QStringLiteral("every recipe")}},
    .run = runUnmark,
}};

} // namespace
} // namespace cli
