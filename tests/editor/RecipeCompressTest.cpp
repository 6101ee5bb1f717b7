/*
 * Saves recipe drafts into real database files in a temporary folder and reads the raw rows back,
 * to pin how each form field is stored. saveNewRecipe chooses a free number and adds a row,
 * saveRecipeUpdate rewrites the row of a given id, and saveNutrition touches little more than the
 * eight nutrition columns. The file's name, its layout and the handheld setting together decide
 * whether handheld state is kept as well. Most tests start from the same valid draft and change
 * one thing in it, so a change to that draft moves expected values in many places.
 */
#include "editor/RecipeCompress.h"

#include "EditorFixture.h"
#include "editor/EditorMessages.h"
#include "store/DbError.h"
#include "support/TempDir.h"

#include <functional>
#include <optional>

using namespace editor;
using namespace editortest;
using core::HandheldKind;

namespace {

// Fills the first three members in order and leaves the fourth empty.
units::IngredientRow row(const char* quantity, const char* unit, const char* words)
{
    return {QString::fromUtf8(quantity), QString::fromUtf8(unit), QString::fromUtf8(words), {}};
}

// A valid draft for the tests to alter. Its last ingredient row is empty, like the form's row for
// typing, and adds nothing to the stored ingredients. Expected values elsewhere rest on the number
// 90000, on Desserts (code 23), American (code 21) and oven 350.
RecipeDraft applePie()
{
    RecipeDraft d;
    d.recipeId = QStringLiteral("90000");
    d.title = QStringLiteral("Apple pie");
    d.categoryName = QStringLiteral("Desserts");
    d.styleName = QStringLiteral("American");
    d.servingsText = QStringLiteral("4");
    d.prepTime = QStringLiteral("1 hour");
    d.ovenText = QStringLiteral("350");
    d.directions = QStringLiteral("Mix.");
    d.ingredients = {row("1 1/2", "c", "flour"), row("2", "ea", "eggs"), row("", "", "")};
    return d;
}

class RecipeCompressTest : public TempDirTest
{
protected:
    // `kind` is the handheld setting at the time of saving, not the layout of the file, which
    // makeDatabase decides; the two may differ. `metric` makes the oven text count as Celsius.
    SaveContext context(HandheldKind kind = HandheldKind::Palm, bool metric = false)
    {
        units::NotationSettings notation;
        notation.metric = metric;
        return SaveContext{m_lists, notation, kind, false};
    }

    classify::ClassificationLists m_lists = sampleLists();
};

// Codes are the item number plus 20: Desserts 3 gives 23, American 1 gives 21. An empty or unknown
// style falls back to NONE, 30, and so to 50, whereas an unknown category is stored without a
// code. Ingredient quantities come out in twentieths, 1 1/2 as 30 and 2 as 40, followed by the
// unit padded to two characters and the words with a capital.
TEST_F(RecipeCompressTest, FieldMappingOfANewRecord)
{
    struct Case
    {
        const char* name;
        std::function<void(RecipeDraft&)> edit;
        bool metric;
        const char* column;
        // Its type picks the comparison below: an int is compared as a number, anything else as
        // text. A null QString also matches a NULL column, since both read as empty text.
        QVariant expected;
    };
    // Servings and oven take the number at the start of the text, or 0 when there is none, and
    // round halves to even: 2.5 gives 2 and 351.5 gives 352. Metric ovens are stored in
    // Fahrenheit: 180 x 9 / 5 + 32 is 356, and 177 gives 350.6, stored as 351. An empty metric
    // oven stays 0 and does not become 32.
    const Case cases[] = {
        {"servings number", [](RecipeDraft& d) { d.servingsText = QStringLiteral("6"); }, false,
         "Servings", 6},
        {"servings leading number",
         [](RecipeDraft& d) { d.servingsText = QStringLiteral("4 servings"); }, false, "Servings",
         4},
        {"servings text", [](RecipeDraft& d) { d.servingsText = QStringLiteral("abc"); }, false,
         "Servings", 0},
        {"servings empty", [](RecipeDraft& d) { d.servingsText.clear(); }, false, "Servings", 0},
        {"servings half to even",
         [](RecipeDraft& d) { d.servingsText = QStringLiteral(" 2.5 people"); }, false, "Servings",
         2},
        {"oven US", [](RecipeDraft&) {}, false, "Oven", 350},
        {"oven US half to even", [](RecipeDraft& d) { d.ovenText = QStringLiteral("351.5"); },
         false, "Oven", 352},
        {"oven metric 180", [](RecipeDraft& d) { d.ovenText = QStringLiteral("180"); }, true,
         "Oven", 356},
        {"oven metric 175", [](RecipeDraft& d) { d.ovenText = QStringLiteral("175"); }, true,
         "Oven", 347},
        {"oven metric 177 rounds", [](RecipeDraft& d) { d.ovenText = QStringLiteral("177"); }, true,
         "Oven", 351},
        {"oven text", [](RecipeDraft& d) { d.ovenText = QStringLiteral("hot"); }, false, "Oven", 0},
        {"oven empty metric", [](RecipeDraft& d) { d.ovenText.clear(); }, true, "Oven", 0},
        {"style code", [](RecipeDraft&) {}, false, "Style", QStringLiteral("21")},
        {"style empty", [](RecipeDraft& d) { d.styleName.clear(); }, false, "Style",
         QStringLiteral("50")},
        {"style unknown", [](RecipeDraft& d) { d.styleName = QStringLiteral("Martian"); }, false,
         "Style", QStringLiteral("50")},
        {"category code, any case",
         [](RecipeDraft& d) { d.categoryName = QStringLiteral("desserts"); }, false, "Category",
         QStringLiteral("23")},
        {"category unknown", [](RecipeDraft& d) { d.categoryName = QStringLiteral("Martian"); },
         false, "Category", QString()},
        {"title cut to 50", [](RecipeDraft& d) { d.title = QString(60, QLatin1Char('x')); }, false,
         "Title", QString(50, QLatin1Char('x'))},
        {"prep time as typed", [](RecipeDraft& d) { d.prepTime = QStringLiteral("  20 min "); },
         false, "PrepTime", QStringLiteral("  20 min ")},
        {"directions",
         [](RecipeDraft& d) {
             // Runs of spaces shrink to one, but the blank line and the single space at the end
             // survive, and "!!" is put in front.
             d.directions = QStringLiteral("Mix  the   flour.\r\n\r\nBake    well. ");
         },
         false, "Directions", QStringLiteral("!!Mix the flour.\r\n\r\nBake well. ")},
        {"ingredients", [](RecipeDraft&) {}, false, "Ingredients",
         QStringLiteral("30~c Flour~40~eaEggs~")},
        {"not imported", [](RecipeDraft&) {}, false, "Ignore", QStringLiteral("0")},
        {"not favourite", [](RecipeDraft&) {}, false, "Fav", QStringLiteral("0")},
        {"favourite", [](RecipeDraft& d) { d.favourite = true; }, false, "Fav",
         QStringLiteral("1")},
        {"blank mark", [](RecipeDraft&) {}, false, "DL", QStringLiteral(" ")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new file for each case keeps number 90000 free; in a shared file the second save would
        // move on to 90001 and the check of the id would fail.
        store::Connection db = makeDatabase(path(QStringLiteral("Map%1.mdb").arg(n++)));
        RecipeDraft draft = applePie();
        c.edit(draft);
        const SaveContext ctx = context(HandheldKind::Palm, c.metric);
        const qint64 id = saveNewRecipe(db, draft, ctx, RecordKind::Typed);
        EXPECT_EQ(id, 90000);
        const auto stored = storedRow(db, id);
        // Asserted because the optional is dereferenced on the next line.
        ASSERT_TRUE(stored);
        const QVariant value = stored->value(QString::fromLatin1(c.column));
        if (c.expected.typeId() == QMetaType::Int)
            EXPECT_EQ(value.toLongLong(), c.expected.toLongLong())
                << value.toString().toStdString();
        else
            EXPECT_EQ(value.toString(), c.expected.toString());
    }
}

TEST_F(RecipeCompressTest, ImportsTakeTheImportedMarkAndNoFavourite)
{
    struct Case
    {
        const char* name;
        RecordKind kind;
        bool markImported;
        const char* ignore;
    };
    // The mark 2 needs both an import and markImported: the typed case has the flag set and still
    // stores 0.
    const Case cases[] = {
        {"typed", RecordKind::Typed, true, "0"},
        {"import marked", RecordKind::Imported, true, "2"},
        {"import unmarked", RecordKind::Imported, false, "0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store::Connection db = makeDatabase(path(QStringLiteral("Imp%1.mdb").arg(n++)));
        RecipeDraft draft = applePie();
        // Set in all cases, so that a 0 in Fav can only come from the save itself: imports drop
        // the favourite with or without the mark.
        draft.favourite = true;
        SaveContext ctx = context();
        ctx.markImported = c.markImported;
        const qint64 id = saveNewRecipe(db, draft, ctx, c.kind);
        const auto stored = storedRow(db, id);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->value(QStringLiteral("Ignore")).toString(), QLatin1String(c.ignore));
        EXPECT_EQ(stored->value(QStringLiteral("Fav")).toString(),
                  c.kind == RecordKind::Typed ? QLatin1String("1") : QLatin1String("0"));
    }
}

// A typed title keeps the title box's 50 characters; an imported title, and
// an update of a recipe whose title was stored longer, keep up to the column's 60.
TEST_F(RecipeCompressTest, TitleLengthByHowTheRecipeCame)
{
    const QString title58 = QStringLiteral("Grandmother's Slow-Roasted Tomato and Fennel Soup, Autumn!");
    const QString title75 = title58 + QStringLiteral(" With Fresh Bread");
    // The lengths are pinned because the cases need one title between the limits 50 and 60 and one
    // above both. A reworded literal could otherwise pass without anything being cut.
    ASSERT_EQ(title58.size(), 58);
    ASSERT_EQ(title75.size(), 75);
    struct Case
    {
        const char* name;
        QString title;
        std::optional<RecordKind> kind; // nothing: an update
        QString stored;
    };
    const Case cases[] = {
        {"typed", title58, RecordKind::Typed, title58.left(50)},
        {"imported", title58, RecordKind::Imported, title58},
        {"imported, too long", title75, RecordKind::Imported, title75.left(60)},
        {"update", title58, std::nullopt, title58},
        {"update, too long", title75, std::nullopt, title75.left(60)},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store::Connection db = makeDatabase(path(QStringLiteral("Title%1.mdb").arg(n++)));
        RecipeDraft draft = applePie();
        draft.title = c.title;
        qint64 id = 5;
        if (c.kind) {
            id = saveNewRecipe(db, draft, context(), *c.kind);
        } else {
            // An update needs a row to work on. The draft still says 90000, but the row is found
            // by the id argument, 5.
            insertRow(db, {{QStringLiteral("RecipeID"), id}});
            ASSERT_TRUE(saveRecipeUpdate(db, id, draft, context()));
        }
        EXPECT_EQ(storedRow(db, id)->value(QStringLiteral("Title")).toString(), c.stored);
    }
}

TEST_F(RecipeCompressTest, NutritionValuesGoToTheirColumnsInOrder)
{
    const NutritionValues values = {512.5, 20.4, 30.6, 10, 55.5, 4, 800, 90};
    const QStringList columns = {QStringLiteral("ENERG_KCAL"), QStringLiteral("PROTEIN"),
                                 QStringLiteral("TOT_LIPID"),  QStringLiteral("FA_SAT"),
                                 QStringLiteral("carbohydrt"), QStringLiteral("FIBER_TD"),
                                 QStringLiteral("SODIUM"),     QStringLiteral("CHOLESTRL")};
    // The standard layout keeps whole numbers (halves to even); MyRecipes doubles.
    const std::array<double, 8> whole = {512, 20, 31, 10, 56, 4, 800, 90};

    // Both files are created with the same Palm kind; the name MyRecipes.mdb alone brings the
    // layout that keeps fractions.
    store::Connection standard = makeDatabase(path(QStringLiteral("Recipes.mdb")));
    store::Connection handheld = makeDatabase(path(QStringLiteral("MyRecipes.mdb")));
    RecipeDraft draft = applePie();
    draft.nutrition = values;
    const SaveContext ctx = context();
    const auto a = storedRow(standard, saveNewRecipe(standard, draft, ctx, RecordKind::Typed));
    const auto b = storedRow(handheld, saveNewRecipe(handheld, draft, ctx, RecordKind::Typed));
    ASSERT_TRUE(a && b);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(columns[i].toStdString());
        // 512.5 becomes 512 and 55.5 becomes 56, halves to even. The panel's shownValues turns the
        // same 512.5 into 513, so storing raw values and storing shown ones can differ by one.
        EXPECT_DOUBLE_EQ(a->value(columns[i]).toDouble(), whole[size_t(i)]);
        EXPECT_DOUBLE_EQ(b->value(columns[i]).toDouble(), values[size_t(i)]);
    }
}

TEST_F(RecipeCompressTest, NewRecipesTakeConsecutiveNumbers)
{
    store::Connection db = makeDatabase(path(QStringLiteral("Recipes.mdb")));
    // A low number already in use does not set the series: the next free one is 90000, not 1501.
    insertRow(db, {{QStringLiteral("RecipeID"), 1500}});
    const SaveContext ctx = context();
    RecipeDraft draft = applePie();
    draft.recipeId.clear(); // no number shown: the next free one
    EXPECT_EQ(saveNewRecipe(db, draft, ctx, RecordKind::Typed), 90000);
    // A number shown in the draft is used as it stands while it is free.
    draft.recipeId = QStringLiteral("90001");
    EXPECT_EQ(saveNewRecipe(db, draft, ctx, RecordKind::Typed), 90001);
    // A number that is taken meanwhile is not overwritten: the next free one.
    draft.recipeId = QStringLiteral("90000");
    EXPECT_EQ(saveNewRecipe(db, draft, ctx, RecordKind::Typed), 90002);
    // The row put in by hand and three saves make four, so no save replaced an earlier record.
    EXPECT_EQ(recipeCount(db), 4);
}

TEST_F(RecipeCompressTest, MyRecipesKeepsTheHandheldStateOfNewRecords)
{
    struct Case
    {
        const char* name;
        const char* file;
        HandheldKind created; // layout of the file
        HandheldKind setting; // PDA setting at save time
        bool handheldState;
    };
    // Handheld state needs three things at once: a file named MyRecipes.mdb in any letter case, a
    // layout created with the handheld columns, and a setting of Palm or Standalone. The cases
    // marked false lack at least one of them.
    const Case cases[] = {
        {"Palm", "MyRecipes.mdb", HandheldKind::Palm, HandheldKind::Palm, true},
        {"standalone", "myrecipes.MDB", HandheldKind::Standalone, HandheldKind::Standalone, true},
        {"Pocket PC", "MyRecipes.mdb", HandheldKind::PocketPC, HandheldKind::PocketPC, false},
        {"Palm file, Pocket PC setting", "MyRecipes.mdb", HandheldKind::Palm,
         HandheldKind::PocketPC, false},
        // The file has no handheld columns: nothing to keep.
        {"Pocket PC file, Palm setting", "MyRecipes.mdb", HandheldKind::PocketPC,
         HandheldKind::Palm, false},
        {"other database", "Party.mdb", HandheldKind::Palm, HandheldKind::Palm, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder because the file name is itself under test and several
        // cases share it. n moves on only in the next statement, so both use the same number.
        QDir().mkpath(path(QString::number(n)));
        store::Connection db = makeDatabase(
            path(QString::number(n++) + QLatin1Char('/') + QLatin1String(c.file)), c.created);
        const qint64 id = saveNewRecipe(db, applePie(), context(c.setting), RecordKind::Typed);
        const auto stored = storedRow(db, id);
        ASSERT_TRUE(stored);
        if (c.handheldState) {
            // The category code 23, the first two letters of the title in capitals and the recipe
            // number, run together.
            EXPECT_EQ(stored->value(QStringLiteral("Category")).toString(),
                      QStringLiteral("23AP90000"));
            EXPECT_EQ(stored->value(QStringLiteral("REC_ID")).toInt(), 0);
            // toInt() gives 0 for NULL as well, so this check is what proves that a 0 was stored.
            EXPECT_FALSE(stored->value(QStringLiteral("REC_ID")).isNull());
            EXPECT_EQ(stored->value(QStringLiteral("REC_STATUS")).toInt(), 8);
        } else {
            EXPECT_EQ(stored->value(QStringLiteral("Category")).toString(), QStringLiteral("23"));
            // This holds both for an empty column and for a layout without it, because value()
            // returns a null QVariant for an unknown key.
            EXPECT_TRUE(stored->value(QStringLiteral("REC_STATUS")).isNull());
        }
    }
}

TEST_F(RecipeCompressTest, UpdateWritesTheFormButNotNumberFavouriteOrIgnoredMark)
{
    store::Connection db = makeDatabase(path(QStringLiteral("Recipes.mdb")));
    // Fav, Ignore and DL hold values that a new record made from this draft would not get (0, 0
    // and a blank), so an update that wrote them like a new record would show up.
    insertRow(db, {{QStringLiteral("RecipeID"), 12},
                   {QStringLiteral("Title"), QStringLiteral("Old")},
                   {QStringLiteral("Fav"), QStringLiteral("1")},
                   {QStringLiteral("Ignore"), QStringLiteral("1")},
                   {QStringLiteral("DL"), QStringLiteral("+")}});
    RecipeDraft draft = applePie();
    // The draft's number must have no effect: row 12 is written and no row 777 appears.
    draft.recipeId = QStringLiteral("777");
    draft.favourite = false;
    draft.styleName.clear();
    ASSERT_TRUE(saveRecipeUpdate(db, 12, draft, context()));
    const auto stored = storedRow(db, 12);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value(QStringLiteral("Title")).toString(), QStringLiteral("Apple pie"));
    EXPECT_EQ(stored->value(QStringLiteral("Style")).toString(), QStringLiteral("50"));
    EXPECT_EQ(stored->value(QStringLiteral("Ingredients")).toString(),
              QStringLiteral("30~c Flour~40~eaEggs~"));
    EXPECT_EQ(stored->value(QStringLiteral("Fav")).toString(), QStringLiteral("1"));
    // An Ignore of 1 survives the update, unlike the imported mark 2, which an update resets to 0.
    EXPECT_EQ(stored->value(QStringLiteral("Ignore")).toString(), QStringLiteral("1"));
    EXPECT_EQ(stored->value(QStringLiteral("DL")).toString(), QStringLiteral("+"));
    EXPECT_FALSE(storedRow(db, 777));
    // Without a row 13 the update reports false and adds nothing, as the count below confirms.
    EXPECT_FALSE(saveRecipeUpdate(db, 13, draft, context()));
    EXPECT_EQ(recipeCount(db), 1);
}

TEST_F(RecipeCompressTest, UpdatingAnImportedRecipeClearsItsMark)
{
    store::Connection db = makeDatabase(path(QStringLiteral("Recipes.mdb")));
    insertRow(db,
              {{QStringLiteral("RecipeID"), 5}, {QStringLiteral("Ignore"), QStringLiteral("2")}});
    ASSERT_TRUE(saveRecipeUpdate(db, 5, applePie(), context()));
    EXPECT_EQ(storedRow(db, 5)->value(QStringLiteral("Ignore")).toString(), QStringLiteral("0"));
}

TEST_F(RecipeCompressTest, UpdateInMyRecipesMovesInStepRecordsToChanged)
{
    struct Case
    {
        int statusBefore;
        int statusAfter;
    };
    // 0 is a record in step with the handheld, 4 a changed one and 8 what saveNewRecipe gives a
    // new one. Only 0 moves, to 4; turning 8 into 4 would lose the fact that the record is new.
    const Case cases[] = {{0, 4}, {8, 8}, {4, 4}};
    store::Connection db = makeDatabase(path(QStringLiteral("MyRecipes.mdb")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statusBefore);
        // Gives the ids 100, 108 and 104, so the cases can share one database.
        const qint64 id = 100 + c.statusBefore;
        insertRow(db, {{QStringLiteral("RecipeID"), id},
                       {QStringLiteral("REC_ID"), 17},
                       {QStringLiteral("REC_STATUS"), c.statusBefore},
                       {QStringLiteral("Category"), QStringLiteral("21SO") + QString::number(id)}});
        RecipeDraft draft = applePie();
        draft.title = QStringLiteral("banana bread");
        ASSERT_TRUE(saveRecipeUpdate(db, id, draft, context(HandheldKind::Palm)));
        const auto stored = storedRow(db, id);
        EXPECT_EQ(stored->value(QStringLiteral("REC_STATUS")).toInt(), c.statusAfter);
        // The update must leave REC_ID alone; writing the record like a new one would set it to 0.
        EXPECT_EQ(stored->value(QStringLiteral("REC_ID")).toInt(), 17);
        // The composite is rebuilt from the new category and title with the row's own id: 21SO100
        // becomes 23BA100, in capitals although the title is typed in lower case.
        EXPECT_EQ(stored->value(QStringLiteral("Category")).toString(),
                  QStringLiteral("23BA") + QString::number(id));
    }
}

// The stored calculation (zestra-cli nutrition --store) writes the eight values
// as Update does and nothing else of the recipe, but the handheld's mark.
TEST_F(RecipeCompressTest, StoringNutritionChangesOnlyTheEightValues)
{
    const NutritionValues values = {512.5, 20.4, 30.6, 10, 55.5, 4, 800, 90};
    for (const char* file : {"Recipes.mdb", "MyRecipes.mdb"}) {
        SCOPED_TRACE(file);
        store::Connection db = makeDatabase(path(QString::fromLatin1(file)));
        const bool handheld = QLatin1String(file) == QLatin1String("MyRecipes.mdb");
        // The spaces in Directions and the Ignore of 2 are there because saveRecipeUpdate would
        // change both, so a nutrition save that took that path would fail the comparison at the
        // end.
        QVariantMap fields = {{QStringLiteral("RecipeID"), 7},
                              {QStringLiteral("Title"), QStringLiteral("Soup  of the day")},
                              {QStringLiteral("Ingredients"), QStringLiteral("20~c water~")},
                              {QStringLiteral("Directions"), QStringLiteral("!!Boil   it.")},
                              {QStringLiteral("Ignore"), QStringLiteral("2")},
                              {QStringLiteral("Category"), QStringLiteral("21SO7")},
                              {QStringLiteral("ENERG_KCAL"), 1}};
        if (handheld)
            fields.insert(QStringLiteral("REC_STATUS"), 0);
        insertRow(db, fields);
        const QVariantMap before = *storedRow(db, 7);

        ASSERT_TRUE(saveNutrition(db, 7, values, HandheldKind::Palm));
        QVariantMap after = *storedRow(db, 7);
        const QStringList columns = {QStringLiteral("ENERG_KCAL"), QStringLiteral("PROTEIN"),
                                     QStringLiteral("TOT_LIPID"),  QStringLiteral("FA_SAT"),
                                     QStringLiteral("carbohydrt"), QStringLiteral("FIBER_TD"),
                                     QStringLiteral("SODIUM"),     QStringLiteral("CHOLESTRL")};
        const std::array<double, 8> whole = {512, 20, 31, 10, 56, 4, 800, 90};
        for (int i = 0; i < 8; ++i) {
            EXPECT_DOUBLE_EQ(after.value(columns[i]).toDouble(),
                             handheld ? values[size_t(i)] : whole[size_t(i)])
                << columns[i].toStdString();
            // Columns already checked are taken out, so that what remains can be compared as a
            // whole, including columns the insert never set.
            after.remove(columns[i]);
        }
        if (handheld) {
            // Storing nutrition counts as a change for the handheld too: 0 moves to 4 as in a full
            // update.
            EXPECT_EQ(after.value(QStringLiteral("REC_STATUS")).toInt(), 4);
            after.remove(QStringLiteral("REC_STATUS"));
        }
        QVariantMap unchanged = before;
        for (const QString& column : columns)
            unchanged.remove(column);
        // Removing an absent key does nothing, so this line serves both files.
        unchanged.remove(QStringLiteral("REC_STATUS"));
        EXPECT_EQ(after, unchanged);
        EXPECT_FALSE(saveNutrition(db, 8, values, HandheldKind::Palm));
    }
}

TEST_F(RecipeCompressTest, AFailedUpdateLeavesTheRecordAsItWas)
{
    store::Connection db = makeDatabase(path(QStringLiteral("Recipes.mdb")));
    insertRow(db, {{QStringLiteral("RecipeID"), 5},
                   {QStringLiteral("Title"), QStringLiteral("Old")},
                   {QStringLiteral("Ignore"), QStringLiteral("2")}});
    // The write of the record itself fails, after the imported mark was cleared.
    db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF Title ON CRecipe "
                              "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    // The trigger fires only for statements that set Title, so clearing the mark goes through
    // first and the write of the record is then refused. ABORT undoes just the refused statement;
    // putting the mark back is up to the save itself.
    EXPECT_THROW(saveRecipeUpdate(db, 5, applePie(), context()), store::DbError);
    const auto stored = storedRow(db, 5);
    EXPECT_EQ(stored->value(QStringLiteral("Title")).toString(), QStringLiteral("Old"));
    // This can be 2 again only if clearing the mark and writing the record are undone together, as
    // one transaction.
    EXPECT_EQ(stored->value(QStringLiteral("Ignore")).toString(), QStringLiteral("2"));

    // Added only now because it refuses every insert, including the one that set up row 5.
    db.execute(QStringLiteral("CREATE TRIGGER refuseAdd BEFORE INSERT ON CRecipe "
                              "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    EXPECT_THROW(saveNewRecipe(db, applePie(), context(), RecordKind::Typed), store::DbError);
    EXPECT_EQ(recipeCount(db), 1);
}

TEST_F(RecipeCompressTest, SavingIsRefusedWithoutTitleOrWithAnUnreadableQuantity)
{
    struct Case
    {
        const char* name;
        std::function<void(RecipeDraft&)> edit;
        // Nothing means that the draft may be saved.
        std::optional<QString> refusal;
    };
    const Case cases[] = {
        {"fine", [](RecipeDraft&) {}, std::nullopt},
        {"empty title", [](RecipeDraft& d) { d.title.clear(); }, messages::NoTitle},
        {"four leading spaces", [](RecipeDraft& d) { d.title = QStringLiteral("    Pie"); },
         messages::NoTitle},
        {"three leading spaces", [](RecipeDraft& d) { d.title = QStringLiteral("   Pie"); },
         std::nullopt},
        {"Err on line 2", [](RecipeDraft& d) { d.ingredients[1].quantity = QStringLiteral("Err"); },
         messages::QuantityError + QStringLiteral("2")},
        {"title first",
         [](RecipeDraft& d) {
             d.title.clear();
             d.ingredients[0].quantity = QStringLiteral("Err");
         },
         messages::NoTitle},
        {"Err in the row for typing is not looked at",
         [](RecipeDraft& d) { d.ingredients.last().quantity = QStringLiteral("Err"); },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecipeDraft draft = applePie();
        c.edit(draft);
        EXPECT_EQ(saveRefusal(draft, units::NotationSettings{}), c.refusal);
    }
    // Pins the wording the user sees: the cases above build their expected text from the same
    // constant and would follow any change to it.
    EXPECT_EQ(messages::QuantityError + QStringLiteral("2"),
              QStringLiteral("Please correct the quantity error - line 2"));
}

TEST(RecipeCompressRules, CompositeCategoryAndServingsSeparator)
{
    EXPECT_EQ(compositeCategory(QStringLiteral("23"), QStringLiteral("Apple pie"), 90000),
              QStringLiteral("23AP90000"));
    // A missing category adds nothing, and a title of one letter gives just that letter.
    EXPECT_EQ(compositeCategory(QString(), QStringLiteral("x"), 7), QStringLiteral("X7"));
    // With a comma as separator these are 2.5 and 3.5, and halves go to the even neighbour: 2 and
    // 4.
    EXPECT_EQ(storedServings(QStringLiteral("2,5"), QLatin1Char(',')), 2);
    EXPECT_EQ(storedServings(QStringLiteral("3,5"), QLatin1Char(',')), 4);
    // Held at the largest signed 16-bit number instead of wrapping round.
    EXPECT_EQ(storedServings(QStringLiteral("99999"), QLatin1Char('.')), 32767);
    // The comma is honoured for the oven too: 180,0 Celsius is 180 x 9 / 5 + 32 = 356.
    EXPECT_EQ(storedOven(QStringLiteral("180,0"), true, QLatin1Char(',')), 356);
}

} // namespace
