/*
 * Chooses a category and a style from a comma-separated run of names in one pass. Each name fills
 * at most one of the two: one that supplied the category is not tried as a style. The first entry
 * in list order wins, and the pass ends once both are found.
 */
#include "exchange/CategoryMatch.h"

#include <QStringList>

namespace exchange {

namespace {

// The result points into `list`, so the caller copies the name while the list still exists.
const QString* firstBeginningWith(const core::EntryList& list, QStringView prefix)
{
    for (const core::ListEntry& entry : list) {
        if (entry.name.startsWith(prefix, Qt::CaseInsensitive))
            return &entry.name;
    }
    return nullptr;
}

} // namespace

CategoryStyle MatchCategoryStyle(const QString& names, const core::EntryList& categories,
                                 const core::EntryList& styles)
{
    CategoryStyle result{kImportedCategory, kNoStyle};
    bool categoryFound = false;
    bool styleFound = false;
    for (const QString& raw : names.split(QLatin1Char(','))) {
        if (categoryFound && styleFound)
            break;
        const QString name = raw.trimmed();
        if (name.isEmpty())
            continue;
        if (!categoryFound) {
            // A shorter name is used whole: "Pie" finds the first entry beginning with "Pie", such
            // as "Pies".
            QStringView prefix = QStringView(name).left(4);
            if (prefix.compare(QLatin1String("BREA"), Qt::CaseInsensitive) == 0)
                prefix = QStringView(name).left(5);
            if (const QString* found = firstBeginningWith(categories, prefix)) {
                result.category = *found;
                categoryFound = true;
                continue;
            }
        }
        if (!styleFound) {
            if (const QString* found = firstBeginningWith(styles, QStringView(name).left(6))) {
                result.style = *found;
                styleFound = true;
            }
        }
    }
    return result;
}

} // namespace exchange
