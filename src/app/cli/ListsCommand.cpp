// zestra-cli lists add|rename|delete: the category and style editor's rules on
// the command line; every change is saved as Save Changes saves it.

#include "cli/CommandTable.h"
#include "cli/HandheldSupport.h"

#include "classify/ListEditor.h"
#include "handheld/ListHandoff.h"
#include "store/Connection.h"
#include "store/RecipeDatabase.h"

#include <optional>

namespace cli {

namespace {

// Turns the words of a lists command into one change to the category or style list and writes it
// back. runLists picks the list with kindOf, activates a ListEditor on the session's install
// folder and lets the editor judge the change, while rowOf finds an entry by its name. An accepted
// change ends in save(), which stores the list and passes it on to the handheld. The order is
// activate, change, save; a refused change returns before save() is reached. Wrong usage ends with
// exit code 2.
std::optional<classify::ListKind> kindOf(const QString& word)
{
    if (word == QLatin1String("category"))
        return classify::ListKind::Category;
    if (word == QLatin1String("style"))
        return classify::ListKind::Style;
    return std::nullopt;
}

int usage()
{
    err() << helpText(*findCommand(QStringLiteral("lists")));
    return 2;
}

// Loads the classification lists afresh from the install folder and hands them to the editor,
// which calls the lambda with a list kind and a count. The lambda turns the kind back into the
// word passListToHandheld takes. Any outcome other than Saved becomes exit code 1.
int save(HandheldSession& session, classify::ListEditor& editor)
{
    classify::ClassificationLists lists;
    lists.load(session.installFolder);
    const auto outcome = editor.save(
        session.installFolder, lists, [&](classify::ListKind kind, int countPlusOne) {
            handheld::passListToHandheld(
                session.kind, *session.palm,
                kind == classify::ListKind::Category ? QStringLiteral("category")
                                                     : QStringLiteral("style"),
                countPlusOne);
        });
    return outcome == classify::ListEditor::SaveOutcome::Saved ? 0 : 1;
}

// Compares without regard to case and returns the first match, so "soups" finds "Soups". The
// result is -1 when no entry has the name, and callers must test for that before using it as a
// row.
int rowOf(const classify::ListEditor& editor, const QString& name)
{
    for (int row = 0; row < editor.entries().size(); ++row)
        if (editor.entries()[row].name.compare(name, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

int runLists(const Args& args, core::Settings&)
{
    // value() yields an empty string for a missing word and mid(2) an empty list, so a short
    // command line reaches the usage test below without an index check.
    const QString action = args.positional.value(0);
    const std::optional<classify::ListKind> kind = kindOf(args.positional.value(1));
    const QStringList names = args.positional.mid(2);
    if (!kind || names.isEmpty())
        return usage();
    // The session is needed before the action word is examined, so an unknown action gives exit
    // code 1 without an installation and the usage text with one.
    HandheldSession session;
    if (!session.installed())
        return 1;
    classify::ListEditor editor(*kind, session.prompter);
    editor.activate(session.installFolder);

    if (action == QLatin1String("add") && names.size() == 1) {
        QString name = names[0];
        // The name is cut just after its first comma, as if typing had stopped there: "Salt, Sea"
        // has its comma at index 4 and becomes "Salt,". The editor then gives its own refusal and
        // nothing is added.
        if (name.contains(QLatin1Char(','))) {
            // Every comma typed into the box is taken out again.
            name = name.left(name.indexOf(QLatin1Char(',')) + 1);
            editor.refuseComma(name);
            return 1;
        }
        switch (editor.addEntry(name)) {
        case classify::ListEditor::AddOutcome::Ignored:
            return refuse(QStringLiteral("'%1' is in the list already.").arg(name));
        case classify::ListEditor::AddOutcome::TooMany:
            return 1;
        case classify::ListEditor::AddOutcome::Added:
            break;
        }
        return save(session, editor);
    }
    if (action == QLatin1String("rename") && names.size() == 2) {
        const int row = rowOf(editor, names[0]);
        if (row < 0)
            return refuse(QStringLiteral("'%1' is not in the list.").arg(names[0]));
        // renameEntry takes only the new name, so the row to rename has to be remembered first.
        editor.remember(row);
        if (!editor.renameEntry(names[1])) {
            // The editor's own message takes precedence; an empty one is reported as a name that
            // is already in the list.
            if (!editor.messageLine().isEmpty())
                return refuse(editor.messageLine());
            return refuse(QStringLiteral("'%1' is in the list already.").arg(names[1]));
        }
        return save(session, editor);
    }
    if (action == QLatin1String("delete") && names.size() == 1) {
        const QString dbPath = args.option(QStringLiteral("db"),
                                           session.settings.value(core::keys::DefaultDatabase));
        // The connection is declared outside the try block because the refusal test and the
        // deletion below both use it after the block has ended.
        std::optional<store::Connection> current;
        try {
            current = store::Connection::open(
                dbPath,
                store::passwordFor(dbPath, session.settings.value(core::keys::RecipePassword)));
        } catch (const std::exception&) {
            return refuse(QStringLiteral("The recipe database '%1' cannot be opened.").arg(dbPath));
        }
        // The editor's refusal is asked for before the name is looked up, so its reason is the one
        // shown when both tests would fail.
        if (const QString refusal = editor.deleteRefusal(names[0], &*current); !refusal.isEmpty())
            return refuse(refusal);
        if (rowOf(editor, names[0]) < 0)
            return refuse(QStringLiteral("'%1' is not in the list.").arg(names[0]));
        // This comes after the other refusals, so the warning appears only for a deletion that
        // could go ahead with --yes.
        if (!args.has(QStringLiteral("yes"))) {
            // The window's warning comes before the deletion; --yes acknowledges it.
            session.prompter.inform(classify::ListEditor::kDeleteWarning, {}, core::Icon::Warning);
            return refuse(QStringLiteral("Nothing deleted: repeat with --yes to delete '%1'.")
                              .arg(names[0]));
        }
        editor.deleteEntry(names[0], &*current);
        return save(session, editor);
    }
    // Reached by an unknown action and by a wrong number of names, such as rename with one name.
    return usage();
}

// The name must stay the word that usage() passes to findCommand, since usage() prints the help
// text of the entry found under it.
const Registration registered{{
    .name = QStringLiteral("lists"),
    .summary = QStringLiteral("Adds, renames and deletes categories and styles as the list editor does"),
    .forms = {QStringLiteral("add category|style NAME"),
              QStringLiteral("rename category|style OLD NEW"),
              QStringLiteral("delete category|style NAME [--yes] [--db PATH]")},
    .options = {dbOption(),
                {QStringLiteral("yes"), {},
                 QStringLiteral("deletes after the warning that only one database was checked")}},
    .positionals = {{QStringLiteral("ACTION"), QStringLiteral("add, rename or delete"),
                     {QStringLiteral("add"), QStringLiteral("rename"), QStringLiteral("delete")}},
                    {QStringLiteral("LIST"), QStringLiteral("category or style"),
                     {QStringLiteral("category"), QStringLiteral("style")}},
                    {QStringLiteral("NAME"), QStringLiteral("the entry (rename: the old and the new name)"), {}}},
    .run = runLists,
}};

} // namespace
} // namespace cli
