#pragma once

#include "editor/RecipeDraft.h"
#include "editor/RecipeView.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace editor {

// A draft read from a JSON object, for scripts that add recipes:
//   {"title": "Apple pie", "category": "Desserts", "style": "American",
//    "servings": "4", "prepTime": "1 hour", "oven": "350", "favourite": false,
//    "directions": "...", "nutrition": [8 numbers],
//    "ingredients": [{"quantity": "1 1/2", "unit": "c", "words": "flour"}, ...]}
// Every member is optional; numbers are accepted where texts are expected.
struct DraftFromJson
{
    std::optional<RecipeDraft> draft;
    QString error; // why the text was refused, when there is no draft
};
DraftFromJson draftFromJson(const QByteArray& json);
RecipeDraft draftFromJson(const QJsonObject& object);

// The recipe as the detail form shows it, with the same member names.
QJsonObject toJson(const RecipeView& view);

} // namespace editor
