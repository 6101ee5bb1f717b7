/*
 * Turns one loaded recipe into the text block of a MasterCook file. MasterCookBlock gathers the
 * lines in order, taking the column-bound and nutrition lines from the smaller builders, and joins
 * them with CR LF. Nothing here touches a file or keeps state between calls; writeMasterCookFile
 * encodes and writes the returned text. Widths and blank lines follow what AnalyseMCRecipe and
 * MasterCookRow expect, so change both sides together.
 */
#include "exchange/MasterCookWriter.h"

#include "exchange/CategoryMatch.h"
#include "exchange/ImportCommon.h"
#include "units/Number.h"
#include "units/QuantityNotation.h"

#include <QRegularExpression>
#include <QStringList>

namespace exchange {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// Text already at or over the width is returned whole, never cut, so a long field pushes the rest
// of its line to the right.
QString padded(const QString& text, int width)
{
    return text.size() >= width ? text : text + QString(width - text.size(), QLatin1Char(' '));
}

// Nutrition values are kept in single precision; whole numbers, halves away from
// zero.
QString whole(double value)
{
    return units::formatFixed(double(float(value)), 0, kFileDecimalPoint);
}

// The factor is kcal per gram times 100: 10 g of fat at 900 in 200 kcal gives 45 percent.
double share(double grams, double factor, double energy)
{
    const float kcal = float(energy);
    // Written as a negation so that NaN also gives 0, as zero and negative energy do.
    if (!(kcal > 0))
        return 0;
    return double(float(grams) * float(factor) / kcal);
}

// Positions in editor::NutritionValues, so the order here must stay that of the stored values.
enum Nutrient
{
    Energy,
    Protein,
    Fat,
    SatFat,
    Carbohydrate,
    Fibre,
    Sodium,
    Cholesterol
};

} // namespace

QString masterCookIngredientLine(const units::IngredientRow& row)
{
    QString words = row.words;
    words.replace(QLatin1Char(','), QLatin1String(" -- "));
    // 2 + 8 + 14 characters put the words at offset 24, where MasterCookRow cuts them off.
    return QLatin1String("  ") + padded(units::ExpandQty(row.quantity), 8) + padded(row.unit, 14) +
           words;
}

QString masterCookCategoriesLine(const QString& category, const QString& style)
{
    QString line = QStringLiteral("Categories    : ") + padded(category, 33);
    if (style == kNoStyle || style.isEmpty())
        return line;
    if (!line.endsWith(QLatin1Char(' ')))
        line += QLatin1Char(' '); // a category too long for its columns still ends before the style
    return line + style;
}

QString masterCookEnergyLine(const editor::NutritionValues& n)
{
    const double energy = n[Energy];
    return whole(energy) + QLatin1String(" calories of which ") +
           whole(share(n[Carbohydrate], 400, energy)) + QLatin1String("% from Carb, ") +
           whole(share(n[Protein], 400, energy)) + QLatin1String("% from Protein and ") +
           whole(share(n[Fat], 900, energy)) + QLatin1String("% from Fat.");
}

QString masterCookNutrientLine(const editor::NutritionValues& n)
{
    return QLatin1String("Total Fat: ") + whole(n[Fat]) + QLatin1String("g, Sat Fat: ") +
           whole(n[SatFat]) + QLatin1String("g, Carbohydrate: ") + whole(n[Carbohydrate]) +
           QLatin1String("g, Protein: ") + whole(n[Protein]) + QLatin1String("g, Fiber: ") +
           whole(n[Fibre]) + QLatin1String("g, Sodium: ") + whole(n[Sodium]) +
           QLatin1String("mg, Cholesterol: ") + whole(n[Cholesterol]) + QLatin1String("mg");
}

QString MasterCookBlock(const editor::RecipeView& recipe)
{
    QStringList lines;
    lines << QStringLiteral("                      *  Exported from  MasterCook  *") << QString()
          << recipe.title << QString() << kExportAuthor
          << QStringLiteral("Serving Size  : ") +
                 units::formatPlain(recipe.baseServings, kFileDecimalPoint) +
                 QStringLiteral("  Preparation Time : ") + recipe.prepTime
          << masterCookCategoriesLine(recipe.categoryName, recipe.styleName) << QString()
          << QStringLiteral("  Amount  Measure       Ingredient -- Preparation Method")
          << QStringLiteral("--------  ------------  --------------------------------");
    for (const units::IngredientRow& row : recipe.ingredients) {
        if (!row.isEmpty())
            lines << masterCookIngredientLine(row);
    }
    // This empty line ends the ingredient table for the reader; without it the directions would be
    // read as ingredients.
    lines << QString();
    // The directions' own line breaks, whatever their style, become CR LF.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // CR LF comes first in the pattern, so the pair counts as one break and leaves no extra empty
    // line.
    lines << recipe.directions.split(lineBreak);
    lines << QStringLiteral("  ")
          << QStringLiteral("                   - - - - - - - - - - - - - - - - - - ")
          << QStringLiteral("Notes : Nutritional Content per serving: ")
          << masterCookEnergyLine(recipe.nutrition) << QStringLiteral("  ")
          << masterCookNutrientLine(recipe.nutrition);
    // The closing line end lets the next recipe's marker start on its own line.
    return lines.join(kLineEnd) + kLineEnd;
}

} // namespace exchange
