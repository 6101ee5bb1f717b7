#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <array>
#include <optional>

namespace exchange::web {

// A run of instruction steps; a named one is a section of the recipe ("For the
// sauce"), shown as a heading paragraph before its steps.
struct InstructionSection
{
    QString name;
    QStringList steps;
    bool operator==(const InstructionSection&) const = default;
};

// The eight nutrition values per serving in the program's order (energy in
// kcal, protein, total fat, saturated fat, carbohydrate, fibre in g, sodium and
// cholesterol in mg); a value the page does not give is empty.
using NutritionFacts = std::array<std::optional<double>, 8>;

// A recipe as a web page publishes it, read but not yet turned into the
// program's recipe: every text is cleaned of markup and references.
struct WebRecipe
{
    QString title;
    QString yield;     // as written: "4", "12 cookies"
    QString prepTime;  // "1 hr 15 min", or the page's own text when it is no duration
    QString cookTime;
    QString totalTime;
    QStringList categories; // recipeCategory
    QStringList cuisines;   // recipeCuisine
    QStringList ingredients; // one line each, as written
    QList<InstructionSection> instructions;
    NutritionFacts nutrition;
    QString image;  // address of the recipe's picture
    QString author;
    QString source; // address of the page

    // Every step in order, the sections' names left out.
    QStringList steps() const;
};

// Reads the recipe of a web page: schema.org Recipe data as JSON-LD (anywhere in
// the page, inside @graph, lists or mainEntity; a broken block is passed over),
// else as microdata or RDFa attributes. `address` is where the page came from
// (a file: address for a saved page); relative addresses of the page are read
// against it. Nothing when the page holds no recipe.
std::optional<WebRecipe> readRecipePage(const QByteArray& bytes, const QUrl& address,
                                        const QByteArray& contentType = {});

// An ISO 8601 duration as the program writes times: "PT1H15M" gives
// "1 hr 15 min", "PT90M" "1 hr 30 min", "P1DT2H" "1 day 2 hr". A zero duration
// gives the empty text; a text that is no duration comes back cleaned.
QString formatDuration(QStringView text);

// Which of the eight values a nutrient is; its amount as a page writes it
// ("240 kcal", "1,5 g", "300 mg", 12) in the value's own unit.
std::optional<double> nutrientAmount(QStringView text, int index);

// What was read, for `zestra-cli read web --json`.
QJsonObject recipeToJson(const WebRecipe& recipe);

} // namespace exchange::web
