#pragma once

#include <QString>

// The browser's captions and messages, word for word as the user sees them.
namespace browser::text {

inline const QString kCategoryPrompt = QStringLiteral("Select Category");
inline const QString kStylePrompt = QStringLiteral("Select Style");

inline const QString kIdHeader = QStringLiteral("ID");
inline const QString kBrowseTitleHeader = QStringLiteral("   Use spacebar to select recipes");
inline const QString kSearchTitleHeader = QStringLiteral("Use spacebar to select recipes");

inline const QString kRecipeNotFound = QStringLiteral("Recipe not Found");

inline const QString kRandomPrompt =
    QStringLiteral("How many random records do you want selected?\r\n"
                   "(An integer from 1 to 4000)\r\n\r\n"
                   "Please Note that all previous selections will be removed.");
inline const QString kRandomDefault = QStringLiteral("1000");

inline const QString kDeleteSelected =
    QStringLiteral("This option will delete all recipes with a  +  next to them.");
inline const QString kDeleteSelectedTitle = QStringLiteral("Delete all Selected Recipes");
inline const QString kSetCategory =
    QStringLiteral("This option will set the category of all recipes with a  +  next to them to "
                   "your chosen category,\nselected from category drop down box on the left.");
inline const QString kSetCategoryTitle = QStringLiteral("Re-Categorize all Selected Recipes");
inline const QString kSetStyle =
    QStringLiteral("This option will set the style of all recipes with a  +  next to them to "
                   "your chosen style,\nselected from style drop down box on the left.");
inline const QString kSetStyleTitle = QStringLiteral("Re-Style-ize all Selected Recipes");

inline const QString kConfirmDelete =
    QStringLiteral("Please confirm you wish to delete this recipe.");
inline const QString kDeletedAtHotSync =
    QStringLiteral(" The recipe will be deleted at the next HotSync.");

// Every confirmation of a batch over the marked recipes: the operation's
// sentence, then the reminder that unlisted recipes count too.
inline QString batchConfirmation(const QString& firstSentence)
{
    return firstSentence +
           QStringLiteral("\r\n Note this applies to all such recipes and not just the "
                          "currently visible ones.\n\nAre you sure?");
}

} // namespace browser::text
