// zestra-cli tables: the cooking conversion tables of Conversion.mdb, as the
// conversion tables window shows them.

#include "cli/CommandTable.h"
#include "core/Settings.h"
#include "tools/ConversionTables.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace cli {
namespace {

// Reads the chosen conversion tables from the install folder's file and prints them as JSON or as
// tab-separated text. The number of chosen tables decides the form: several give a summary line
// each, a single one gives its column heads and rows. With JSON, each table becomes an object and
// is gathered first, so that the output is one document.
QJsonObject tableJson(const tools::ConversionTableInfo& info, const tools::TableRows& content)
{
    QJsonArray rows;
    for (const QStringList& row : content.rows)
        rows.append(QJsonArray::fromStringList(row));
    return {{QStringLiteral("name"), info.table()},
            {QStringLiteral("button"), info.button},
            {QStringLiteral("columns"), QJsonArray::fromStringList(content.columns)},
            {QStringLiteral("rows"), rows}};
}

int runTables(const Args& args, core::Settings& settings)
{
    const QString file = settings.installPath(tools::kConversionFile);
    if (!QFileInfo(file).isFile()) {
        err() << file << " is missing (zestra-cli install builds it)\n";
        return 1;
    }
    const bool json = args.has(QStringLiteral("json"));
    // Pointers into the list that conversionTables() refers to, not copies; that list has to stay
    // in place until the loop below is done.
    std::vector<const tools::ConversionTableInfo*> chosen;
    if (args.positional.isEmpty()) {
        for (const tools::ConversionTableInfo& info : tools::conversionTables())
            chosen.push_back(&info);
    } else if (const auto* info = tools::findConversionTable(args.positional[0])) {
        chosen.push_back(info);
    } else {
        // An unknown name is answered with the words that are accepted, and with 2 as a usage
        // error, where a missing file gives 1.
        QStringList names;
        for (const tools::ConversionTableInfo& known : tools::conversionTables())
            names << known.word;
        err() << "no conversion table " << args.positional[0] << " (tables: "
              << names.join(QStringLiteral(", ")) << ")\n";
        return 2;
    }

    QJsonArray tables;
    for (const tools::ConversionTableInfo* info : chosen) {
        // The table is read whole even for the summary, since the row count is taken from the rows
        // read.
        const tools::TableRows content = tools::readConversionTable(file, info->table());
        if (json) {
            tables.append(tableJson(*info, content));
        } else if (chosen.size() > 1) {
            out() << info->table() << "\t" << content.rows.size() << " rows\t" << info->button
                  << "\n";
        } else {
            out() << content.columns.join(QLatin1Char('\t')) << "\n";
            for (const QStringList& row : content.rows)
                out() << row.join(QLatin1Char('\t')) << "\n";
        }
    }
    // One table is printed as a bare object, several as an array, so a reader of the JSON must
    // expect both. The explicit QJsonValue gives both branches of the conditional the same type.
    if (json)
        printJson(chosen.size() > 1 ? QJsonValue(tables) : tables.first());
    return 0;
}

const Registration registered{{
    .name = QStringLiteral("tables"),
    .summary = QStringLiteral("Prints the cooking conversion tables or the rows of one"),
    .forms = {QStringLiteral("[NAME] [--json]")},
    .options = {jsonOption()},
    .positionals = {{QStringLiteral("NAME"),
                     QStringLiteral("one table: Terms, Weight, Volume, Equiv or Heat (default: "
                                    "the list of tables; with --json every table whole)")}},
    .run = runTables,
}};

} // namespace
} // namespace cli
