/*
 * Turns JSON into recipe drafts and recipe views into JSON. Text enters through the byte overload,
 * which parses it and passes a valid object on to the object overload; that one reads leniently,
 * so a missing or mistyped member becomes an empty or default value instead of an error. The
 * writer uses the same member names and nutrition table, so the shared part of its output can be
 * read again. It also writes members the reader ignores, such as the picture key.
 */
#include "editor/RecipeJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace editor {

namespace {

// A member as text: strings as they are, numbers written plainly, booleans and
// everything else empty.
QString text(const QJsonObject& object, const char* name)
{
    const QJsonValue value = object.value(QLatin1String(name));
    if (value.isString())
        return value.toString();
    // Fifteen significant digits keep binary noise out of the text: 4 becomes "4" and 0.1 becomes
    // "0.1".
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return {};
}

// The order is that of the nutrition arrays in draft and view, which loadRecipeView fills in
// column order. Loops index this table up to the array's size, so the two must change together.
const char* const kNutritionNames[] = {"energy",       "protein", "totalFat", "saturatedFat",
                                       "carbohydrate", "fibre",   "sodium",   "cholesterol"};

} // namespace

DraftFromJson draftFromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return {std::nullopt, error.errorString()};
    if (!document.isObject())
        return {std::nullopt, QStringLiteral("a recipe is a JSON object")};
    return {draftFromJson(document.object()), {}};
}

RecipeDraft draftFromJson(const QJsonObject& object)
{
    RecipeDraft draft;
    draft.recipeId = text(object, "recipeId");
    draft.title = text(object, "title");
    draft.categoryName = text(object, "category");
    draft.styleName = text(object, "style");
    draft.servingsText = text(object, "servings");
    draft.prepTime = text(object, "prepTime");
    draft.ovenText = text(object, "oven");
    draft.directions = text(object, "directions");
    draft.favourite = object.value(QLatin1String("favourite")).toBool();

    const QJsonValue nutrition = object.value(QLatin1String("nutrition"));
    if (nutrition.isArray()) {
        const QJsonArray values = nutrition.toArray();
        // A short list leaves the remaining values as the draft had them, entries past the array's
        // size are ignored, and an entry that is not a number counts as 0.
        for (qsizetype i = 0; i < values.size() && i < qsizetype(draft.nutrition.size()); ++i)
            draft.nutrition[size_t(i)] = values[i].toDouble();
    } else if (nutrition.isObject()) {
        const QJsonObject values = nutrition.toObject();
        for (size_t i = 0; i < draft.nutrition.size(); ++i)
            draft.nutrition[i] = values.value(QLatin1String(kNutritionNames[i])).toDouble();
    }

    // Anything but an array yields no rows here; an element that is not an object yields a row
    // with empty cells.
    for (const QJsonValue row : object.value(QLatin1String("ingredients")).toArray()) {
        const QJsonObject cells = row.toObject();
        units::IngredientRow ingredient;
        ingredient.quantity = text(cells, "quantity");
        ingredient.unit = text(cells, "unit");
        ingredient.words = text(cells, "words");
        draft.ingredients.append(ingredient);
    }
    // The grid always ends with an empty row for typing; saving skips it.
    draft.ingredients.append(units::IngredientRow{});
    return draft;
}

QJsonObject toJson(const RecipeView& view)
{
    QJsonObject object;
    object.insert(QLatin1String("recipeId"), view.recipeId);
    object.insert(QLatin1String("title"), view.title);
    object.insert(QLatin1String("category"), view.categoryName);
    object.insert(QLatin1String("style"), view.styleName);
    object.insert(QLatin1String("servings"), view.servingsText);
    object.insert(QLatin1String("storedServings"), view.baseServings);
    object.insert(QLatin1String("prepTime"), view.prepTime);
    object.insert(QLatin1String("oven"), view.ovenText);
    object.insert(QLatin1String("ovenUnit"), view.ovenUnit);
    object.insert(QLatin1String("favourite"), view.favourite);
    object.insert(QLatin1String("ignored"), view.ignored);
    object.insert(QLatin1String("imported"), view.imported);
    object.insert(QLatin1String("directions"), view.directions);

    QJsonArray rows;
    // Leaves out the last row, the empty one for typing, so three rows give two entries. Comparing
    // i + 1 with the size also covers an empty list, as 1 < 0 is false.
    for (qsizetype i = 0; i + 1 < view.ingredients.size(); ++i) {
        const units::IngredientRow& row = view.ingredients[i];
        QJsonObject cells;
        cells.insert(QLatin1String("quantity"), row.quantity);
        cells.insert(QLatin1String("unit"), row.unit);
        cells.insert(QLatin1String("words"), row.words);
        rows.append(cells);
    }
    object.insert(QLatin1String("ingredients"), rows);

    QJsonObject nutrition;
    for (size_t i = 0; i < view.nutrition.size(); ++i)
        nutrition.insert(QLatin1String(kNutritionNames[i]), view.nutrition[i]);
    object.insert(QLatin1String("nutrition"), nutrition);
    object.insert(QLatin1String("pictureKey"), view.pictureKey);
    return object;
}

} // namespace editor
