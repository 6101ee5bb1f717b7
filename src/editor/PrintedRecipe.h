#pragma once

#include "editor/RecipeView.h"

#include <QImage>

#include <optional>

namespace editor {

// What one printed recipe shows: the recipe as the detail form holds it (the
// servings, prep time and oven boxes and the ingredient grid as shown, the
// title, number and nutrition of the stored record) and its picture, if any.
struct PrintedRecipe
{
    RecipeView recipe;
    std::optional<QImage> picture;
};

} // namespace editor
