#pragma once

#include "classify/ClassificationLists.h"

#include <QString>

#include <functional>
#include <optional>

namespace core {
class Prompter;
}
namespace store {
class Connection;
}

namespace classify {

// Passes a saved list to the handheld: the kind and the number of entries
// written plus one. The shell supplies it for the installation's handheld kind.
using ListHandoff = std::function<void(ListKind kind, int countPlusOne)>;

// The category and style editor's logic (frmAmend): a working copy of one list,
// sorted by name, edited by adding, renaming and deleting entries, and written
// back to the list file only by save(). Message boxes go through the prompter;
// the message line's text is kept for the window to show.
class ListEditor
{
public:
    static const QString kPlaceholder; // "Type here to add an entry"
    static constexpr int kMaxEntries = 79;

    ListEditor(ListKind kind, core::Prompter& prompter);

    ListKind kind() const { return m_kind; }
    QString caption() const; // "Edit Categories" or "Edit Styles"
    static QString informationText();

    // Activate: clears the changed flag and the message line and reads the list file.
    void activate(const QString& installFolder);

    const core::EntryList& entries() const { return m_entries; }
    bool changed() const { return m_changed; }
    const QString& messageLine() const { return m_message; }

    // Typing: a text ending with a comma loses it, with the comma message; true
    // when the text was changed.
    bool refuseComma(QString& text);
    // Enter: adds the text as typed with the next free item number. Ignored for
    // the placeholder and for a name the list has (any letter case).
    enum class AddOutcome { Ignored, Added, TooMany };
    AddOutcome addEntry(const QString& text);
    // The smallest item number from 1 to 79 no entry uses.
    std::optional<int> nextFreeNumber() const;
    // A click on an entry remembers it and hides the message line.
    void remember(int row);
    // Rename: the remembered entry takes the text in proper case and keeps its
    // item number; true when renamed.
    bool renameEntry(const QString& text);
    // Delete: the entry the text names (else the remembered one), refused for the
    // protected entries and while recipes of `current` use it; true when removed
    // (after the warning).
    bool deleteEntry(const QString& text, store::Connection* current);
    // Why Delete would refuse (the message line's text); empty when it would go ahead.
    QString deleteRefusal(const QString& text, store::Connection* current) const;
    static const QString kDeleteWarning;
    static const QString kDeleteWarningTitle;
    // Force Sync to PDA.
    void forceSync() { m_changed = true; }

    enum class SaveOutcome { Unchanged, Saved, TooMany };
    // Save Changes: writes the list file, reloads the program's lists of this
    // kind and passes the list to the handheld.
    SaveOutcome save(const QString& installFolder, ClassificationLists& programLists,
                     const ListHandoff& handoff);
    // Cancel.
    void cancel() { m_message.clear(); }

    // Recipes of `connection` whose code of this kind equals `code` exactly.
    int recipesUsing(store::Connection& connection, const QString& code) const;

private:
    int indexOf(const QString& name) const;
    int deleteTarget(const QString& text) const;
    bool isProtected(const QString& name) const;
    void insertSorted(const core::ListEntry& entry);

    ListKind m_kind;
    core::Prompter& m_prompter;
    core::EntryList m_entries;
    std::optional<core::ListEntry> m_remembered;
    bool m_changed = false;
    QString m_message;
};

// First letter of every word upper case, the rest lower case.
QString properCase(const QString& text);

// The text of a list file: "name,number" lines with CR LF.
QByteArray listFileText(const core::EntryList& entries);

} // namespace classify
