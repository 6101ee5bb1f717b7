/*
 * Checks both directions of the recipe JSON: draftFromJson gives either a draft or an error text,
 * and toJson writes a stored recipe's view. The empty ingredient row for typing is added on
 * reading and left out on writing, so it never appears in the JSON.
 */
#include "editor/RecipeJson.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace editor;

namespace {

TEST(RecipeJson, ReadsADraft)
{
    // Servings and the second quantity come as JSON numbers and must end up as text, "4" and "2".
    // Only two nutrition values are given; the check of index 2 shows that a value not given is 0.
    const auto read = draftFromJson(QByteArray(R"({
        "title": "Apple pie", "category": "Desserts", "style": "American",
        "servings": 4, "prepTime": "1 hour", "oven": "350", "favourite": true,
        "directions": "Mix.", "nutrition": [500, 20],
        "ingredients": [{"quantity": "1 1/2", "unit": "c", "words": "flour"},
                        {"quantity": 2, "unit": "ea", "words": "eggs"}]})"));
    ASSERT_TRUE(read.draft) << read.error.toStdString();
    const RecipeDraft& d = *read.draft;
    EXPECT_EQ(d.title, QStringLiteral("Apple pie"));
    EXPECT_EQ(d.categoryName, QStringLiteral("Desserts"));
    EXPECT_EQ(d.servingsText, QStringLiteral("4"));
    EXPECT_TRUE(d.favourite);
    EXPECT_EQ(d.nutrition[0], 500);
    EXPECT_EQ(d.nutrition[2], 0);
    ASSERT_EQ(d.ingredients.size(), 3) << "two rows and the empty row for typing";
    EXPECT_EQ(d.ingredients[1].quantity, QStringLiteral("2"));
    EXPECT_TRUE(d.ingredients[2].isEmpty());
}

TEST(RecipeJson, RefusesWhatIsNotARecipeObject)
{
    // Empty input, valid JSON that is not an object, and an object cut off in the middle.
    for (const char* text : {"", "[1, 2]", "{\"title\": "}) {
        SCOPED_TRACE(text);
        const auto read = draftFromJson(QByteArray(text));
        EXPECT_FALSE(read.draft);
        EXPECT_FALSE(read.error.isEmpty());
    }
}

TEST(RecipeJson, WritesTheViewWithoutTheRowForTyping)
{
    RecipeView view;
    view.recipeId = 90000;
    view.title = QStringLiteral("Pie");
    view.ingredients = {{QStringLiteral("2"), QStringLiteral("ea"), QStringLiteral("Eggs"), 2.0},
                        {}};
    // Index 6 is sodium, the same position as the SODIUM column when a recipe is saved.
    view.nutrition[6] = 800;
    const QJsonObject json = toJson(view);
    EXPECT_EQ(json.value(QLatin1String("recipeId")).toInteger(), 90000);
    EXPECT_EQ(json.value(QLatin1String("ingredients")).toArray().size(), 1);
    EXPECT_EQ(
        json.value(QLatin1String("nutrition")).toObject().value(QLatin1String("sodium")).toDouble(),
        800);
}

} // namespace
