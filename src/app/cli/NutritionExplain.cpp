/*
 * Runs the nutrient analysis with a list attached that collects an explanation per line, then
 * prints that list as JSON or text. The list has to be attached before the analysis starts. A
 * missing or unreadable nutrient database ends the command before anything reaches standard
 * output.
 */
#include "cli/NutritionExplain.h"

#include "nutrition/NutriDLL.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <vector>

namespace cli {

namespace {

// The position of a name is the index of its total, so the order must match NutrientTotals and
// there must be a name for each total.
const char* const kTotalNames[] = {"energy_kcal",    "protein_g", "fat_g",     "saturated_fat_g",
                                   "carbohydrate_g", "fibre_g",   "sodium_mg", "cholesterol_mg"};

// Four significant digits without trailing zeros: 0.333333 becomes "0.3333" and 2 stays "2".
QString quantityText(float quantity)
{
    return QString::number(double(quantity), 'g', 4);
}

} // namespace

int runNutritionExplain(const QString& ingredients, float servings, bool json)
{
    // Both streams are buffered and write out what they hold when they are destroyed on return.
    QTextStream out(stdout);
    QTextStream err(stderr);
    std::vector<nutrition::LineExplanation> lines;
    nutrition::NutrientTotals totals{};
    nutrition::LineStatusList unmatched{};
    nutrition::NutriDLL library;
    // The library is given the address of the vector, which therefore has to stay in place until
    // the analysis is done.
    library.explainTo(&lines);
    const qint16 status =
        library.Analyse_Nutrients(ingredients, totals, servings, unmatched, QString());
    // Only these two statuses stop the command; a result with unmatched lines is printed and
    // returns 0.
    if (status == nutrition::status::DatabaseMissing) {
        err << "The Nutritional Database is not installed.\n";
        return 1;
    }
    if (status == nutrition::status::DatabaseFailure) {
        err << "The nutrient database could not be read.\n";
        return 1;
    }

    if (json) {
        QJsonArray rows;
        for (const nutrition::LineExplanation& line : lines) {
            QJsonObject row{{QStringLiteral("line"), line.line},
                            {QStringLiteral("quantity"), double(line.quantity)},
                            {QStringLiteral("unit"), line.unit},
                            {QStringLiteral("words"), line.words.trimmed()},
                            {QStringLiteral("matched"), line.matched}};
            // The food fields are left out of an unmatched row, so a reader of the JSON should
            // test "matched" before looking for them.
            if (line.matched) {
                // Written as a number here, which has no leading zeros; the text form below pads
                // it to five digits.
                row.insert(QStringLiteral("ndb_no"), line.ndbNo.toLongLong());
                row.insert(QStringLiteral("description"), line.shrtDesc);
                row.insert(QStringLiteral("grams"), double(line.grams));
                row.insert(QStringLiteral("measure"), line.measure);
            }
            rows.append(row);
        }
        QJsonObject perServing;
        for (size_t i = 0; i < totals.size(); ++i)
            perServing.insert(QString::fromLatin1(kTotalNames[i]), totals[i]);
        const QJsonObject result{{QStringLiteral("status"), status},
                                 {QStringLiteral("servings"), double(servings)},
                                 {QStringLiteral("lines"), rows},
                                 {QStringLiteral("per_serving"), perServing}};
        out << QJsonDocument(result).toJson(QJsonDocument::Indented);
        return 0;
    }

    for (const nutrition::LineExplanation& line : lines) {
        out << line.line << "\t" << quantityText(line.quantity) << " " << line.unit.trimmed()
            << (line.unit.trimmed().isEmpty() ? "" : " ") << line.words.trimmed() << "\n";
        if (!line.matched) {
            out << "\tcould not be matched\n";
            continue;
        }
        // Pads with zeros on the left: 1001 is shown as 01001.
        out << "\tfood " << line.ndbNo.toString().rightJustified(5, QLatin1Char('0')) << " "
            << line.shrtDesc << "\n";
        out << "\t" << QString::number(double(line.grams), 'f', 1) << " g\t" << line.measure
            << "\n";
    }
    // The text form gives only the energy, index 0; the other totals appear in the JSON form.
    out << "per serving (" << QString::number(double(servings), 'g', 4) << " servings): "
        << QString::number(totals[0], 'f', 0) << " kcal\n";
    return 0;
}

} // namespace cli
