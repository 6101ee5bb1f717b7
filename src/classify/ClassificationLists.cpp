/*
 * Holds the category list and the style list twice each, in file order and sorted by name, and
 * translates between names, item numbers and stored codes. load() hands both files to
 * setEntries(), which replaces both copies of a kind together. ConvertCat() goes from name to code
 * over the file order; ExpandCode() goes back from code to name over the list its caller passes.
 */
#include "classify/ClassificationLists.h"

#include "core/Settings.h"

#include <QCollator>
#include <algorithm>
#include <limits>

namespace classify {

namespace {

// Added in codeFor() and taken off in itemNumberOf(); both must use the same value, or stored
// codes would lead to other entries.
constexpr int kCodeOffset = 20;

core::EntryList sortedByName(core::EntryList entries)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so names that compare equal without letter case keep their file order.
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const core::ListEntry& a, const core::ListEntry& b) {
                         return collator.compare(a.name, b.name) < 0;
                     });
    return entries;
}

} // namespace

QString codeFor(int itemNumber)
{
    // A list file may give any whole number, the largest one included.
    return QString::number(qint64(itemNumber) + kCodeOffset);
}

int itemNumberOf(const QString& code)
{
    qsizetype start = 0;
    while (start < code.size() && code[start].isSpace())
        ++start;
    qsizetype end = start;
    while (end < code.size() && code[end] >= QLatin1Char('0') && code[end] <= QLatin1Char('9'))
        ++end;
    bool ok = false;
    // An empty digit run, or one too large for 64 bits, clears ok and gives 0. A code below 20
    // gives a negative number: 5 reads as -15.
    const qint64 number = code.mid(start, end - start).toLongLong(&ok) - kCodeOffset;
    return ok && number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()
               ? int(number)
               : 0;
}

QString ClassificationLists::fileName(ListKind kind)
{
    return kind == ListKind::Category ? QStringLiteral("category.txt")
                                      : QStringLiteral("style.txt");
}

void ClassificationLists::load(const QString& installFolder)
{
    for (ListKind kind : {ListKind::Category, ListKind::Style})
        setEntries(kind, core::readListFile(core::joinPath(installFolder, fileName(kind))));
}

void ClassificationLists::setEntries(ListKind kind, core::EntryList entries)
{
    Lists& target = kind == ListKind::Category ? m_categories : m_styles;
    // The sorted copy is made first, because the next line moves the entries away.
    target.sorted = sortedByName(entries);
    target.fileOrder = std::move(entries);
}

const ClassificationLists::Lists& ClassificationLists::lists(ListKind kind) const
{
    return kind == ListKind::Category ? m_categories : m_styles;
}

const core::EntryList& ClassificationLists::mainWindowList(ListKind kind) const
{
    return lists(kind).fileOrder;
}

const core::EntryList& ClassificationLists::recipeFormList(ListKind kind) const
{
    return lists(kind).sorted;
}

QString ClassificationLists::ConvertCat(const QString& name, ListKind kind) const
{
    if (name.isEmpty())
        return {};
    for (const core::ListEntry& entry : lists(kind).fileOrder) {
        // The first match decides: if its number is 0 or less the code is empty, and later
        // duplicates are not tried.
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return entry.itemNumber > 0 ? codeFor(entry.itemNumber) : QString();
    }
    return {};
}

QString ExpandCode(const QString& code, const core::EntryList& list)
{
    if (code.isEmpty())
        return {};
    const int wanted = itemNumberOf(code);
    for (const core::ListEntry& entry : list) {
        if (entry.itemNumber == wanted)
            return entry.name;
    }
    return {};
}

} // namespace classify
