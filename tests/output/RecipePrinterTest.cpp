/*
 * Prints sample recipes to PDF and reads the result back with the command line tools pdftotext and
 * pdfinfo, so the checks look at finished pages and not at layout calls. Most tests go through
 * printed(), which writes one file and gives its path to the text, page count or position helper.
 * Separate print jobs are tested by handing printRecipeJobs a function that supplies one PDF
 * writer per job. The program has its own main because the application object must exist before
 * any page is laid out.
 */
#include "output/RecipePrinter.h"

#include "OutputFixture.h"
#include "support/TempDir.h"

#include <QGuiApplication>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>

#include <memory>

namespace {

// Waits up to a minute for the program to end. If it cannot be started, the output is empty, and
// the test then fails on missing text or a page count of -1.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString& pdf)
{
    // The -layout option keeps text that stands side by side on one output line, which the checks
    // for columns and whole lines rely on. The final "-" sends the text to standard output.
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// Gives -1 when pdfinfo prints no page count, a number that no test expects.
int pdfPages(const QString& pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The top of the first word `word` on the first page, in points, from
// pdftotext's word boxes.
double wordTop(const QString& pdf, const QString& word)
{
    const QString boxes = run(QStringLiteral("pdftotext"),
                              {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                               QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    // The tool writes each word as an element with its box in the attributes. The pattern takes
    // yMin, skips to the end of the tag and then needs the entire word up to the closing tag, so
    // "Peel" does not match "Peeling". Heights count downwards from the top of the page, and -1
    // means the word was not found.
    const QRegularExpression box(QStringLiteral("yMin=\"([0-9.]+)\"[^>]*>") +
                                 QRegularExpression::escape(word) + QStringLiteral("</word>"));
    const QRegularExpressionMatch m = box.match(boxes);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

class RecipePrinterTest : public TempDirTest
{
protected:
    // Several calls in one test overwrite each other's file unless they pass different names, so a
    // test that compares two PDFs has to name them. The path is returned even when printing
    // failed; the failed expectation is then already recorded.
    QString printed(const QList<editor::PrintedRecipe>& recipes, int copies = 1,
                    const QString& name = QStringLiteral("out.pdf"))
    {
        const QString pdf = path(name);
        EXPECT_TRUE(output::printRecipesToPdf(pdf, recipes, copies));
        return pdf;
    }

    static editor::PrintedRecipe page(const editor::RecipeView& view,
                                      std::optional<QImage> picture = std::nullopt)
    {
        return {view, std::move(picture)};
    }
};

TEST_F(RecipePrinterTest, HeaderIngredientsDirectionsAndSummary)
{
    const QString text = pdfText(printed({page(outputtest::sampleRecipe())}));
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Gives the first line that contains the text, or an empty string. A non-empty result
    // therefore means "found", and a found line can be searched further for what shares it.
    const auto lineWith = [&](const QString& part) {
        const QStringList found = lines.filter(part);
        return found.isEmpty() ? QString() : found.front();
    };
    EXPECT_FALSE(lineWith(QStringLiteral("Apple Crumble")).isEmpty());
    EXPECT_FALSE(lineWith(QStringLiteral("Yield: 4 Servings")).isEmpty());
    EXPECT_FALSE(
        lineWith(QStringLiteral("Preparation Time : 1 hr Oven Temperature : 350\u00B0F")).isEmpty() &&
        lineWith(QStringLiteral("Oven Temperature : 350\u00B0F")).isEmpty());
    EXPECT_FALSE(lineWith(QStringLiteral("Recipe ID: 12")).isEmpty());

    // Three columns: quantity, unit, words.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("1\u2153\\s+c\\s+Flour")).match(text).hasMatch());
    // The width of the gap between columns depends on the fonts, so any run of white space is
    // accepted between the parts.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\u00BD\\s+ts\\s+Salt")).match(text).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("12\\s+ea\\s+Apples")).match(text).hasMatch());

    // A single line break flows on; the empty line starts a new line.
    EXPECT_FALSE(lineWith(QStringLiteral("Peel the apples. Slice them.")).isEmpty());
    EXPECT_TRUE(lineWith(QStringLiteral("Peel the apples.")).contains(QStringLiteral("Slice")));
    // Together with the check above, this pins both rules: the first two sentences share a line,
    // and the text after the empty line does not join them.
    EXPECT_FALSE(lineWith(QStringLiteral("Slice them.")).contains(QStringLiteral("Bake")));
    EXPECT_FALSE(lineWith(QStringLiteral("Bake.")).isEmpty());

    // The shares come from the sample's grams at 4 calories for carbohydrate and protein and 9 for
    // fat: 30 x 4 = 120 of 250 is 48%, 5 x 4 = 20 is 8%, and 10 x 9 = 90 is 36%.
    EXPECT_FALSE(lineWith(QStringLiteral("Nutritional Content per serving: 250 calories of which "
                                         "48% from Carb, 8% from Protein and 36% from Fat."))
                     .isEmpty());
    EXPECT_FALSE(lineWith(QStringLiteral("Total Fat: 10g, Sat Fat: 3g, Carbohydrate: 30g, Protein: "
                                         "5g, Fiber: 2g, Sodium: 400mg, Cholesterol: 20mg"))
                     .isEmpty());
    EXPECT_EQ(pdfPages(path(QStringLiteral("out.pdf"))), 1);
}

TEST_F(RecipePrinterTest, NoOvenAndNoEnergy)
{
    editor::RecipeView view = outputtest::sampleRecipe();
    // The unit stays set, so an empty temperature text alone has to drop the whole oven part.
    view.ovenText.clear();
    // With zero calories there is nothing to divide by. The shares must read 0% although the grams
    // are not zero.
    view.nutrition = {0, 5, 10, 3, 30, 2, 400, 20};
    const QString text = pdfText(printed({page(view)}));
    EXPECT_TRUE(text.contains(QStringLiteral("Preparation Time : 1 hr")));
    EXPECT_FALSE(text.contains(QStringLiteral("Oven")));
    EXPECT_TRUE(text.contains(
        QStringLiteral("0 calories of which 0% from Carb, 0% from Protein and 0% from Fat.")));
}

TEST_F(RecipePrinterTest, PicturePushesTheDirectionsDown)
{
    QImage picture(200, 150, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString without = printed({page(outputtest::sampleRecipe())}, 1, QStringLiteral("a.pdf"));
    const QString with =
        printed({page(outputtest::sampleRecipe(), picture)}, 1, QStringLiteral("b.pdf"));
    // 5700 twips below the printable corner (a quarter inch down): 303 points.
    const double belowPicture = 5700 / 20.0 + 18;
    // Without a picture the directions start more than 20 points higher, which proves that the
    // picture is what moves them. The one point of slack in the next check allows for the
    // difference between a word's box and its line.
    EXPECT_LT(wordTop(without, QStringLiteral("Peel")), belowPicture - 20);
    EXPECT_GE(wordTop(with, QStringLiteral("Peel")), belowPicture - 1);
    EXPECT_GT(wordTop(with, QStringLiteral("Peel")), 0);
}

TEST_F(RecipePrinterTest, LongDirectionsWrapWithinThePageAndOverflow)
{
    editor::RecipeView view = outputtest::sampleRecipe();
    QString directions;
    for (int i = 0; i < 1500; ++i)
        directions += QStringLiteral("word%1 ").arg(i);
    view.directions = directions;
    // The title has no space to wrap at and ends in markup characters and a control character. It
    // must not disturb the directions, which are checked word by word below.
    view.title = QString(300, QLatin1Char('T')) + QStringLiteral("<&>\x01");
    const QString pdf = printed({page(view)});
    // The exact number of pages depends on the fonts installed, so only the overflow itself is
    // required.
    EXPECT_GE(pdfPages(pdf), 2);
    const QString text = pdfText(pdf);
    // Every word is printed once, in order.
    QRegularExpressionMatchIterator words = QRegularExpression(QStringLiteral("word(\\d+)")).globalMatch(text);
    // Each number must equal its position in the output, so a word lost or repeated at a page
    // break shifts every later comparison. The total after the loop catches words missing at the
    // end.
    int expected = 0;
    while (words.hasNext())
        EXPECT_EQ(words.next().captured(1).toInt(), expected++);
    EXPECT_EQ(expected, 1500);
    // The summary follows the directions on the last page.
    EXPECT_TRUE(text.contains(QStringLiteral("Total Fat: 10g")));
}

TEST_F(RecipePrinterTest, CopiesArePrintJobsOfTheirOwn)
{
    editor::RecipeView second = outputtest::sampleRecipe();
    second.recipeId = 13;
    second.title = QStringLiteral("Bread");
    // Owns the writers while printRecipeJobs uses the plain pointers it is given. As each writer
    // is held by a unique_ptr, it stays at its address when the vector grows.
    std::vector<std::unique_ptr<QPdfWriter>> jobs;
    const int jobCount = output::printRecipeJobs(
        [&](int job) {
            jobs.push_back(std::make_unique<QPdfWriter>(path(QStringLiteral("job%1.pdf").arg(job))));
            // The layout is set before the writer is handed over, so it already applies to the
            // first page.
            jobs.back()->setPageLayout(output::letterLayout());
            return jobs.back().get();
        },
        {page(outputtest::sampleRecipe()), page(second)}, 2);
    // Two recipes with two copies each make four jobs, numbered 0 to 3. Both copies of a recipe
    // come before the next recipe.
    EXPECT_EQ(jobCount, 4);
    jobs.clear(); // ends the files
    const QStringList titles = {QStringLiteral("Apple Crumble"), QStringLiteral("Apple Crumble"),
                                QStringLiteral("Bread"), QStringLiteral("Bread")};
    for (int job = 0; job < 4; ++job) {
        const QString file = path(QStringLiteral("job%1.pdf").arg(job));
        EXPECT_EQ(pdfPages(file), 1);
        const QString text = pdfText(file);
        EXPECT_TRUE(text.contains(titles[job])) << job;
        EXPECT_TRUE(text.contains(QStringLiteral("Total Fat:"))) << job;
    }

    // Into one file, each copy starts on a page of its own.
    const QString both = printed({page(outputtest::sampleRecipe())}, 2);
    EXPECT_EQ(pdfPages(both), 2);
    EXPECT_EQ(pdfText(both).count(QStringLiteral("Apple Crumble")), 2);
}

} // namespace

int main(int argc, char** argv)
{
    // Pages are laid out with fonts, which need a GUI application; none needs a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable is read when the application is constructed, so it has to be set
    // before this line. A value already in the environment is kept.
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
