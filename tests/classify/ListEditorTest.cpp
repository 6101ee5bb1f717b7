/*
 * Checks the editor for category and style names against real files in a temporary folder. An
 * editor reads its list with activate, changes it in memory through addEntry, renameEntry or
 * deleteEntry, and writes only in save. A successful save also refreshes the shared
 * ClassificationLists and calls back with the kind and the number of entries plus one. Renaming
 * works on the row last given to remember, so that call must come first. Messages go either to the
 * scripted prompter or to the editor's message line.
 */
#include "classify/ListEditor.h"

#include "core/Settings.h"
#include "store/Connection.h"
#include "store/CurrentDatabase.h"
#include "store/RecipeDatabase.h"
#include "support/RecipeRows.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <QFile>

namespace {

using classify::ListEditor;
using classify::ListKind;

class ListEditorTest : public TempDirTest
{
protected:
    void writeList(ListKind kind, const QByteArray& text)
    {
        QFile file(path(classify::ClassificationLists::fileName(kind)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // An unreadable file and an empty one look the same here: both give no bytes.
    QByteArray listText(ListKind kind) const
    {
        QFile file(path(classify::ClassificationLists::fileName(kind)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The list file must be written before this call, since activate reads it; without a file the
    // editor starts empty.
    ListEditor editor(ListKind kind)
    {
        ListEditor made(kind, prompter);
        made.activate(dir());
        return made;
    }
    // Matches case exactly, unlike the editor's own lookups, and gives -1 when no row has the
    // name.
    int rowOf(const ListEditor& e, const QString& name) const
    {
        for (int row = 0; row < e.entries().size(); ++row)
            if (e.entries()[row].name == name)
                return row;
        return -1;
    }
    // Records each handoff, so a test can tell a real save from one that was refused or had
    // nothing to do.
    ListEditor::SaveOutcome save(ListEditor& e)
    {
        return e.save(dir(), lists, [this](ListKind kind, int countPlusOne) {
            handoffs << std::make_pair(kind, countPlusOne);
        });
    }

    ScriptedPrompter prompter;
    classify::ClassificationLists lists;
    QList<std::pair<ListKind, int>> handoffs;
};

TEST_F(ListEditorTest, AddTakesTheSmallestFreeNumber)
{
    // Numbers 1, 2 and 4 are taken, so the gap at 3 is filled before 5 is used.
    writeList(ListKind::Category, "Soups,1\r\nDesserts,2\r\nImported,4\r\n");
    ListEditor e = editor(ListKind::Category);
    EXPECT_EQ(e.addEntry(QStringLiteral("salads")), ListEditor::AddOutcome::Added);
    ASSERT_EQ(save(e), ListEditor::SaveOutcome::Saved);
    // Sorted by name, the new name as typed with number 3 (code 23).
    EXPECT_EQ(listText(ListKind::Category), QByteArray("Desserts,2\r\nImported,4\r\nsalads,3\r\nSoups,1\r\n"));
    // The lists were never loaded in this test, so finding the name shows that save has passed
    // them the new entries. Number 3 gives code 3 + 20 = 23, and four entries are handed off as 5.
    EXPECT_EQ(lists.ConvertCat(QStringLiteral("Salads"), ListKind::Category), QStringLiteral("23"));
    EXPECT_EQ(handoffs, (QList<std::pair<ListKind, int>>{{ListKind::Category, 5}}));
}

TEST_F(ListEditorTest, IgnoredEntries)
{
    writeList(ListKind::Style, "French,7\r\nNONE,30\r\n");
    ListEditor e = editor(ListKind::Style);
    // Ignored are names already in the list in whatever case, the prompt text of the entry field,
    // and an empty name.
    for (const char* name : {"FRENCH", "french", "Type here to add an entry", ""})
        EXPECT_EQ(e.addEntry(QString::fromLatin1(name)), ListEditor::AddOutcome::Ignored) << name;
    EXPECT_FALSE(e.changed());
    // Renaming to a name that differs only in case is ignored too.
    writeList(ListKind::Style, "French,7\r\nItalian,8\r\nNONE,30\r\n");
    e.activate(dir());
    // Italian is the row being renamed, and the new name belongs to the French row, so accepting
    // it would leave two entries with one name.
    e.remember(rowOf(e, QStringLiteral("Italian")));
    EXPECT_FALSE(e.renameEntry(QStringLiteral("FRENCH")));
    EXPECT_FALSE(e.changed());
    EXPECT_EQ(save(e), ListEditor::SaveOutcome::Unchanged);
    EXPECT_TRUE(handoffs.isEmpty());
}

TEST_F(ListEditorTest, CommaIsTakenOut)
{
    ListEditor e = editor(ListKind::Category);
    QString text = QStringLiteral("Soups,");
    // The text is corrected in place and the result says whether there was anything to correct. In
    // the list file the comma separates name from number, so a name holding one would not read
    // back.
    EXPECT_TRUE(e.refuseComma(text));
    EXPECT_EQ(text, QStringLiteral("Soups"));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Comma not allowed in name")});
    text = QStringLiteral("Soups");
    EXPECT_FALSE(e.refuseComma(text));
}

TEST_F(ListEditorTest, RenameKeepsTheNumberInProperCase)
{
    writeList(ListKind::Category, "Soups,5\r\nImported,1\r\n");
    ListEditor e = editor(ListKind::Category);
    e.remember(rowOf(e, QStringLiteral("Soups")));
    ASSERT_TRUE(e.renameEntry(QStringLiteral("hot AND cold soups")));
    ASSERT_EQ(save(e), ListEditor::SaveOutcome::Saved);
    // Each word gets a capital and the rest becomes lower case, whereas addEntry keeps a name as
    // typed. The renamed entry moves ahead of "Imported" because the file is written in name
    // order.
    EXPECT_EQ(listText(ListKind::Category), QByteArray("Hot And Cold Soups,5\r\nImported,1\r\n"));
    // Recipes filed under code 25 now show the new name.
    EXPECT_EQ(classify::ExpandCode(QStringLiteral("25"), lists.mainWindowList(ListKind::Category)),
              QStringLiteral("Hot And Cold Soups"));
}

TEST_F(ListEditorTest, ProtectedEntries)
{
    writeList(ListKind::Category, "Imported,1\r\nNONE,2\r\n");
    writeList(ListKind::Style, "Imported,1\r\nNONE,30\r\n");
    struct Case
    {
        ListKind kind;
        const char* name;
        bool protectedEntry;
    };
    // Protection depends on the kind as well as the name: "Imported" is fixed only among
    // categories and "NONE" only among styles.
    for (const Case& c : {Case{ListKind::Category, "Imported", true}, Case{ListKind::Style, "NONE", true},
                          Case{ListKind::Category, "NONE", false}, Case{ListKind::Style, "Imported", false}}) {
        SCOPED_TRACE(c.name);
        ListEditor e = editor(c.kind);
        e.remember(rowOf(e, QString::fromLatin1(c.name)));
        EXPECT_EQ(e.renameEntry(QStringLiteral("Other")), !c.protectedEntry);
        // Loads the file again, because a rename that went through has changed the entry in memory
        // and the delete below looks for the old name.
        e.activate(dir());
        prompter.shown.clear();
        // No database is given, so no recipes are counted and only the protection decides.
        EXPECT_EQ(e.deleteEntry(QString::fromLatin1(c.name), nullptr), !c.protectedEntry);
        if (c.protectedEntry) {
            EXPECT_EQ(e.messageLine(), QStringLiteral("It is not possible to delete this particular entry!"));
            EXPECT_TRUE(prompter.shown.empty());
        }
    }
}

TEST_F(ListEditorTest, DeleteIsRefusedWhileRecipesUseTheEntry)
{
    writeList(ListKind::Category, "Soups,5\r\nSalads,6\r\n");
    const QString dbPath = path(QStringLiteral("Recipes.mdb"));
    // A result that tests as false means the database was created.
    ASSERT_FALSE(store::createRecipeDatabase(dbPath, core::HandheldKind::Standalone, QStringLiteral("pw")));
    store::Connection db = store::Connection::open(dbPath, QStringLiteral("pw"));
    for (int i = 0; i < 3; ++i)
        insertRecipe(db, {{QStringLiteral("RecipeID"), i + 1},
                          {QStringLiteral("Title"), QStringLiteral("Soup %1").arg(i)},
                          {QStringLiteral("Category"), QStringLiteral("25")}});
    // A code with something after it is not the code exactly.
    insertRecipe(db, {{QStringLiteral("RecipeID"), 9}, {QStringLiteral("Title"), QStringLiteral("Salad")},
                      {QStringLiteral("Category"), QStringLiteral("26AP")}});

    ListEditor e = editor(ListKind::Category);
    // The name is matched without regard to case. All three recipes hold code 25, Soups' number 5
    // plus 20, and the refusal comes before any question is asked.
    EXPECT_FALSE(e.deleteEntry(QStringLiteral("soups"), &db));
    EXPECT_EQ(e.messageLine(), QStringLiteral("It is not possible to delete this entry as there are 3 "
                                              "recipes using it. You need to re-assign these recipes first."));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(e.entries().size(), 2);

    // An allowed delete shows the warning first, and the file changes only with the save that
    // follows.
    ASSERT_TRUE(e.deleteEntry(QStringLiteral("Salads"), &db));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, ListEditor::kDeleteWarningTitle);
    EXPECT_EQ(prompter.shown[0].text, ListEditor::kDeleteWarning);
    ASSERT_EQ(save(e), ListEditor::SaveOutcome::Saved);
    EXPECT_EQ(listText(ListKind::Category), QByteArray("Soups,5\r\n"));
}

TEST_F(ListEditorTest, ForceSyncRewritesTheSameList)
{
    const QByteArray text = "Alpha,2\r\nBeta,1\r\n";
    writeList(ListKind::Style, text);
    ListEditor e = editor(ListKind::Style);
    // Without this call save would return Unchanged, as nothing was edited. The two entries are
    // handed off as 3.
    e.forceSync();
    ASSERT_EQ(save(e), ListEditor::SaveOutcome::Saved);
    EXPECT_EQ(listText(ListKind::Style), text);
    EXPECT_EQ(handoffs, (QList<std::pair<ListKind, int>>{{ListKind::Style, 3}}));
}

TEST_F(ListEditorTest, LimitOfSeventyNineEntries)
{
    QByteArray full;
    // The numbers 1 to 79 are all in use; with 20 added, the highest code is 99, still two digits.
    for (int n = 1; n <= 79; ++n)
        full += "Entry " + QByteArray::number(n) + "," + QByteArray::number(n) + "\r\n";
    writeList(ListKind::Category, full);
    ListEditor e = editor(ListKind::Category);
    EXPECT_EQ(e.addEntry(QStringLiteral("One more")), ListEditor::AddOutcome::TooMany);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("You have too many entries.  Please delete a few first."));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Saporia"));

    // A file with 80 entries is not written back.
    writeList(ListKind::Category, full + "Extra,80\r\n");
    // Reading does not enforce the limit: all 80 entries are loaded, and save is what refuses
    // them. forceSync is needed to get that far, since an unchanged list is not saved at all.
    e.activate(dir());
    e.forceSync();
    prompter.shown.clear();
    EXPECT_EQ(save(e), ListEditor::SaveOutcome::TooMany);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Only 79 Categories or Styles are allowed.")});
    EXPECT_EQ(listText(ListKind::Category), full + "Extra,80\r\n");
    EXPECT_TRUE(handoffs.isEmpty());
}

} // namespace
