#pragma once

#include "core/ListFile.h"
#include "editor/RecipeDraft.h"
#include "exchange/ImportCommon.h"

#include <QString>
#include <QStringList>

namespace exchange {

// The category and style an imported recipe is filed under.
struct CategoryStyle
{
    QString category;
    QString style;
    // The names that were taken neither as the category nor as the style, as
    // the file writes them, in its order.
    QStringList unused;
};

inline const QString kImportedCategory = QStringLiteral("Imported");
inline const QString kNoStyle = QStringLiteral("NONE");

// Files a recipe by the names its file gives ("Main dish, Breads"), against the
// main window's category and style lists in file order. Each name is tried as a
// category by its first four letters (five when they are "BREA", so that breads
// and breakfasts differ) until a category matched, and otherwise as a style by
// its first six letters; a list entry matches when it begins with those letters,
// letter case aside. The first category and the first style found are taken;
// without a match the recipe stays in "Imported" with the style "NONE". Empty
// names are passed over: they would match any entry.
CategoryStyle MatchCategoryStyle(const QString& names, const core::EntryList& categories,
                                 const core::EntryList& styles);
// The same for names given one by one (a name may hold a comma, which is
// matched as a space: "Soups, Stews" as "Soups  Stews").
CategoryStyle MatchCategoryStyle(const QStringList& names, const core::EntryList& categories,
                                 const core::EntryList& styles);

// The label of the line that keeps a recipe's unused category names at the end
// of its directions ("Categories: Vegetarian, Quick").
inline const QString kKeptNamesLabel = QStringLiteral("Categories: ");

// Keeps the names at the end of the directions, on a paragraph of their own
// after the label, so that the user sees them with the recipe. A name that a
// line of the directions beginning with the label already lists (a recipe
// exported and read again) is not added twice. Gives the names added.
QStringList keepUnusedNames(QString& directions, const QStringList& names);

// The analysis's last step: keeps the names the filing left unused in the
// draft's directions and tells the context's keptNames which were added.
void keepNamesInDirections(editor::RecipeDraft& draft, const CategoryStyle& filed,
                           const AnalysisContext& context);

} // namespace exchange
