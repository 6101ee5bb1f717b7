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

// The find button and box say their key (the menus have no find entry).
inline const QString kFindTip = QStringLiteral("Find Recipes (Ctrl+F)");

// The listing when the query or the word search finds nothing.
inline const QString kNoRecipesMatch = QStringLiteral("No recipes match");

// The caption of "&Ignore Duplicates on Copy/Move" for the switch's state.
inline QString ignoreDuplicatesCaption(bool ignoring)
{
    return ignoring ? QStringLiteral("Do not Ignore Duplicates on Copy/Move")
                    : QStringLiteral("&Ignore Duplicates on Copy/Move");
}

// Set Category / Set Style with no recipe marked, asked before anything else.
inline const QString kNothingMarked =
    QStringLiteral("No recipes are marked. Mark the recipes first: select them in the list "
                   "with the spacebar, or use the Select menu.");
// The pending re-classification waits for the pick in the list.
inline const QString kPickCategory =
    QStringLiteral("Now pick the category for the %1 marked recipes in the category list.");
inline const QString kPickStyle =
    QStringLiteral("Now pick the style for the %1 marked recipes in the style list.");
// Goto with text that is no number.
inline const QString kNotARecipeNumber =
    QStringLiteral("\"%1\" is not a recipe number. Type the number of the recipe to open.");

// The status line after each operation.
inline const QString kStatusCopied = QStringLiteral("%1 recipes copied to %2");
inline const QString kStatusMoved = QStringLiteral("%1 recipes moved to %2");
inline const QString kStatusSkippedDuplicates = QStringLiteral(", %1 skipped as duplicates");
inline const QString kStatusSkipped = QStringLiteral(", %1 skipped");
inline const QString kStatusCopyStopped = QStringLiteral("; stopped: %1");
inline const QString kStatusDeleted = QStringLiteral("%1 recipes deleted");
inline const QString kStatusCategorySet = QStringLiteral("Category of %1 recipes set to %2");
inline const QString kStatusStyleSet = QStringLiteral("Style of %1 recipes set to %2");
inline const QString kStatusReclassifyDropped =
    QStringLiteral("Nothing changed: no entry was picked in the list");
inline const QString kStatusRandom = QStringLiteral("%1 random recipes selected");
inline const QString kStatusSelected = QStringLiteral("%1 recipes selected");
inline const QString kStatusDeselected = QStringLiteral("%1 marks cleared");

// Every confirmation of a batch over the marked recipes: the operation's
// sentence, then the reminder that unlisted recipes count too.
inline QString batchConfirmation(const QString& firstSentence)
{
    return firstSentence +
           QStringLiteral("\r\n Note this applies to all such recipes and not just the "
                          "currently visible ones.\n\nAre you sure?");
}

} // namespace browser::text
