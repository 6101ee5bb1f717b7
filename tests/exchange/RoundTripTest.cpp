/*
 * Sends recipes out to MasterCook files and back through the import, and compares what arrives
 * with what left. The fixture holds a source and a target database and one notation; a test saves
 * drafts in the source, marks them, writes the marked ones to a file and usually imports that file
 * into the target. Marking has to come before the export, which works from the marked ids. Other
 * tests look at the bytes themselves, and the last one drives the menu command with scripted
 * answers.
 */
#include "ImportFixture.h"
#include "Printers.h"
#include "core/Progress.h"
#include "editor/RecipeCompress.h"
#include "editor/RecipeView.h"
#include "exchange/ImportDriver.h"
#include "exchange/ImportMessages.h"
#include "exchange/MasterCookExport.h"
#include "support/ScriptedPrompter.h"

#include <QFile>
#include <optional>
#include <gtest/gtest.h>

using namespace exchange;
using units::IngredientRow;

namespace {

// Windows-1252 has a character for one half but none for one third, so the two take different ways
// through the file.
const QString kHalf = QStringLiteral("\u00bd");
const QString kThird = QStringLiteral("\u2153");

// Each test gets a fresh pair of databases and its own notation, which a test may replace before
// it saves or exports.
class RoundTripTest : public ImportTest
{
protected:
    // Saves through the editor, as a typed recipe would be, and marks it for export by setting DL
    // to "+". Returns the new recipe's id.
    qint64 add(const editor::RecipeDraft& draft, bool marked = true)
    {
        const editor::SaveContext save{m_lists, m_notation, core::HandheldKind::Standalone, false};
        const qint64 id = editor::saveNewRecipe(m_source, draft, save, editor::RecordKind::Typed);
        if (marked)
            m_source.execute(QStringLiteral("UPDATE CRecipe SET DL = '+' WHERE RecipeID = ?"),
                             {id});
        return id;
    }

    // Built anew on each call, so it follows the present m_notation. A test that changes the
    // notation must do so before asking for a context.
    editor::ViewContext viewContext() const
    {
        core::DisplaySettings display;
        display.ingredCap = 0;
        return editor::ViewContext{m_lists, display, m_notation};
    }

    // Sorted by id, so the views come in the order in which the recipes were added. The ids come
    // from the same table, which is why the loaded view is dereferenced without a check.
    QList<editor::RecipeView> views(const store::Connection& db) const
    {
        QList<editor::RecipeView> out;
        store::Query ids(db, QStringLiteral("SELECT RecipeID FROM CRecipe ORDER BY RecipeID"));
        while (ids.next())
            out << *editor::loadRecipeView(db, ids.value(0).toLongLong(), viewContext());
        return out;
    }

    // Exports the marked recipes of the source into `file`; the file's bytes, or
    // nothing when it could not be written or read.
    std::optional<QByteArray> exportMarked(const QString& file, const editor::ViewContext& context)
    {
        if (writeMasterCookFile(file, m_source, markedRecipeIds(m_source), context).failure)
            return std::nullopt;
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return std::nullopt;
        return in.readAll();
    }

    // Takes the rows by value and clears base in the copy, so rows can be compared by quantity,
    // unit and words alone.
    static QList<IngredientRow> withoutBase(units::IngredientRows rows)
    {
        for (IngredientRow& row : rows)
            row.base.reset();
        return rows;
    }

    // Decimal point and US measures; the second value is the metric switch.
    units::NotationSettings m_notation{QLatin1Char('.'), false, false};
    store::Connection m_source = makeDatabase(QStringLiteral("Source.mdb"));
    store::Connection m_target = makeDatabase(QStringLiteral("Target.mdb"));
};

// A recipe with one row for each awkward kind: a fraction behind a whole number, a fraction alone,
// metric units, a heading without quantity, a fraction missing from the code page, a small decimal
// and a row with a blank unit.
editor::RecipeDraft pancakes()
{
    editor::RecipeDraft draft;
    draft.title = QStringLiteral("Pancakes");
    draft.categoryName = QStringLiteral("Breakfast");
    draft.styleName = QStringLiteral("American");
    draft.servingsText = QStringLiteral("4");
    draft.prepTime = QStringLiteral("0:20");
    draft.directions = QStringLiteral("Mix the batter.\r\n\r\nFry in a hot pan.");
    draft.ingredients = {{"1" + kHalf, "c ", "flour", {}},  {"2", "ea", "eggs", {}},
                         {kHalf, "ts", "salt", {}},         {"250", "g ", "sugar", {}},
                         {"", "  ", "*** TOPPING ***", {}}, {kThird, "c ", "milk", {}},
                         {"0.05", "oz", "vanilla", {}},     {"2", "cc", "water", {}},
                         {"1", "pn", "nutmeg", {}},         {"3", "  ", "apples", {}}};
    // The nutrition values end up as text: the export writes them as notes, and the import puts
    // those behind the directions.
    draft.nutrition = {290, 20, 10, 3.5, 30, 2.5, 450, 60};
    return draft;
}

// The plain counterpart to pancakes, without preparation time and nutrition. Several tests start
// from it and replace just the fields they are about.
editor::RecipeDraft soup()
{
    editor::RecipeDraft draft;
    draft.title = QStringLiteral("Onion Soup");
    draft.categoryName = QStringLiteral("Soups");
    draft.styleName = QStringLiteral("NONE");
    draft.servingsText = QStringLiteral("6");
    draft.directions = QStringLiteral("Simmer.");
    // Words with a comma, and a row with a quantity and unit but no words, come
    // back as they were.
    draft.ingredients = {
        {"6", "lg", "onions", {}}, {"2", "qt", "stock, hot", {}}, {"1", "c ", "", {}}};
    return draft;
}

TEST_F(RoundTripTest, ExportThenImportGivesTheRecipesBack)
{
    add(pancakes());
    add(soup());
    // Added last, so its id is the highest and mid(0, 2) below can leave it out of the comparison.
    add(soup(), false); // not marked, not exported
    const QString file = path(QStringLiteral("out.mxp"));
    const ExportResult written =
        writeMasterCookFile(file, m_source, markedRecipeIds(m_source), viewContext());
    ASSERT_FALSE(written.failure);
    EXPECT_EQ(written.written, 2);

    // The kind is set by hand because the default options read a Meal-Master file, as the test on
    // kept category names does.
    ImportOptions options;
    options.kind = ImportKind::MasterCook;
    const ImportResult imported = importRecipeFile(file, m_target, m_lists, m_notation,
                                                   core::HandheldKind::Standalone, options);
    ASSERT_EQ(imported.imported, 2);

    // The source holds three recipes and the target two; the first two of the source are the
    // marked ones, in the same order.
    const QList<editor::RecipeView> before = views(m_source).mid(0, 2);
    const QList<editor::RecipeView> after = views(m_target);
    // Must hold before the loop indexes the list.
    ASSERT_EQ(after.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(before[i].title.toStdString());
        EXPECT_EQ(after[i].title, before[i].title);
        EXPECT_EQ(after[i].baseServings, before[i].baseServings);
        EXPECT_EQ(after[i].categoryName, before[i].categoryName);
        EXPECT_EQ(after[i].styleName, before[i].styleName);
        EXPECT_TRUE(after[i].imported);
        // The preparation time comes back behind the space after the label.
        EXPECT_EQ(after[i].prepTime, " " + before[i].prepTime);
        // The directions come back first, then the nutrition notes and the author.
        EXPECT_TRUE(after[i].directions.endsWith("Recipe By : Saporia v5"))
            << after[i].directions.toStdString();
    }
    // Every unit comes back, "cc" included.
    EXPECT_EQ(withoutBase(after[0].ingredients), withoutBase(before[0].ingredients));
    EXPECT_EQ(withoutBase(after[1].ingredients), withoutBase(before[1].ingredients));
    // The percentages follow from the draft with 4, 4 and 9 calories per gram: 30 g of
    // carbohydrate are 120 of 290 calories, or 41%, 20 g of protein are 80, or 28%, and 10 g of
    // fat are 90, or 31%. Each paragraph comes back with a space before its line end.
    EXPECT_TRUE(after[0].directions.startsWith("Mix the batter. \r\n\r\nFry in a hot pan. "
                                               "\r\n\r\nNotes : Nutritional Content per serving: "
                                               "290 calories of which 41% from Carb, 28% from "
                                               "Protein and 31% from Fat. \r\n\r\nTotal Fat: "))
        << after[0].directions.toStdString();
    EXPECT_EQ(after[1].directions.left(10), "Simmer. \r\n");
}

// Category names an import kept in the directions travel with them through an
// export; reading the file again files the recipe under the category and style
// the file names and keeps the line once, however often the recipe goes round.
TEST_F(RoundTripTest, KeptCategoryNamesAreNotDoubledByExportAndImport)
{
    // Weeknight and Grandma's are in neither list and are kept in the directions; Soups and
    // Italian become category and style.
    const QString first = path(QStringLiteral("first.mmf"));
    {
        // The block closes the file, and so writes out its buffer, before the import opens it by
        // name.
        QFile out(first);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n \r\n"
                  "      Title: Weeknight Soup\r\n"
                  " Categories: Weeknight, Soups, Italian, Grandma's\r\n"
                  "      Yield: 4 servings\r\n \r\n"
                  "      1 c  water\r\n \r\n  Simmer.\r\nMMMMM\r\n");
    }
    ImportResult imported = importRecipeFile(first, m_source, m_lists, m_notation,
                                             core::HandheldKind::Standalone, ImportOptions{});
    // One entry for the recipe, although two of its names were kept.
    ASSERT_EQ(imported.keptNames.size(), 1);
    m_source.execute(QStringLiteral("UPDATE CRecipe SET DL = '+'"));

    store::Connection third = makeDatabase(QStringLiteral("Third.mdb"));
    // Walks along the chain: source to target in the first round, target to third in the second. A
    // line that doubled on each trip would show after the first round at the latest.
    store::Connection* from = &m_source;
    for (store::Connection* to : {&m_target, &third}) {
        const QString file = path(QStringLiteral("again.mxp"));
        ASSERT_FALSE(
            writeMasterCookFile(file, *from, markedRecipeIds(*from), viewContext()).failure);
        ImportOptions options;
        options.kind = ImportKind::MasterCook;
        imported = importRecipeFile(file, *to, m_lists, m_notation, core::HandheldKind::Standalone,
                                    options);
        ASSERT_EQ(imported.imported, 1);
        // On the way back the kept names are ordinary text of the directions, so nothing is
        // reported a second time and no report is written.
        EXPECT_TRUE(imported.keptNames.isEmpty());
        EXPECT_TRUE(imported.reportPath.isEmpty());
        const editor::RecipeView back = views(*to).value(0);
        EXPECT_EQ(back.categoryName, "Soups");
        EXPECT_EQ(back.styleName, "Italian");
        // Counted, not just searched for, since a second copy would still contain the right text.
        EXPECT_EQ(back.directions.count("Categories: "), 1) << back.directions.toStdString();
        EXPECT_TRUE(back.directions.contains("\r\n\r\nCategories: Weeknight, Grandma's"))
            << back.directions.toStdString();
        // The freshly imported recipe must be marked before its database becomes the source, as
        // the next round exports marked recipes only.
        to->execute(QStringLiteral("UPDATE CRecipe SET DL = '+'"));
        from = to;
    }
}

// Under a locale that writes "1,95" the person types and sees commas, but the
// file carries points, and reading it back gives the same recipe.
TEST_F(RoundTripTest, FilesCarryPointsUnderACommaLocale)
{
    // The line expected in the file has the quantity in eight characters after two spaces and the
    // unit in fourteen, so the words start in column 25. "0,05" typed must appear there as "0.05".
    const struct
    {
        bool metric;
        units::IngredientRows typed; // as typed under the "," locale
        const char* lineInFile;
    } cases[] = {
        {false,
         {{"0,05", "oz", "vanilla", {}}, {"1" + kHalf, "c ", "flour", {}}, {"2,5", "lb", "beef", {}}},
         "\r\n  0.05    oz            vanilla\r\n"},
        {true,
         {{"1,95", "l ", "milk", {}}, {"0,5", "kg", "flour", {}}, {"250", "g ", "sugar", {}}},
         "\r\n  1.95    l             milk\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metric ? "metric" : "US");
        // Replaced before add and viewContext run, since saving, exporting and importing all read
        // it.
        m_notation = units::NotationSettings{QLatin1Char(','), c.metric, false};
        // Both databases are emptied for each case, so first() below means the recipe of this
        // round.
        for (store::Connection* db : {&m_source, &m_target})
            db->execute(QStringLiteral("DELETE FROM CRecipe"));
        editor::RecipeDraft draft = soup();
        draft.ingredients = c.typed;
        add(draft);
        const QString file = path(QStringLiteral("comma.mxp"));
        const auto bytes = exportMarked(file, viewContext());
        // The bytes are dereferenced next, so a failed export has to end the test here.
        ASSERT_TRUE(bytes);
        EXPECT_TRUE(bytes->contains(c.lineInFile)) << bytes->constData();

        ImportOptions options;
        options.kind = ImportKind::MasterCook;
        ASSERT_EQ(importRecipeFile(file, m_target, m_lists, m_notation,
                                   core::HandheldKind::Standalone, options)
                      .imported,
                  1);
        EXPECT_EQ(withoutBase(views(m_target).first().ingredients),
                  withoutBase(views(m_source).first().ingredients));
        // Compares the stored column as well: two recipes could look alike in the view and still
        // be stored differently.
        EXPECT_EQ(storedRows(m_target).first()["Ingredients"],
                  storedRows(m_source).first()["Ingredients"]);
    }
}

TEST_F(RoundTripTest, TheFileIsWindows1252WithCrLf)
{
    editor::RecipeDraft draft = soup();
    // The last character is outside the code page and takes two UTF-16 units, yet it must become a
    // single question mark.
    draft.title = QStringLiteral("Cr\u00e8me br\u00fbl\u00e9e \U0001F36E");
    draft.ingredients = {{"1", "c ", QStringLiteral("cr\u00e8me fra\u00eeche \u2013 cold"), {}}};
    add(draft);
    const auto bytes = exportMarked(path(QStringLiteral("accents.mxp")), viewContext());
    ASSERT_TRUE(bytes);
    // The literal is split because a hex escape takes all hex digits that follow: in one piece,
    // the "e" after \xE9 would become part of the number. The same goes for the "c" after \xEE
    // below.
    EXPECT_TRUE(bytes->contains("\r\nCr\xE8me br\xFBl\xE9"
                                "e ?\r\n"));
    EXPECT_TRUE(bytes->contains("cr\xE8me fra\xEE"
                                "che \x96 cold\r\n"));
    // Equal counts mean that no line feed stands without its carriage return.
    EXPECT_EQ(bytes->count("\n"), bytes->count("\r\n"));
}

// The four fractions the code page has no character for travel as the
// program's own bytes and come back as the same fractions, wherever they stand.
TEST_F(RoundTripTest, FractionsInTheWordsComeBack)
{
    // One half is the fifth fraction here and does have a code page character, so both ways are
    // tested side by side in title, words and directions.
    const QString fractions = QStringLiteral("\u2153 \u2154 \u215b \u215e \u00bd");
    editor::RecipeDraft draft = soup();
    draft.title = QStringLiteral("Soup ") + fractions;
    draft.directions = QStringLiteral("Keep ") + fractions + QStringLiteral(" aside.");
    draft.ingredients = {{"1", "c ", QStringLiteral("stock ") + fractions + " reduced", {}},
                         {kThird, "c ", QStringLiteral("cream"), {}}};
    add(draft);
    const QString file = path(QStringLiteral("fractions.mxp"));
    ASSERT_FALSE(
        writeMasterCookFile(file, m_source, markedRecipeIds(m_source), viewContext()).failure);

    ImportOptions options;
    options.kind = ImportKind::MasterCook;
    ASSERT_EQ(importRecipeFile(file, m_target, m_lists, m_notation, core::HandheldKind::Standalone,
                               options)
                  .imported,
              1);
    const editor::RecipeView back = views(m_target).value(0);
    EXPECT_EQ(back.title, draft.title);
    EXPECT_EQ(back.ingredients.value(0).words, draft.ingredients[0].words);
    // The quantity returns as the fraction character and not as a decimal such as 0.33.
    EXPECT_EQ(back.ingredients.value(1).quantity, kThird);
    // A prefix test, because the import adds the author line behind the directions.
    EXPECT_TRUE(back.directions.startsWith(draft.directions)) << back.directions.toStdString();
}

TEST_F(RoundTripTest, ExportShowsQuantitiesForTheStoredServings)
{
    add(soup());
    editor::ViewContext sixServings = viewContext();
    // Applied to the export, this would double the recipe stored for 6 and write 12 onions. The
    // file must say 6 in both the serving size and the row.
    sixServings.display.servings = 12; // the Servings setting shows every recipe for 12
    const auto bytes = exportMarked(path(QStringLiteral("scaled.mxp")), sixServings);
    ASSERT_TRUE(bytes);
    // The space after the last colon is written even with no preparation time; the import then
    // returns it as part of the time.
    EXPECT_TRUE(bytes->contains("Serving Size  : 6  Preparation Time : \r\n"));
    EXPECT_TRUE(bytes->contains("\r\n  6       lg            onions\r\n"));
}

// The blocks build on one another: no recipe at first, then an unmarked one, then a marked one.
// Their order matters, because the case with nothing marked would fail once the marked soup is in.
TEST_F(RoundTripTest, MenuCommandAsksChoosesAndWrites)
{
    const QString install = dir();
    {
        // No: nothing happens.
        ScriptedPrompter prompter;
        prompter.confirms = {false};
        EXPECT_EQ(exportMarkedRecipes(prompter, m_source, viewContext(), install),
                  ExportOutcome::Declined);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, messages::ExportConfirm);
        EXPECT_EQ(prompter.shown[0].title, "Export all Selected Recipes");
        EXPECT_EQ(prompter.shown[0].icon, core::Icon::None);
    }
    {
        // Nothing marked: after the confirmation nothing else happens.
        add(soup(), false);
        ScriptedPrompter prompter;
        prompter.confirms = {true};
        prompter.files = {path(QStringLiteral("never.mxp"))};
        EXPECT_EQ(exportMarkedRecipes(prompter, m_source, viewContext(), install),
                  ExportOutcome::NothingMarked);
        // The confirmation alone: the file dialog must not open when there is nothing to write,
        // even though an answer for it is waiting.
        EXPECT_EQ(prompter.shown.size(), 1u);
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("never.mxp"))));
    }
    // The source now holds two soups, one of them marked, so the count expected below is 1.
    add(soup());
    {
        ScriptedPrompter prompter;
        prompter.confirms = {true};
        // An empty answer stands for a file dialog that was closed without a choice.
        prompter.files = {std::nullopt};
        EXPECT_EQ(exportMarkedRecipes(prompter, m_source, viewContext(), install),
                  ExportOutcome::Cancelled);
        // The confirmation and then the file dialog, which starts in the install folder and offers
        // *.mxp files.
        ASSERT_EQ(prompter.shown.size(), 2u);
        EXPECT_EQ(prompter.shown[1].text, install + "|*.mxp|MasterCook (*.mxp)");
        // A name typed without ".mxp" gets it before the dialog checks for an
        // existing file.
        EXPECT_EQ(prompter.saveSuffixes, QStringList({"mxp"}));
    }
    {
        ScriptedPrompter prompter;
        prompter.confirms = {true};
        prompter.files = {path(QStringLiteral("chosen"))};
        // The progress is shown as for every long operation: started with the
        // count, advanced after each recipe, finished.
        struct Recorder final : core::Progress
        {
            QList<int> seen;
            // The maximum is stored with a minus sign, so that start(1) and advance(1) can be told
            // apart in the list: one recipe gives -1, 1, 0.
            void start(int maximum) override { seen << -maximum; }
            void advance(int value) override { seen << value; }
            void finish() override { seen << 0; }
        } progress;
        ExportSummary summary;
        EXPECT_EQ(
            exportMarkedRecipes(prompter, m_source, viewContext(), install, &progress, &summary),
            ExportOutcome::Written);
        EXPECT_TRUE(QFile::exists(path(QStringLiteral("chosen.mxp"))));
        EXPECT_EQ(progress.seen, QList<int>({-1, 1, 0}));
        EXPECT_EQ(summary.count, 1);
        // The summary names the file really written, with the suffix added to the typed name.
        EXPECT_EQ(summary.path, path(QStringLiteral("chosen.mxp")));
    }
    {
        // The folder does not exist, so the file cannot be created. The command must report this
        // to the user and return Failed.
        ScriptedPrompter prompter;
        prompter.confirms = {true};
        prompter.files = {path(QStringLiteral("no/such/folder/x.mxp"))};
        EXPECT_EQ(exportMarkedRecipes(prompter, m_source, viewContext(), install),
                  ExportOutcome::Failed);
        EXPECT_EQ(prompter.shown.back().kind, "inform");
    }
}

} // namespace
