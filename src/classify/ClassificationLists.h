#pragma once

#include "core/ListFile.h"

#include <QString>

namespace classify {

// Which list: the numbers are the kind argument of ConvertCat.
enum class ListKind
{
    Category = 0,
    Style = 1
};

// The code recipes store for an item number: the number plus 20 in decimal.
QString codeFor(int itemNumber);

// The item number a code names: its leading run of digits (after any blanks)
// less 20, so that a MyRecipes category such as 21AP12 reads as 1. A code
// without leading digits counts as item number 0.
int itemNumberOf(const QString& code);

// The category and style lists the program holds, loaded from category.txt and
// style.txt of the install folder. For each kind the main window shows the
// entries in file order; this order is the reference for translating names and
// codes. The detail form and the new-recipe form show them sorted by name.
class ClassificationLists
{
public:
    // Loads both kinds from the install folder; a missing file gives an empty list.
    void load(const QString& installFolder);
    void setEntries(ListKind kind, core::EntryList entries);

    const core::EntryList& mainWindowList(ListKind kind) const;
    const core::EntryList& recipeFormList(ListKind kind) const;

    // The code of a name of the main window's list (whole name, letter case
    // ignored); empty for an empty or unknown name or an item number below 1.
    QString ConvertCat(const QString& name, ListKind kind) const;

    static QString fileName(ListKind kind); // "category.txt" or "style.txt"

private:
    struct Lists
    {
        core::EntryList fileOrder;
        core::EntryList sorted;
    };

    const Lists& lists(ListKind kind) const;

    Lists m_categories;
    Lists m_styles;
};

// The name of the first entry of `list` whose item number the code names;
// empty for an empty code or when no entry has that number.
QString ExpandCode(const QString& code, const core::EntryList& list);

} // namespace classify
