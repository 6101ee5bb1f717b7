/*
 * Holds the exact plain and HTML mail bodies expected for one sample recipe, then checks escaping,
 * titles with line breaks, batches and very long directions. The two constants follow the fields
 * of outputtest::sampleRecipe(), so a change to that recipe has to be carried into both. The later
 * tests change a copy of the recipe and look for fragments, or compare the builder with the free
 * functions, which the constants already pin down.
 */
#include "output/MailBody.h"

#include "OutputFixture.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// The quantity is right-aligned in seven characters, so "12" gets five spaces before it, and tabs
// separate the columns. The percentages fit the grams: 30 g carbohydrate at 4 calories is 120 of
// 250, or 48%, and 10 g fat at 9 is 90, or 36%.
const QString kPlain = QStringLiteral(
    "\r\n"
    "Apple Crumble\r\n"
    "Yield: 4 Servings\r\n"
    "Preparation Time : 1 hr    Oven Temperature : 350\u00B0F\r\n"
    "Recipe ID: 12\r\n\r\n\r\n"
    "  1 1/3\tc \tFlour\r\n"
    "      \u00BD\tts\tSalt\r\n"
    "     12\tea\tApples\r\n"
    "\r\n\r\n\r\n\r\n"
    "Peel the apples. Slice them.\r\nBake.\r\n"
    "\r\n\r\n"
    "\r\n\r\n"
    "Nutritional Content per serving: 250 calories of which 48% from Carb, 8% from Protein "
    "and 36% from Fat.\r\n"
    "Total Fat: 10g, Sat Fat: 3g, Carbohydrate: 30g, Protein: 5g, Fiber: 2g, Sodium: 400mg, "
    "Cholesterol: 20mg\r\n\r\n");

// The quantities lose their padding here, while the unit "c " keeps its trailing space as in the
// plain body.
const QString kHtml = QStringLiteral(
    "&nbsp;</font><font SIZE=\"5\" color=\"#0000FF\"><p><u><b>Apple Crumble</b></u></p></font><br>"
    "Yield: 4 Servings<br>"
    "Preparation Time : 1 hr    Oven Temperature : 350\u00B0F<br>"
    "Recipe ID: 12<br><br><br>"
    "<p><font SIZE=\"2\"><br></font><font face=\"Tahoma\" size=\"2\">"
    "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" style=\"border-collapse: collapse\" "
    "bordercolor=\"#0000FF\">"
    "<tr><td width=\"20%\">1 1/3</td><td width=\"15%\">c </td><td width=\"65%\">Flour</td></tr>"
    "<tr><td width=\"20%\">\u00BD</td><td width=\"15%\">ts</td><td width=\"65%\">Salt</td></tr>"
    "<tr><td width=\"20%\">12</td><td width=\"15%\">ea</td><td width=\"65%\">Apples</td></tr>"
    "</table></font> <br><br>"
    "Peel the apples. Slice them.<br>Bake.<br><br><br>"
    "<i>Nutritional Content per serving: 250 calories of which 48% from Carb, 8% from Protein "
    "and 36% from Fat.</i><br>"
    "<i>Total Fat: 10g, Sat Fat: 3g, Carbohydrate: 30g, Protein: 5g, Fiber: 2g, Sodium: 400mg, "
    "Cholesterol: 20mg</i><hr><br>");

TEST(MailBody, OneRecipeAsPlainText)
{
    EXPECT_EQ(output::plainMailBody(outputtest::sampleRecipe()), kPlain);
}

TEST(MailBody, OneRecipeAsHtml)
{
    EXPECT_EQ(output::htmlMailBody(outputtest::sampleRecipe()), kHtml);
}

TEST(MailBody, HtmlInTheRecipeIsShownNotObeyed)
{
    editor::RecipeView view = outputtest::sampleRecipe();
    view.title = QStringLiteral("Fish & <script>alert(1)</script>");
    view.ingredients[0].words = QStringLiteral("<b>bold</b> \"flour\"");
    view.prepTime = QStringLiteral("<1 hr");
    view.directions = QStringLiteral("Mix </table> well.");
    const QString html = output::htmlMailBody(view);
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
    // The title is wrapped in a bold tag of the body's own, so the check looks for the
    // ingredient's text right after the tag.
    EXPECT_FALSE(html.contains(QStringLiteral("<b>bold")));
    // The one closing tag is that of the ingredient table; an unescaped one from the directions
    // would make two.
    EXPECT_EQ(html.count(QStringLiteral("</table>")), 1);
    EXPECT_TRUE(html.contains(QStringLiteral("Fish &amp; &lt;script&gt;alert(1)&lt;/script&gt;")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;bold&lt;/b&gt; &quot;flour&quot;")));
    EXPECT_TRUE(html.contains(QStringLiteral("Preparation Time : &lt;1 hr")));
    // The plain body keeps the text as typed.
    EXPECT_TRUE(output::plainMailBody(view).contains(view.title));
}

TEST(MailBody, LineBreaksInATitleCannotBreakTheBody)
{
    editor::RecipeView view = outputtest::sampleRecipe();
    view.title = QStringLiteral("Two\r\nLines\x07");
    // CR, LF and the control character each become one space, hence two spaces inside the title
    // and one at its end.
    EXPECT_TRUE(output::plainMailBody(view).startsWith(QStringLiteral("\r\nTwo  Lines \r\n")));
}

TEST(MailBody, BatchCollectsRecipesAndSingleMailsStartAfresh)
{
    editor::RecipeView a = outputtest::sampleRecipe();
    editor::RecipeView b = a;
    b.recipeId = 13;
    b.title = QStringLiteral("Bread");
    editor::RecipeView c = a;
    c.recipeId = 14;
    c.title = QStringLiteral("Cake");

    output::MailBodyBuilder builder;
    builder.add(a, false);
    builder.add(b, false); // two single mails: the second carries only its recipe
    EXPECT_EQ(builder.body(), output::plainMailBody(b));

    // Flag 1 makes the next recipe start a new body, which drops the single mail of b; the flag
    // then reads 2 and the recipes that follow are appended.
    builder.setBatchFlag(1);
    for (const auto& recipe : {a, b, c})
        builder.add(recipe, false);
    EXPECT_EQ(builder.batchFlag(), 2);
    EXPECT_EQ(builder.body(),
              output::plainMailBody(a) + output::plainMailBody(b) + output::plainMailBody(c));

    // Flag 0 ends the batch, so c replaces the three collected recipes instead of joining them.
    builder.setBatchFlag(0);
    builder.add(c, true);
    EXPECT_EQ(builder.body(), output::htmlMailBody(c));
}

TEST(MailBody, HugeDirectionsStayWhole)
{
    editor::RecipeView view = outputtest::sampleRecipe();
    QString words;
    // The phrase has 24 characters, so the loop stops after 4167 copies at 100008 characters.
    while (words.size() < 100000)
        words += QStringLiteral("stir gently <and> taste ");
    view.directions = words;
    QElapsedTimer timer;
    timer.start();
    const QString body = output::plainMailBody(view);
    EXPECT_LT(timer.elapsed(), 2000);
    // A word cut in two by line wrapping, or text dropped at a limit, would lower the count.
    EXPECT_EQ(body.count(QStringLiteral("taste")), words.count(QStringLiteral("taste")));
}

} // namespace
