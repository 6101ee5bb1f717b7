#pragma once

#include "editor/RecipeDraft.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace editor {
struct RecipeView;
}

namespace output {

// A word-wrapped text: the lines that end with a line end, and the last
// pending word, which is set without one (it may be empty).
struct WrappedText
{
    QStringList lines;
    QString last;
};

// Word-wraps a text as printing and mailing do. Every line break (CR LF, CR or
// LF) counts as two break marks and every other control character as a space.
// Words are taken one at a time; a line grows by one space and the next word
// while `fits` says the longer line fits. A single line break between two words
// therefore flows on as a space, while a line break at the start of a word (an
// empty line, or a break after a space) gives an empty word and ends the line.
// A word that fits on no line stands on a line of its own.
WrappedText wrapWords(const QString& text, const std::function<bool(const QString&)>& fits);

// Maximum length of a mailed directions line.
inline constexpr int kMailLineLength = 80;

// The directions for a mail body: lines of at most 80 characters (unless a
// single word is longer), each followed by "<br>" for an HTML mail or CR LF
// otherwise; the last pending word without a line end. For HTML every line is
// escaped after wrapping.
QString WrapTextMail(const QString& text, bool html);

// The quantity column of printed and plain-mailed ingredient lines: the text
// behind as many spaces as it is shorter than 7 characters.
QString paddedQuantity(const QString& quantity);

// "    Oven Temperature : " with the oven text and unit when the oven box holds
// a number, otherwise three spaces.
QString ovenPart(const QString& ovenText, const QString& ovenUnit);

// "Yield: 4 Servings", "Preparation Time : ..." and "Recipe ID: 12".
QString yieldLine(const QString& servingsText);
QString preparationLine(const editor::RecipeView& view);
QString recipeIdLine(qint64 recipeId);

// The two nutrition summary lines, without their prefixes:
// "<kcal> calories of which <c>% from Carb, <p>% from Protein and <f>% from Fat."
// and "<fat>g, Sat Fat: ..., Cholesterol: <n>mg".
QString energyFigures(const editor::NutritionValues& values);
QString nutrientFigures(const editor::NutritionValues& values);
inline const QString kEnergyPrefix = QStringLiteral("Nutritional Content per serving: ");
inline const QString kNutrientPrefix = QStringLiteral("Total Fat: ");

// The ingredient rows a printed page or a mail lists: every grid row but the
// last (the empty row for typing).
qsizetype listedIngredientCount(const editor::RecipeView& view);

} // namespace output
