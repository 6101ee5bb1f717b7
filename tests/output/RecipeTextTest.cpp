/*
 * Checks the functions that turn a recipe into lines of text, comparing their results with exact
 * strings. The wrapping tests cover short inputs in a table, a long text whose lines are measured,
 * and the HTML form. The last test covers the single pieces of header and summary, including how
 * figures are padded and rounded.
 */
#include "output/RecipeText.h"

#include "OutputFixture.h"

#include <gtest/gtest.h>

namespace {

// One input with its expected result in plain form. The name is shown with a failure, as the
// inputs differ mostly in characters that cannot be seen.
struct WrapCase
{
    const char* name;
    QString text;
    QString plain;
};

// The cases fix one rule for line breaks: a break after a word counts as a space, while a break
// right after a space or another break ends the line. Spaces at either end of a line are dropped.
TEST(WrapTextMail, LineBreaksFlowOrEndTheLine)
{
    const WrapCase cases[] = {
        {"empty", QString(), QString()},
        {"one word has no line end", QStringLiteral("one"), QStringLiteral("one")},
        {"a line ends", QStringLiteral("one two"), QStringLiteral("one two\r\n")},
        {"single break flows", QStringLiteral("one\r\ntwo"), QStringLiteral("one two\r\n")},
        {"lone LF flows too", QStringLiteral("one\ntwo"), QStringLiteral("one two\r\n")},
        {"empty line ends the line", QStringLiteral("one\r\n\r\ntwo"),
         QStringLiteral("one\r\ntwo\r\n")},
        {"break after a space ends the line", QStringLiteral("one \r\ntwo"),
         QStringLiteral("one\r\ntwo\r\n")},
        {"control characters are spaces", QStringLiteral("one\ttwo\x01three"),
         QStringLiteral("one two three\r\n")},
        {"runs of spaces collapse", QStringLiteral("  one    two  "),
         QStringLiteral("one two\r\n")},
        {"a caret is text", QStringLiteral("a^^b c"), QStringLiteral("a^^b c\r\n")},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(output::WrapTextMail(c.text, false), c.plain);
    }
}

TEST(WrapTextMail, LinesStayWithinEightyCharactersUnlessOneWordIsLonger)
{
    QString text;
    // Word lengths run from 1 to 13 and start again, 1380 letters in all. With the spaces that
    // fills about 20 lines of 80, well above the 10 asked for below, and puts line ends at many
    // different offsets.
    for (int i = 0; i < 200; ++i)
        text += QString(1 + i % 13, QLatin1Char('a' + i % 26)) + QLatin1Char(' ');
    const QString longWord(95, QLatin1Char('x'));
    text += longWord + QStringLiteral(" end");

    // A closing line end leaves an empty last entry in the list. It passes the checks in the loop
    // and vanishes in simplified().
    const QStringList lines = output::WrapTextMail(text, false).split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 10);
    for (const QString& line : lines) {
        if (line != longWord) {
            EXPECT_LE(line.size(), 80) << line.toStdString();
        }
        EXPECT_FALSE(line.startsWith(QLatin1Char(' ')));
    }
    // An entry equal to the long word shows that it was neither cut at 80 nor joined with its
    // neighbours.
    EXPECT_TRUE(lines.contains(longWord));
    // Every word survives, in order.
    EXPECT_EQ(lines.join(QLatin1Char(' ')).simplified(), text.simplified());
}

TEST(WrapTextMail, HtmlLinesEndInBreaksAndAreEscapedAfterWrapping)
{
    // 78 characters of text with "<" counts as 78, not as its escaped length.
    const QString text = QString(76, QLatin1Char('a')) + QStringLiteral(" <b two");
    // The first line has 76 + 1 + 2 = 79 characters, and " two" would bring it to 83, so the break
    // falls before "two". Counted after escaping, "&lt;b" would already reach 82 and move down
    // too. The word carried over gets no closing break, unlike the "z" after an empty line below.
    EXPECT_EQ(output::WrapTextMail(text, true),
              QString(76, QLatin1Char('a')) + QStringLiteral(" &lt;b<br>two"));
    EXPECT_EQ(output::WrapTextMail(QStringLiteral("x & y\r\n\r\nz"), true),
              QStringLiteral("x &amp; y<br>z<br>"));
}

TEST(RecipeText, PiecesOfTheHeaderAndSummary)
{
    editor::RecipeView view = outputtest::sampleRecipe();
    // Quantities are set to the right in seven characters: "1 1/3" has five and gets two spaces,
    // "12 1/16" fills the width, and an empty one becomes seven spaces.
    EXPECT_EQ(output::paddedQuantity(QStringLiteral("1 1/3")), QStringLiteral("  1 1/3"));
    EXPECT_EQ(output::paddedQuantity(QStringLiteral("12 1/16")), QStringLiteral("12 1/16"));
    EXPECT_EQ(output::paddedQuantity(QString()), QStringLiteral("       "));
    EXPECT_EQ(output::preparationLine(view),
              QStringLiteral("Preparation Time : 1 hr    Oven Temperature : 350\u00B0F"));
    view.ovenText.clear();
    // The three spaces that follow the time stay even when no oven part comes after them.
    EXPECT_EQ(output::preparationLine(view), QStringLiteral("Preparation Time : 1 hr   "));

    EXPECT_EQ(output::energyFigures(view.nutrition),
              QStringLiteral("250 calories of which 48% from Carb, 8% from Protein and 36% from Fat."));
    // Halves round up: 2.5 gives 3, where rounding to even would give 2, and 1234.5 gives 1235.
    // The text starts with the bare fat figure, without its label.
    EXPECT_EQ(output::nutrientFigures({0, 1.5, 2.5, 0.4, 0, 0, 1234.5, 0}),
              QStringLiteral("3g, Sat Fat: 0g, Carbohydrate: 0g, Protein: 2g, Fiber: 0g, Sodium: "
                             "1235mg, Cholesterol: 0mg"));
    EXPECT_EQ(output::energyFigures({0, 5, 10, 3, 30, 2, 400, 20}),
              QStringLiteral("0 calories of which 0% from Carb, 0% from Protein and 0% from Fat."));
}

} // namespace
