// zestra-cli codes: the categories and styles of the install folder's lists
// with the codes the recipes store.

#include "classify/ClassificationLists.h"
#include "cli/CommandTable.h"
#include "core/Settings.h"

#include <QJsonArray>
#include <QJsonObject>

namespace cli {
namespace {

// Text is printed line by line while the lists are walked. JSON is gathered first and printed once
// at the end, so the output is a single document.
int runCodes(const Args& args, core::Settings& settings)
{
    classify::ClassificationLists lists;
    // A --folder given on the command line replaces the Install setting, so lists can be inspected
    // before they are installed.
    lists.load(args.option(QStringLiteral("folder"), settings.value(core::keys::Install)));
    const bool json = args.has(QStringLiteral("json"));
    QJsonObject document;
    for (const auto kind : {classify::ListKind::Category, classify::ListKind::Style}) {
        // Serves as the heading of the text output and as the key in the JSON, so a change here
        // alters both.
        const QString title = kind == classify::ListKind::Category ? QStringLiteral("categories")
                                                                   : QStringLiteral("styles");
        QJsonArray entries;
        if (!json)
            out() << title << ":\n";
        for (const core::ListEntry& entry : lists.mainWindowList(kind)) {
            // The stored code is derived from the item number, not from the name or the position
            // in the list.
            const QString code = classify::codeFor(entry.itemNumber);
            if (json)
                entries.append(QJsonObject{{QStringLiteral("name"), entry.name},
                                           {QStringLiteral("item"), entry.itemNumber},
                                           {QStringLiteral("code"), code}});
            else
                out() << "  " << code << "\t" << entry.name << "\n";
        }
        // In text mode the array is empty and the document is never printed.
        document.insert(title, entries);
    }
    if (json)
        printJson(document);
    return 0;
}

// The value name PATH makes --folder expect a value.
const Registration registered{{
    .name = QStringLiteral("codes"),
    .summary = QStringLiteral("Lists the categories and styles with their stored codes"),
    .forms = {QStringLiteral("[--folder PATH] [--json]")},
    .options = {jsonOption(),
                {QStringLiteral("folder"), QStringLiteral("PATH"),
                 QStringLiteral("the folder of the lists (default: the install folder)")}},
    .run = runCodes,
}};

} // namespace
} // namespace cli
