/*
 * Settles the unit system in which a command shows quantities, and prints the finished ingredient
 * rows. The two steps share only the command's words: the rows come from the caller, and printing
 * does not convert them.
 */
#include "cli/IngredientRows.h"

#include "core/Settings.h"

#include <QJsonArray>
#include <QJsonObject>

namespace cli {

Option unitsOption()
{
    return {QStringLiteral("units"), QStringLiteral("us|metric"),
            QStringLiteral("the unit system of the quantities (default: the Units setting)")};
}

units::NotationSettings notationFor(const Args& args, const core::Settings& settings)
{
    units::NotationSettings notation;
    notation.decimalSeparator = core::localeDecimalSeparator();
    const QString wanted = args.option(QStringLiteral("units"));
    // --units takes precedence over the setting, where 2 stands for metric. `--units Metric` gives
    // metric in any letter case; any other word leaves it false.
    notation.metric = wanted.isEmpty()
                          ? settings.intValue(core::keys::Units) == 2
                          : wanted.compare(QLatin1String("metric"), Qt::CaseInsensitive) == 0;
    return notation;
}

int printIngredientRows(const Args& args, const units::IngredientRows& rows)
{
    QJsonArray json;
    for (const units::IngredientRow& row : rows) {
        // Empty rows are dropped from both kinds of output, so fewer lines than rows may appear.
        if (row.isEmpty())
            continue;
        if (args.has(QStringLiteral("json")))
            json.append(QJsonObject{{QStringLiteral("quantity"), row.quantity.trimmed()},
                                    {QStringLiteral("unit"), row.unit.trimmed()},
                                    {QStringLiteral("words"), row.words}});
        else
            out() << row.quantity.trimmed() << "\t" << row.unit.trimmed() << "\t" << row.words
                  << "\n";
    }
    // Printed once after the loop, so the output is a single array, even when no row was left to
    // print.
    if (args.has(QStringLiteral("json")))
        printJson(json);
    return 0;
}

} // namespace cli
