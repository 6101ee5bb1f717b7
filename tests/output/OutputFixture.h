#pragma once

#include "editor/RecipeView.h"

#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// A recipe as the detail form holds it, for the printing and mail tests.
namespace outputtest {

inline editor::RecipeView sampleRecipe()
{
    editor::RecipeView view;
    view.recipeId = 12;
    view.title = QStringLiteral("Apple Crumble");
    view.servingsText = QStringLiteral("4");
    view.prepTime = QStringLiteral("1 hr");
    view.ovenText = QStringLiteral("350");
    view.ovenUnit = QString(QChar(0x00B0)) + QLatin1Char('F');
    view.ingredients = {
        {QStringLiteral("1") + QChar(0x2153), QStringLiteral("c "), QStringLiteral("Flour"), {}},
        {QString(QChar(0x00BD)), QStringLiteral("ts"), QStringLiteral("Salt"), {}},
        {QStringLiteral("12"), QStringLiteral("ea"), QStringLiteral("Apples"), {}},
        {},
    };
    view.directions = QStringLiteral("Peel the apples.\r\nSlice them.\r\n\r\nBake.");
    view.nutrition = {250, 5, 10, 3, 30, 2, 400, 20};
    return view;
}

} // namespace outputtest
