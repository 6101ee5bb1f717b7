#pragma once

#include "core/ListFile.h"

#include <QString>

namespace exchange {

// The category and style an imported recipe is filed under.
struct CategoryStyle
{
    QString category;
    QString style;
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

} // namespace exchange
