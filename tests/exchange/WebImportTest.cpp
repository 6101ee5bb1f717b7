/*
 * Takes a recipe from a web page to a stored row. The first tests map a WebRecipe onto a draft and
 * look at its filing, servings and directions; they need the category and style lists but no
 * database. The others write small pages into the test folder, run importWebPage on them and
 * compare the outcome, the message and the stored columns. Recipes reach those pages as JSON-LD in
 * a script element.
 */
#include "exchange/WebImport.h"

#include "ImportFixture.h"
#include "editor/RecipeCompress.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace exchange::web;

namespace {

// A recipe with details that a draft has no field for, such as the cooking time, the author and
// the picture. The expected directions show where they end up, so a change here changes that text
// too.
WebRecipe sampleRecipe()
{
    WebRecipe recipe;
    recipe.title = QStringLiteral("Lemon Loaf");
    recipe.yield = QStringLiteral("1 loaf (10 slices)");
    recipe.prepTime = QStringLiteral("20 min");
    recipe.cookTime = QStringLiteral("45 min");
    recipe.categories = {QStringLiteral("Cakes")};
    recipe.cuisines = {QStringLiteral("British")};
    recipe.ingredients = {QStringLiteral("225 g butter"), QStringLiteral("4 large eggs"),
                          QStringLiteral("Zest of 2 lemons")};
    // Each entry is a heading with its steps. The empty heading of the first leaves no line in the
    // directions, while "For the drizzle" gets a paragraph of its own.
    recipe.instructions = {{QString(), {QStringLiteral("Beat."), QStringLiteral("Bake.")}},
                           {QStringLiteral("For the drizzle"), {QStringLiteral("Pour.")}}};
    // Only two figures are given; the draft is expected to hold 0 for one that is not, as the
    // check of entry 1 shows.
    recipe.nutrition[0] = 320;
    recipe.nutrition[6] = 120;
    recipe.image = QStringLiteral("https://food.example/loaf.jpg");
    recipe.author = QStringLiteral("Mara");
    recipe.source = QStringLiteral("https://food.example/loaf/");
    return recipe;
}

class WebImportTest : public ImportTest
{
protected:
    // `mark` decides whether the saved recipe is marked as imported: column Ignore then holds 2,
    // and without the mark 0.
    editor::SaveContext context(bool mark = true)
    {
        return editor::SaveContext{m_lists, units::NotationSettings{}, core::HandheldKind::Standalone,
                                   mark};
    }

    // Returns the path of the finished page. The file is closed when `file` goes out of scope at
    // the return, so its bytes are written out before the caller imports it.
    QString writePage(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }
};

TEST_F(WebImportTest, DraftOfARecipe)
{
    const editor::RecipeDraft draft =
        recipeDraft(sampleRecipe(), m_lists.mainWindowList(classify::ListKind::Category),
                    m_lists.mainWindowList(classify::ListKind::Style), {});
    EXPECT_EQ(draft.title, "Lemon Loaf");
    EXPECT_EQ(draft.categoryName, "Cakes");
    EXPECT_EQ(draft.styleName, "British");
    EXPECT_EQ(draft.servingsText, "1 loaf (10 slices)");
    EXPECT_EQ(draft.prepTime, "20 min");
    EXPECT_EQ(draft.ingredients.size(), 3);
    EXPECT_EQ(draft.ingredients[2].words, "Zest of 2 lemons");
    EXPECT_EQ(draft.nutrition[0], 320);
    EXPECT_EQ(draft.nutrition[1], 0);
    EXPECT_EQ(draft.nutrition[6], 120);
    // Steps and headings are set apart by an empty line, and the collected details follow as
    // single lines. The short title does not appear here; only a long one is repeated.
    EXPECT_EQ(draft.directions,
              "Beat.\r\n\r\nBake.\r\n\r\nFor the drizzle\r\n\r\nPour.\r\n\r\n"
              "Yield: 1 loaf (10 slices)\r\n"
              "Prep time: 20 min; Cook time: 45 min\r\n"
              "Category: Cakes; Cuisine: British\r\n"
              "Source: https://food.example/loaf/ by Mara; picture: https://food.example/loaf.jpg");
}

// The match with the lists is not exact: "Dessert" finds "Desserts". A category the list does not
// know, such as "Dinner", files the recipe under "Imported", just as if none were given, and an
// unknown cuisine gives the style "NONE".
TEST_F(WebImportTest, FilingAndServings)
{
    const auto& categories = m_lists.mainWindowList(classify::ListKind::Category);
    const auto& styles = m_lists.mainWindowList(classify::ListKind::Style);
    const struct
    {
        const char* name;
        QStringList categories;
        QStringList cuisines;
        const char* category;
        const char* style;
    } cases[] = {
        {"both", {"Dessert"}, {"French"}, "Desserts", "French"},
        {"cuisine only", {}, {"Italian"}, "Imported", "Italian"},
        {"nothing known", {"Dinner"}, {"Fusion"}, "Imported", "NONE"},
        {"nothing given", {}, {}, "Imported", "NONE"},
    };
    for (const auto& c : cases) {
        WebRecipe recipe;
        recipe.title = QStringLiteral("T");
        recipe.categories = c.categories;
        recipe.cuisines = c.cuisines;
        const editor::RecipeDraft draft = recipeDraft(recipe, categories, styles, {});
        EXPECT_EQ(draft.categoryName, c.category) << c.name;
        EXPECT_EQ(draft.styleName, c.style) << c.name;
    }
    // Text that begins with a number is kept whole, as in "4 servings". Otherwise the first number
    // is taken out, so "Serves 4-6" gives "4", and text without a number gives nothing.
    EXPECT_EQ(servingsText(QStringLiteral("Makes 12 cookies")), "12");
    EXPECT_EQ(servingsText(QStringLiteral("4 servings")), "4 servings");
    EXPECT_EQ(servingsText(QStringLiteral("Serves 4-6")), "4");
    EXPECT_EQ(servingsText(QStringLiteral("a crowd")), "");
}

TEST_F(WebImportTest, LongTitleIsKeptInTheDirections)
{
    WebRecipe recipe = sampleRecipe();
    // Sixty characters is more than the title can keep, so the full text has to turn up in the
    // directions.
    recipe.title = QString(60, u'x');
    const QString directions = directionsText(recipe);
    EXPECT_TRUE(directions.contains("Title: " + recipe.title));
}

TEST_F(WebImportTest, SavesPagesAsImportedRecipes)
{
    store::Connection db = makeDatabase(QStringLiteral("Recipes.mdb"));
    const QString saved = writePage(
        QStringLiteral("soup.html"),
        "<script type=\"application/ld+json\">{\"@type\":\"Recipe\",\"name\":\"Pea Soup\","
        "\"recipeYield\":4,\"recipeCategory\":\"Soups\",\"recipeIngredient\":[\"2 cups peas\","
        "\"1 (14-ounce) can stock\",\"Salt\"],\"recipeInstructions\":\"Simmer.\\nBlend.\","
        "\"url\":\"https://food.example/pea-soup\"}</script>");
    const QString none = writePage(QStringLiteral("tips.html"), "<p>No recipe here</p>");

    const WebImportResult result = importWebPage(saved, db, context());
    ASSERT_EQ(result.outcome, WebImportResult::Outcome::Saved) << result.message.toStdString();
    // The id in the message comes from the result itself, so the test does not depend on the
    // number the database hands out.
    EXPECT_EQ(result.message, QStringLiteral("Saved \"Pea Soup\" as recipe %1.").arg(result.recipeId));

    const WebImportResult missing = importWebPage(none, db, context());
    EXPECT_EQ(missing.outcome, WebImportResult::Outcome::NoRecipe);
    EXPECT_EQ(missing.message, "No recipe was found on " + none + ". Nothing was saved.");

    const WebImportResult unreadable = importWebPage(path(QStringLiteral("gone.html")), db, context());
    EXPECT_EQ(unreadable.outcome, WebImportResult::Outcome::Failed);
    EXPECT_TRUE(unreadable.message.contains("gone.html could not be imported: the file cannot be read"));

    // Three imports were tried and one row is stored: neither the page without a recipe nor the
    // missing file may leave anything behind.
    ASSERT_EQ(recipeCount(db), 1);
    const QVariantMap row = storedRows(db).first();
    EXPECT_EQ(row.value("Title").toString(), "Pea Soup");
    EXPECT_EQ(row.value("Ignore").toString(), "2");
    EXPECT_EQ(row.value("Servings").toInt(), 4);
    EXPECT_EQ(row.value("Category").toString(), QString::number(21 + 20));
    // The line break inside the JSON text separates two steps, which are stored with an empty line
    // between them and "!!" in front of the first.
    EXPECT_TRUE(row.value("Directions").toString().startsWith("!!Simmer.\r\n\r\nBlend.\r\n\r\n"));
    EXPECT_TRUE(row.value("Directions").toString().endsWith(
        "Source: https://food.example/pea-soup"));
    // In "1 (14-ounce) can stock" the unit is found behind the brackets: "can" leaves the words,
    // and "(14-ounce) stock" remains.
    const QString ingredients = row.value("Ingredients").toString();
    // Words are stored with capitals as typed words are (the IngredCap setting).
    for (const char* part : {"peas", "(14-ounce) stock", "salt"})
        EXPECT_TRUE(ingredients.contains(QLatin1StringView(part), Qt::CaseInsensitive)) << part;
}

TEST_F(WebImportTest, WithoutTheImportedMark)
{
    store::Connection db = makeDatabase(QStringLiteral("Recipes.mdb"));
    // A name is all this page gives, and that is enough for a recipe to be saved, without
    // ingredients or steps.
    const QString page = writePage(
        QStringLiteral("r.html"),
        "<script type=\"application/ld+json\">{\"@type\":\"Recipe\",\"name\":\"R\"}</script>");
    ASSERT_EQ(importWebPage(page, db, context(false)).outcome, WebImportResult::Outcome::Saved);
    EXPECT_EQ(storedRows(db).first().value("Ignore").toString(), "0");
}

} // namespace
