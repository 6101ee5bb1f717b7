/*
 * Files an imported recipe under one category and one style and keeps the left-over names in its
 * directions. The matching walks the names once, in order, and gathers those it could not place in
 * `unused`; keepNamesInDirections passes that list to keepUnusedNames, which appends the names not
 * listed yet and reports them back.
 */
#include "exchange/CategoryMatch.h"

#include <QStringList>

namespace exchange {

namespace {

// The result points into `list`, so it holds only while that list lives unchanged; null when no
// entry fits.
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
    return MatchCategoryStyle(names.split(QLatin1Char(',')), categories, styles);
}

CategoryStyle MatchCategoryStyle(const QStringList& names, const core::EntryList& categories,
                                 const core::EntryList& styles)
{
    CategoryStyle result{kImportedCategory, kNoStyle, {}};
    bool categoryFound = false;
    bool styleFound = false;
    for (const QString& raw : names) {
        const QString written = raw.trimmed();
        if (written.isEmpty())
            continue;
        // The lookups use this copy, while `unused` gets the text as written.
        QString name = written;
        name.replace(QLatin1Char(','), QLatin1Char(' '));
        if (!categoryFound) {
            QStringView prefix = QStringView(name).left(4);
            if (prefix.compare(QLatin1String("BREA"), Qt::CaseInsensitive) == 0)
                prefix = QStringView(name).left(5);
            if (const QString* found = firstBeginningWith(categories, prefix)) {
                result.category = *found;
                categoryFound = true;
                // A name taken as the category is not tried as a style too. If "Main dish" finds a
                // category, a following "Breads" is looked up among the styles only.
                continue;
            }
        }
        if (!styleFound) {
            if (const QString* found = firstBeginningWith(styles, QStringView(name).left(6))) {
                result.style = *found;
                styleFound = true;
                continue;
            }
        }
        result.unused << written;
    }
    return result;
}

QStringList keepUnusedNames(QString& directions, const QStringList& names)
{
    if (names.isEmpty())
        return {};
    // The names the directions keep already, on lines of the label.
    QStringList kept;
    for (const QStringView line : QStringView(directions).split(u'\n')) {
        // Trimming also removes the "\r" that splitting at "\n" leaves at the end of a line.
        const QStringView text = line.trimmed();
        if (text.startsWith(kKeptNamesLabel.trimmed(), Qt::CaseInsensitive)) {
            for (const QStringView name : text.sliced(kKeptNamesLabel.trimmed().size()).split(u','))
                kept << name.trimmed().toString();
        }
    }
    QStringList added;
    for (const QString& name : names) {
        if (!kept.contains(name, Qt::CaseInsensitive) && !added.contains(name, Qt::CaseInsensitive))
            added << name;
    }
    if (added.isEmpty())
        return added;
    // A paragraph of their own: after the break the directions may end with.
    if (directions.endsWith(QLatin1String("\n")) && !directions.endsWith(kParagraphBreak))
        directions += QLatin1String("\r\n");
    else if (!directions.isEmpty() && !directions.endsWith(kParagraphBreak))
        directions += kParagraphBreak;
    // By now "Bake.\r\n" has gained one more line break and "Bake." a whole paragraph break; empty
    // directions simply begin with the label.
    directions += kKeptNamesLabel + added.join(QLatin1String(", "));
    return added;
}

void keepNamesInDirections(editor::RecipeDraft& draft, const CategoryStyle& filed,
                           const AnalysisContext& context)
{
    const QStringList added = keepUnusedNames(draft.directions, filed.unused);
    // Assigned even when nothing was added, so that a list used for several recipes does not hold
    // on to the names of an earlier one.
    if (context.keptNames)
        *context.keptNames = added;
}

} // namespace exchange
