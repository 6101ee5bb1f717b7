/*
 * Checks how a stored recipe row turns into the texts a form shows, and how those texts go back
 * into the row. The fixture tests create a database in a temporary folder, put a row in it with
 * insertRow or saveNewRecipe, and compare the fields that loadRecipeView returns. The settings
 * under which a row is read come from context(), and the classification lists are shared by
 * loading and saving, so a name and its code agree in both directions. Two tests cross the border
 * between the two: one loads a damaged row and saves it, the other saves a draft and loads it. The
 * oven test calls the display functions directly and needs no database.
 */
#include "editor/RecipeView.h"

#include "EditorFixture.h"
#include "editor/RecipeCompress.h"
#include "support/TempDir.h"
#include "units/Scaling.h"

using namespace editor;
using namespace editortest;

namespace {

// The single character ½. It follows the whole number without a space, so one and a half is
// expected as 1½ and not as 1 1/2.
const QChar kHalf(0x00BD);

class RecipeViewTest : public TempDirTest
{
protected:
    // Puts the metric flag into both the display settings and the notation, so the oven and the
    // quantities follow the same system. A servingsSetting of 0 leaves the recipe's own servings
    // in view, while 6 makes the view show 6 even for a recipe stored for 4.
    ViewContext context(int servingsSetting = 0, bool metric = false) const
    {
        core::DisplaySettings display;
        display.servings = servingsSetting;
        display.units = metric ? 2 : 1;
        units::NotationSettings notation;
        notation.metric = metric;
        return ViewContext{m_lists, display, notation};
    }

    // Used by context() as well as by the SaveContext of the saving tests. With different lists, a
    // name saved under one code could load back as another name or as none.
    classify::ClassificationLists m_lists = sampleLists();
};

TEST_F(RecipeViewTest, FillsEveryControlFromTheRecord)
{
    store::Connection db = makeDatabase(path(QStringLiteral("Party.mdb")));
    // In the ingredient text an amount and a description alternate, each closed by a tilde. An
    // amount of 20 stands for one whole, so 30 loads as 1½ and 40 as 2. The description starts
    // with a unit of two characters: "c flour" splits into "c " and "flour", "eaeggs" into "ea"
    // and "eggs".
    insertRow(db, {{QStringLiteral("RecipeID"), 12},
                   {QStringLiteral("Title"), QStringLiteral("Apple pie")},
                   {QStringLiteral("Category"), QStringLiteral("23AP12")},
                   {QStringLiteral("Style"), QStringLiteral("25")},
                   {QStringLiteral("Servings"), 4},
                   {QStringLiteral("Oven"), 350},
                   {QStringLiteral("PrepTime"), QStringLiteral("1 hour")},
                   {QStringLiteral("Ingredients"), QStringLiteral("30~c flour~40~eaeggs~")},
                   {QStringLiteral("Directions"), QStringLiteral("!!Mix.\r\nBake.")},
                   {QStringLiteral("Fav"), QStringLiteral("1")},
                   {QStringLiteral("Ignore"), QStringLiteral("0")},
                   {QStringLiteral("ENERG_KCAL"), 500},
                   {QStringLiteral("CHOLESTRL"), 90}});
    const auto view = loadRecipeView(db, 12, context());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->recipeId, 12);
    EXPECT_EQ(view->title, QStringLiteral("Apple pie"));
    // The stored category is 23AP12, yet it gives the same name as the plain code 23 does in the
    // next test.
    EXPECT_EQ(view->categoryName, QStringLiteral("Desserts"));
    EXPECT_EQ(view->styleName, QStringLiteral("Italian"));
    EXPECT_EQ(view->servingsText, QStringLiteral("4"));
    EXPECT_EQ(view->baseServings, 4);
    EXPECT_EQ(view->ovenText, QStringLiteral("350"));
    EXPECT_EQ(view->ovenUnit, QStringLiteral("\u00B0F"));
    EXPECT_EQ(view->prepTime, QStringLiteral("1 hour"));
    EXPECT_EQ(view->directions, QStringLiteral("Mix.\r\nBake."));
    EXPECT_TRUE(view->favourite);
    EXPECT_FALSE(view->ignored);
    // Two stored lines give three rows, because the view ends with an empty row for typing.
    ASSERT_EQ(view->ingredients.size(), 3);
    EXPECT_EQ(view->ingredients[0].quantity, QStringLiteral("1") + kHalf);
    EXPECT_EQ(view->ingredients[0].unit, QStringLiteral("c "));
    EXPECT_EQ(view->ingredients[0].words, QStringLiteral("flour"));
    EXPECT_EQ(view->ingredients[1].quantity, QStringLiteral("2"));
    EXPECT_TRUE(view->ingredients[2].isEmpty());
    EXPECT_EQ(view->nutrition[0], 500);
    EXPECT_EQ(view->nutrition[7], 90);
    // The key joins the database's base name and the recipe number. For Recipes.mdb, in the next
    // test, the key is the number alone.
    EXPECT_EQ(view->pictureKey, QStringLiteral("Party12"));
    // Number 13 was never inserted, so the load returns no view at all instead of an empty one.
    EXPECT_FALSE(loadRecipeView(db, 13, context()));
}

TEST_F(RecipeViewTest, ClassificationAndMarks)
{
    // Holds the stored codes and what they must come out as. An Ignore of 1 sets the ignored flag
    // and 2 the imported flag; a null or unreadable value sets neither.
    struct Case
    {
        const char* name;
        QVariant category;
        QVariant style;
        QVariant ignore;
        QString categoryName;
        QString styleName;
        bool ignored;
        bool imported;
    };
    const Case cases[] = {
        {"plain codes", QStringLiteral("21"), QStringLiteral("21"), QStringLiteral("1"),
         QStringLiteral("Soups"), QStringLiteral("American"), true, false},
        {"style NONE shows no selection", QStringLiteral("23"), QStringLiteral("50"),
         QStringLiteral("2"), QStringLiteral("Desserts"), QString(), false, true},
        {"unknown codes show nothing", QStringLiteral("77"), QStringLiteral("5"), QVariant(),
         QString(), QString(), false, false},
        {"garbage codes", QStringLiteral("AB"), QVariant(), QStringLiteral("x"), QString(),
         QString(), false, false},
    };
    store::Connection db = makeDatabase(path(QStringLiteral("Recipes.mdb")));
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        insertRow(db, {{QStringLiteral("RecipeID"), id},
                       {QStringLiteral("Category"), c.category},
                       {QStringLiteral("Style"), c.style},
                       {QStringLiteral("Ignore"), c.ignore}});
        // The id moves on as soon as the load has used it, so the picture key below is compared
        // with id - 1, the record just loaded.
        const auto view = loadRecipeView(db, id++, context());
        ASSERT_TRUE(view);
        EXPECT_EQ(view->categoryName, c.categoryName);
        EXPECT_EQ(view->styleName, c.styleName);
        EXPECT_EQ(view->ignored, c.ignored);
        EXPECT_EQ(view->imported, c.imported);
        EXPECT_EQ(view->pictureKey, QString::number(id - 1));
    }
}

TEST(RecipeViewOven, ShownRoundedInTheUnitsSetting)
{
    struct Case
    {
        QVariant stored;
        bool metric;
        const char* shown;
    };
    // Stored values are in Fahrenheit. 357 goes to the nearest five, 355; 350 is 176.7 °C and
    // shows as 175; 400 is 204.4 °C and shows as 205. 1234 stays as it is, although the nearest
    // five would be 1235. Null, words and zero show nothing, and so does 32 in metric, since it
    // converts to 0 °C.
    const Case cases[] = {
        {350, false, "350"},
        {355, false, "355"},
        {357, false, "355"},
        {350, true, "175"},
        {400, true, "205"},
        {1234, false, "1234"},
        {0, false, ""},
        {QVariant(), false, ""},
        {QStringLiteral("hot"), true, ""},
        {32, true, ""},
        {QStringLiteral("375"), false, "375"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString() + (c.metric ? " metric" : " US"));
        EXPECT_EQ(ovenDisplay(c.stored, c.metric), QLatin1String(c.shown));
    }
    EXPECT_EQ(ovenCaption(false), QStringLiteral("Oven \u00B0F"));
    EXPECT_EQ(ovenCaption(true), QStringLiteral("Oven \u00B0C"));
}

TEST_F(RecipeViewTest, ServingsSettingShowsItsNumberAndRescalingScalesFromTheStoredServings)
{
    store::Connection db = makeDatabase(path(QStringLiteral("Recipes.mdb")));
    insertRow(db, {{QStringLiteral("RecipeID"), 1},
                   {QStringLiteral("Servings"), 4},
                   {QStringLiteral("Ingredients"), QStringLiteral("40~c sugar~")}});
    // The servings setting changes only the text in the box. The base servings and the quantities
    // stay those of the record until a rescale is asked for.
    auto view = loadRecipeView(db, 1, context(6));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->servingsText, QStringLiteral("6"));
    EXPECT_EQ(view->baseServings, 4);
    EXPECT_EQ(view->ingredients[0].quantity, QStringLiteral("2")) << "stored quantities shown";
    // Rescaling changes the rows in place by box over base: 2 cups × 6/4 gives 3. Passing the
    // shown 6 as the base too would leave the quantity at 2.
    ASSERT_EQ(units::rescaleIngredients(view->ingredients, view->servingsText, view->baseServings,
                                        context(6).notation),
              units::Rescale::Done);
    EXPECT_EQ(view->ingredients[0].quantity, QStringLiteral("3"));
}

TEST_F(RecipeViewTest, ABrokenRecordOpensAndSavesSoundValues)
{
    store::Connection db = makeDatabase(path(QStringLiteral("Recipes.mdb")));
    // The second ingredient, "40~ea", lacks its closing tilde. It is dropped on loading, and so
    // the save below writes back only the flour line.
    insertRow(db, {{QStringLiteral("RecipeID"), 3},
                   {QStringLiteral("Title"), QVariant()},
                   {QStringLiteral("Servings"), QStringLiteral("lots")},
                   {QStringLiteral("Oven"), QStringLiteral("hot")},
                   {QStringLiteral("Ingredients"), QStringLiteral("30~c flour~40~ea")},
                   {QStringLiteral("Directions"), QStringLiteral("Stir well")},
                   {QStringLiteral("ENERG_KCAL"), QStringLiteral("n/a")}});
    const auto view = loadRecipeView(db, 3, context());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->title, QString());
    EXPECT_EQ(view->baseServings, 0);
    EXPECT_EQ(view->ovenText, QString());
    EXPECT_EQ(view->directions, QStringLiteral("Stir well")) << "no marker: nothing dropped";
    EXPECT_EQ(view->ingredients.size(), 2) << "the complete line and the row for typing";
    EXPECT_EQ(view->nutrition[0], 0);

    // The draft takes over what the view could read. Servings, oven and energy are therefore saved
    // as 0 in place of the unreadable words.
    RecipeDraft draft = draftFromView(*view);
    draft.title = QStringLiteral("Rescued");
    const SaveContext save{m_lists, units::NotationSettings{}, core::HandheldKind::Palm, false};
    ASSERT_TRUE(saveRecipeUpdate(db, 3, draft, save));
    const auto stored = storedRow(db, 3);
    EXPECT_EQ(stored->value(QStringLiteral("Servings")).toInt(), 0);
    EXPECT_EQ(stored->value(QStringLiteral("Oven")).toInt(), 0);
    // Saving also puts the ingredient's words into capitals, flour to Flour, and sets the !!
    // marker in front of directions that had none.
    EXPECT_EQ(stored->value(QStringLiteral("Ingredients")).toString(),
              QStringLiteral("30~c Flour~"));
    EXPECT_EQ(stored->value(QStringLiteral("Directions")).toString(),
              QStringLiteral("!!Stir well"));
    EXPECT_EQ(stored->value(QStringLiteral("ENERG_KCAL")).toInt(), 0);
}

TEST_F(RecipeViewTest, WhatIsSavedLoadsBackAsTyped)
{
    store::Connection db = makeDatabase(path(QStringLiteral("Recipes.mdb")));
    RecipeDraft draft;
    draft.title = QStringLiteral("Soup");
    draft.categoryName = QStringLiteral("Soups");
    draft.styleName = QStringLiteral("Italian");
    draft.servingsText = QStringLiteral("2");
    draft.ovenText = QStringLiteral("180");
    draft.directions = QStringLiteral("Boil.\nServe.");
    draft.ingredients = {
        {QStringLiteral("1 1/2"), QStringLiteral("l"), QStringLiteral("Water"), {}},
        {QStringLiteral("1/3"), QStringLiteral("ts"), QStringLiteral("Salt"), {}},
        {}};
    // Save and load must both be metric. The typed 180 is then taken as Celsius, which is 356 °F,
    // and shows as 180 again.
    units::NotationSettings metric;
    metric.metric = true;
    const SaveContext save{m_lists, metric, core::HandheldKind::Palm, false};
    const qint64 id = saveNewRecipe(db, draft, save, RecordKind::Typed);

    const auto view = loadRecipeView(db, id, context(0, true));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->categoryName, QStringLiteral("Soups"));
    EXPECT_EQ(view->styleName, QStringLiteral("Italian"));
    EXPECT_EQ(view->ovenText, QStringLiteral("180"));
    EXPECT_EQ(view->ovenUnit, QStringLiteral("\u00B0C"));
    EXPECT_EQ(view->directions, draft.directions);
    // The draft's empty third row is not stored as a line. Loading adds its own row for typing, so
    // the count is three and not four.
    ASSERT_EQ(view->ingredients.size(), 3);
    EXPECT_EQ(view->ingredients[0].quantity, QStringLiteral("1") + kHalf);
    // 0x2153 is the single character ⅓. A third is no whole number of twentieths, yet it has to
    // come back as exactly this fraction.
    EXPECT_EQ(view->ingredients[1].quantity, QString(QChar(0x2153)));
}

} // namespace
