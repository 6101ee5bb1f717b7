/*
 * Edits a working copy of one list and writes it back on request. activate() fills the copy from
 * the list file and must come first; adding, renaming and deleting then change the copy alone and
 * set the changed flag, which save() needs before it writes. Rename acts on the entry last passed
 * to remember(), and delete falls back on it when the text names no entry. Refusals go to the
 * message line or to the prompter, while a failed write throws.
 */
#include "classify/ListEditor.h"

#include "core/ErrorReport.h"
#include "core/Prompter.h"
#include "core/SaveFile.h"
#include "core/Settings.h"
#include "store/Connection.h"
#include "store/Statement.h"

#include <QCollator>
#include <QSaveFile>

#include <algorithm>

namespace classify {

namespace {

// The start of kPlaceholder. Typed text that begins this way, in this letter case, counts as the
// placeholder and is refused by add and rename.
const QString kTypePrefix = QStringLiteral("Type ");

} // namespace

const QString ListEditor::kPlaceholder = QStringLiteral("Type here to add an entry");

ListEditor::ListEditor(ListKind kind, core::Prompter& prompter) : m_kind(kind), m_prompter(prompter)
{
}

QString ListEditor::caption() const
{
    return m_kind == ListKind::Category ? QStringLiteral("Edit Categories")
                                        : QStringLiteral("Edit Styles");
}

QString ListEditor::informationText()
{
    return QStringLiteral("To add an entry just type into the drop down box and then press the "
                          "enter key to add.\r\n\r\nTo rename an entry click the entry, change it, "
                          "and then  select Rename from the menu. Similarly for Delete.\r\n\r\n"
                          "Note - unless you click on Save Changes no permanent changes are made.");
}

void ListEditor::activate(const QString& installFolder)
{
    m_changed = false;
    m_message.clear();
    m_remembered.reset();
    m_entries.clear();
    // Inserted one by one, so the file's own order is not kept; save() writes the list back in
    // name order.
    for (const core::ListEntry& entry :
         core::readListFile(core::joinPath(installFolder, ClassificationLists::fileName(m_kind))))
        insertSorted(entry);
}

int ListEditor::indexOf(const QString& name) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool ListEditor::isProtected(const QString& name) const
{
    return name == QLatin1String(m_kind == ListKind::Category ? "Imported" : "NONE");
}

void ListEditor::insertSorted(const core::ListEntry& entry)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    auto at = m_entries.begin();
    // Passes over entries that compare equal, so a new one lands after them, as a stable sort
    // would place it.
    while (at != m_entries.end() && collator.compare(at->name, entry.name) <= 0)
        ++at;
    m_entries.insert(at, entry);
}

bool ListEditor::refuseComma(QString& text)
{
    if (!text.endsWith(QLatin1Char(',')))
        return false;
    // The comma separates name and number in the lines listFileText() writes. It is taken off
    // before the message appears.
    text.chop(1);
    m_prompter.inform(QStringLiteral("Comma not allowed in name"));
    return true;
}

std::optional<int> ListEditor::nextFreeNumber() const
{
    // With numbers 1, 2 and 4 in use this gives 3, so the number of a deleted entry is given out
    // again. Numbers above 79 read from the file do not count here.
    for (int number = 1; number <= kMaxEntries; ++number) {
        const bool used = std::any_of(m_entries.begin(), m_entries.end(),
                                      [&](const core::ListEntry& e) { return e.itemNumber == number; });
        if (!used)
            return number;
    }
    return std::nullopt;
}

ListEditor::AddOutcome ListEditor::addEntry(const QString& text)
{
    if (text.startsWith(kTypePrefix) || text.isEmpty() || indexOf(text) >= 0)
        return AddOutcome::Ignored;
    m_changed = true;
    const std::optional<int> number = nextFreeNumber();
    if (!number) {
        m_prompter.inform(QStringLiteral("You have too many entries.  Please delete a few first."),
                          QStringLiteral("Saporia"), core::Icon::Critical);
        return AddOutcome::TooMany;
    }
    insertSorted({text, *number});
    return AddOutcome::Added;
}

void ListEditor::remember(int row)
{
    m_message.clear();
    // A copy rather than a row number, since insertions and removals shift the rows. A row outside
    // the list leaves the earlier entry remembered.
    if (row >= 0 && row < m_entries.size())
        m_remembered = m_entries[row];
}

bool ListEditor::renameEntry(const QString& text)
{
    if (!m_remembered)
        return false;
    if (isProtected(m_remembered->name)) {
        m_message = QStringLiteral("It is not possible to rename this particular entry!");
        return false;
    }
    if (text.trimmed().isEmpty() || text.startsWith(kTypePrefix) || indexOf(text) >= 0)
        return false;
    const int at = indexOf(m_remembered->name);
    if (at < 0)
        return false;
    // Keeping the number keeps the recipes attached, because their stored code is made from the
    // number and not from the name.
    const core::ListEntry renamed{properCase(text), m_entries[at].itemNumber};
    // Taken out and inserted anew, as the new name may sort elsewhere. The remembered copy must
    // follow, or the next rename would look for the old name.
    m_entries.removeAt(at);
    insertSorted(renamed);
    m_remembered = renamed;
    m_changed = true;
    return true;
}

int ListEditor::recipesUsing(store::Connection& connection, const QString& code) const
{
    const QString column =
        m_kind == ListKind::Category ? QStringLiteral("Category") : QStringLiteral("Style");
    // A column name cannot be a bound parameter, so it is quoted into the text; the code itself is
    // bound.
    return connection
        .scalar(QStringLiteral("SELECT COUNT(*) FROM CRecipe WHERE %1 = ? COLLATE BINARY")
                    .arg(store::quoteIdentifier(column)),
                {code})
        .toInt();
}

const QString ListEditor::kDeleteWarning = QStringLiteral(
    "Warning! Saporia has only checked the currently open database to determine whether there are "
    "any recipes referencing this entry to be deleted. If this entry exists in other databases then "
    "deleting it will mean that you cannot access these recipes via that entry. See Help for more "
    "information.");
const QString ListEditor::kDeleteWarningTitle =
    QStringLiteral("Warning! Deletion advised with caution");

int ListEditor::deleteTarget(const QString& text) const
{
    const int at = indexOf(text);
    return at >= 0 || !m_remembered ? at : indexOf(m_remembered->name);
}

QString ListEditor::deleteRefusal(const QString& text, store::Connection* current) const
{
    const int at = deleteTarget(text);
    // isProtected() minds letter case but the lookup does not, so the stored name is tested:
    // typing "imported" in the category editor finds "Imported" and is refused.
    if (isProtected(at >= 0 ? m_entries[at].name : text))
        return QStringLiteral("It is not possible to delete this particular entry!");
    // Without an open database there are no recipes to count, so the use check is skipped.
    if (at < 0 || !current)
        return {};
    // The entry's own item number gives its code, also for an entry added since
    // the list was saved.
    const int count = recipesUsing(*current, codeFor(m_entries[at].itemNumber));
    if (count == 0)
        return {};
    return QStringLiteral("It is not possible to delete this entry as there are ") +
           QString::number(count) +
           QStringLiteral(" recipes using it. You need to re-assign these recipes first.");
}

bool ListEditor::deleteEntry(const QString& text, store::Connection* current)
{
    m_message = deleteRefusal(text, current);
    // The same lookup as in deleteRefusal(), so the entry removed is the one that was checked.
    const int at = deleteTarget(text);
    if (!m_message.isEmpty() || at < 0)
        return false;
    m_prompter.inform(kDeleteWarning, kDeleteWarningTitle, core::Icon::Warning);
    m_entries.removeAt(at);
    m_remembered.reset();
    m_changed = true;
    return true;
}

ListEditor::SaveOutcome ListEditor::save(const QString& installFolder,
                                         ClassificationLists& programLists,
                                         const ListHandoff& handoff)
{
    m_message.clear();
    if (!m_changed)
        return SaveOutcome::Unchanged;
    // nextFreeNumber() limits the numbers, not the size of the list: a file may hold more than 79
    // entries, or numbers above 79 that leave lower ones free.
    if (m_entries.size() > kMaxEntries) {
        m_prompter.inform(QStringLiteral("Only 79 Categories or Styles are allowed."));
        return SaveOutcome::TooMany;
    }
    const QString path = core::joinPath(installFolder, ClassificationLists::fileName(m_kind));
    // QSaveFile writes to a temporary file and replaces the real one at the commit, so an error
    // before that leaves the old list in place.
    QSaveFile file(path);
    QString reason;
    if (!file.open(QIODevice::WriteOnly) || file.write(listFileText(m_entries)) < 0 ||
        !core::commitSaveFile(file, &reason))
        throw core::NumberedError(0, QStringLiteral("Could not write '%1': %2")
                                         .arg(path, reason.isEmpty() ? file.errorString() : reason));
    // Read back from the file, so the program's lists hold what was written. The main window's
    // order therefore becomes the sorted one.
    programLists.setEntries(m_kind, core::readListFile(path));
    if (handoff)
        handoff(m_kind, int(m_entries.size()) + 1);
    // Cleared last: if writing throws, the flag stays set and save() can be tried again.
    m_changed = false;
    return SaveOutcome::Saved;
}

QString properCase(const QString& text)
{
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar& c : result) {
        // Only white space starts a new word, and the first character after it uses up the capital
        // even if it is no letter: "3rd-class SOUP" becomes "3rd-class Soup".
        if (c.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            c = c.toUpper();
            wordStart = false;
        }
    }
    return result;
}

QByteArray listFileText(const core::EntryList& entries)
{
    QByteArray text;
    // An entry "Soups" with number 4 gives "Soups,4" and CR LF; an empty list gives an empty file.
    for (const core::ListEntry& entry : entries)
        text += entry.name.toUtf8() + ',' + QByteArray::number(entry.itemNumber) + "\r\n";
    return text;
}

} // namespace classify
