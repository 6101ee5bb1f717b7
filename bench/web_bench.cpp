// Recipe web pages: how well and how fast they are read.
//  - Over the test pages (tests/exchange/webpages, each publishing a recipe the
//    way recipe sites do, with expected.json stating its data): the share of
//    pages whose title, ingredient lines and instruction steps come out exactly
//    as the data states them.
//  - The time to read a 1 MB page: a long article with its recipe as JSON-LD at
//    the end, and the same with the recipe as microdata only.
// Usage: web_bench [pages folder]

#include "exchange/WebIngredients.h"
#include "exchange/WebRecipe.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A value that is missing or not an array gives an empty list. A page whose expected data leaves
// out the steps is therefore exact only if none were read.
QStringList strings(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& v : value.toArray())
        list << v.toString();
    return list;
}

// Returns 1 only when expected.json cannot be opened. Pages that differ are printed and lower the
// shares, but do not change the result.
int measureShares(const QString& folder)
{
    QFile expectedFile(QDir(folder).filePath(QStringLiteral("expected.json")));
    if (!expectedFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no expected.json in %s\n", qPrintable(folder));
        return 1;
    }
    // Text that is not valid JSON gives an empty object, and all figures then come out as 0.
    const QJsonObject expected = QJsonDocument::fromJson(expectedFile.readAll()).object();
    int pages = 0, titles = 0, ingredients = 0, steps = 0, read = 0;
    int lines = 0, rowsWithQuantity = 0;
    const QUrl address(QStringLiteral("https://food.example/recipe/"));
    // Each key is the file name of a page, and its value holds the data expected from it.
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        QFile page(QDir(folder).filePath(it.key()));
        if (!page.open(QIODevice::ReadOnly))
            continue;
        // Counted after the file is opened but before it is read as a recipe. A page that cannot
        // be opened is left out altogether, while one without a recipe stays in the total and
        // lowers every share.
        ++pages;
        const auto recipe = exchange::web::readRecipePage(page.readAll(), address);
        if (!recipe) {
            std::printf("  no recipe: %s\n", qPrintable(it.key()));
            continue;
        }
        ++read;
        const QJsonObject want = it.value().toObject();
        // The comparisons are exact: for the lists, the number of entries, their order and each
        // character have to agree. One differing line makes the whole page count as wrong for that
        // part.
        const bool title = recipe->title == want.value(QStringLiteral("title")).toString();
        const bool ingredientLines =
            recipe->ingredients == strings(want.value(QStringLiteral("ingredients")));
        const bool stepTexts = recipe->steps() == strings(want.value(QStringLiteral("steps")));
        // A bool adds 1 or 0.
        titles += title;
        ingredients += ingredientLines;
        steps += stepTexts;
        if (!title || !ingredientLines || !stepTexts)
            std::printf("  differs: %s%s%s%s\n", qPrintable(it.key()), title ? "" : " title",
                        ingredientLines ? "" : " ingredients", stepTexts ? "" : " steps");
        // This counts ingredient lines over all pages read, not pages, and shows how many were
        // split into a quantity and the rest.
        for (const units::IngredientRow& row :
             exchange::web::ingredientRows(recipe->ingredients, units::NotationSettings{})) {
            ++lines;
            rowsWithQuantity += !row.quantity.trimmed().isEmpty();
        }
    }
    // Copies the page count, so it has to be defined after the loop. With 8 exact titles on 10
    // pages it gives 80, and without pages 0.
    auto share = [pages](int n) { return pages ? 100.0 * n / pages : 0.0; };
    std::printf("pages: %d, recipe found: %d (%.1f %%)\n", pages, read, share(read));
    std::printf("title exact: %d (%.1f %%)\n", titles, share(titles));
    std::printf("ingredient lines exact: %d (%.1f %%)\n", ingredients, share(ingredients));
    std::printf("instruction steps exact: %d (%.1f %%)\n", steps, share(steps));
    std::printf("ingredient rows with a quantity: %d of %d lines\n", rowsWithQuantity, lines);
    return 0;
}

// Builds the recipe with 15 ingredients and 15 steps, the number timeReading() checks for. The
// fraction is written as a JSON escape and the "&" as an HTML entity, so the reader has both to
// decode.
QString recipeJson()
{
    QString ingredients, steps;
    for (int i = 0; i < 15; ++i) {
        ingredients += QStringLiteral("\"%1 \\u00bd cups ingredient number %1, chopped\",").arg(i + 1);
        steps += QStringLiteral("{\"@type\":\"HowToStep\",\"text\":\"Step %1: stir &amp; "
                                "simmer for %1 minutes.\"},")
                     .arg(i + 1);
    }
    // Each entry was added with a comma behind it. The last one has to go, as JSON allows none
    // before the closing bracket.
    ingredients.chop(1);
    steps.chop(1);
    // The recipe is the second entry of the graph, after a plain page entry, so a reader that
    // looks only at the first would not find it. Both lists are filled in with one arg() call, so
    // nothing inside the first is taken for a place marker.
    return QStringLiteral("{\"@context\":\"https://schema.org\",\"@graph\":[{\"@type\":\"WebPage\","
                          "\"@id\":\"#page\",\"name\":\"Page\"},{\"@type\":\"Recipe\",\"name\":"
                          "\"Benchmark Stew\",\"recipeIngredient\":[%1],\"recipeInstructions\":[%2],"
                          "\"recipeYield\":\"6\",\"totalTime\":\"PT1H30M\"}]}")
        .arg(ingredients, steps);
}

// The same dish as marked-up HTML, also with 15 ingredients, so one check serves for both pages.
QString microdataRecipe()
{
    QString html = QStringLiteral("<div itemscope itemtype=\"https://schema.org/Recipe\">"
                                  "<h1 itemprop=\"name\">Benchmark Stew</h1><ul>");
    for (int i = 0; i < 15; ++i)
        html += QStringLiteral("<li itemprop=\"recipeIngredient\">%1 cups ingredient %1</li>")
                    .arg(i + 1);
    html += QStringLiteral("</ul><ol>");
    for (int i = 0; i < 15; ++i)
        html += QStringLiteral("<li itemprop=\"recipeInstructions\">Step %1: stir.</li>").arg(i + 1);
    return html + QStringLiteral("</ol></div>");
}

// About a megabyte of what article pages are made of, then the recipe.
QByteArray megabytePage(const QString& recipe, bool asJsonLd)
{
    // The script holds a tag inside a string, which a reader must not take for markup.
    QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                                  "<title>Benchmark</title><style>body{margin:0}</style>"
                                  "<script>var x = '<div>not a tag</div>';</script></head><body>");
    int n = 0;
    // The size counts characters, which here equals bytes, as the page is plain ASCII. The recipe
    // is added after the limit is reached, so the whole article comes before it.
    while (html.size() < 1000 * 1000) {
        // The block mixes attribute values in double quotes, in single quotes and without quotes,
        // and adds entities, a comment and an image without a closing tag. The running number
        // makes each block different.
        html += QStringLiteral(
                    "<div class=\"post\" data-id=\"%1\"><h2><a href=\"/p/%1\">Post %1</a></h2>"
                    "<p>Lorem ipsum dolor sit amet, <em>consectetur</em> adipiscing elit &amp; "
                    "sed do eiusmod tempor <a href=\"/tag/%1\" class='tag'>incididunt</a> ut "
                    "labore.</p><img src=\"/img/%1.jpg\" alt=\"photo %1\" loading=lazy>"
                    "<!-- comment %1 --><ul><li>One</li><li>Two</li></ul></div>\n")
                    .arg(n++);
    }
    if (asJsonLd)
        html += QStringLiteral("<script type=\"application/ld+json\">") + recipe +
                QStringLiteral("</script>");
    else
        html += recipe;
    html += QStringLiteral("</body></html>");
    return html.toUtf8();
}

// The page is built by the caller and the address before the loop, so the 30 measurements cover
// reading alone.
void timeReading(const char* name, const QByteArray& page)
{
    const QUrl address(QStringLiteral("https://food.example/recipe/"));
    std::vector<double> times;
    bool found = true;
    for (int i = 0; i < 30; ++i) {
        QElapsedTimer timer;
        timer.start();
        const auto recipe = exchange::web::readRecipePage(page, address);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        // One failed run is enough to clear the flag for good. The 15 has to follow the loops of
        // recipeJson() and microdataRecipe() if they are changed.
        found = found && recipe && recipe->ingredients.size() == 15;
    }
    // After sorting, the last value is the slowest, and index 15 of the 30 is the upper of the two
    // middle ones.
    std::sort(times.begin(), times.end());
    std::printf("%s (%.2f MB): median %.2f ms, slowest %.2f ms%s\n", name,
                double(page.size()) / 1e6, times[times.size() / 2], times.back(),
                found ? "" : " (recipe NOT read)");
}

} // namespace

int main(int argc, char* argv[])
{
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(ZESTRA_WEBPAGES_DIR);
    // Kept until the end, so the two timings, which need no test pages, are still printed when the
    // folder has no expected.json.
    const int status = measureShares(folder);
    timeReading("1 MB page, JSON-LD", megabytePage(recipeJson(), true));
    timeReading("1 MB page, microdata", megabytePage(microdataRecipe(), false));
    return status;
}
