#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace core {

// One entry of the category or style list: a name and its item number.
struct ListEntry
{
    QString name;
    int itemNumber = 0;

    bool operator==(const ListEntry&) const = default;
};

using EntryList = QList<ListEntry>;

// The entries of list-file text, in file order. A line is "name,number"; lines
// without a comma, with an empty name or without a whole number after the first
// comma are skipped. Blanks around the name and the number do not count; CR LF,
// LF and CR all end a line.
EntryList parseListText(const QString& text);

// The entries of a list file (category.txt, style.txt); a file that is missing
// or cannot be read gives no entries.
EntryList readListFile(const QString& path);

} // namespace core
