/*
 * Lays recipes out in twips and paints them on a paged device, as one running document, as
 * separate print jobs or into a PDF file. Each route scales a painter that has begun with
 * useTwips() and gives every copy a fresh PrintCursor, which printRecipeCopy() moves down the
 * page. Fonts, measures and positions are all in twips, so the scaling has to come before the
 * first text. The cursor opens further pages itself and counts them for the document's page total.
 */
#include "output/RecipePrinter.h"

#include "core/SaveFile.h"
#include "output/RecipeText.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace output {

namespace {

const QString kFontName = QStringLiteral("TimesR");
constexpr double kTwipsPerInch = 1440;
constexpr double kTwipsPerPoint = 20;

} // namespace

// Needs a painter that has already begun. One unit becomes 1/1440 inch at any resolution: at 600
// dpi the factor is 600 / 1440, so 1440 units cover 600 dots.
void useTwips(QPainter& painter, const QPagedPaintDevice& device)
{
    painter.resetTransform();
    painter.scale(device.logicalDpiX() / kTwipsPerInch, device.logicalDpiY() / kTwipsPerInch);
}

// For letterLayout() the paper is 612 x 792 points, so 12240 x 15840 twips, and the printable area
// 576 x 756 points, so 11520 x 15120. left() is then 360 + 450 = 810 and top() 360 + 250 = 610.
PageMeasures PageMeasures::of(const QPagedPaintDevice& device)
{
    const QPageLayout layout = device.pageLayout();
    const QRectF paper = layout.fullRect(QPageLayout::Point);
    const QRectF printable = layout.paintRect(QPageLayout::Point);
    PageMeasures page;
    page.paperWidth = paper.width() * kTwipsPerPoint;
    page.paperHeight = paper.height() * kTwipsPerPoint;
    page.printableWidth = printable.width() * kTwipsPerPoint;
    page.printableHeight = printable.height() * kTwipsPerPoint;
    return page;
}

// A pixel size counts in painter units, so 10 points become 200 twips, and text widths and line
// heights measured with this font are in twips too.
QFont printFont(int points, bool bold, bool italic)
{
    QFont font(kFontName);
    if (!QFontDatabase::hasFamily(kFontName)) {
        font = QFont(QStringLiteral("serif"));
        font.setStyleHint(QFont::Serif);
    }
    // Sizes in twips: the painter draws in twips.
    font.setPixelSize(int(points * kTwipsPerPoint));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

PrintCursor::PrintCursor(QPainter& painter, QPagedPaintDevice& device)
    : m_painter(painter), m_device(device), m_page(PageMeasures::of(device)),
      m_font(printFont(10, false, false))
{
    m_painter.setFont(m_font);
}

void PrintCursor::moveTo(double x, double y)
{
    m_x = x;
    m_y = y;
}

void PrintCursor::setFont(int points, bool bold, bool italic)
{
    m_font = printFont(points, bold, italic);
    m_painter.setFont(m_font);
}

double PrintCursor::textWidth(const QString& text) const
{
    return QFontMetricsF(m_font, &m_device).horizontalAdvance(text);
}

double PrintCursor::lineHeight() const
{
    return QFontMetricsF(m_font, &m_device).height();
}

// Leaves x alone, so a column goes on at its place on the new page. The test against top() lets a
// line taller than the page print where it is instead of leaving a blank page first.
void PrintCursor::keepOnPage()
{
    // Text that would run past the bottom continues on a new page.
    if (m_y + lineHeight() <= m_page.printableHeight || m_y <= m_page.top())
        return;
    m_device.newPage();
    ++m_pages;
    m_y = m_page.top();
}

// m_y is the top of the line; the ascent is added because drawText() wants the baseline. Empty
// text draws nothing but can still end a line. Ending a line puts x back to 0, not to where the
// line began, so callers set x again for each line.
void PrintCursor::print(const QString& text, bool endLine)
{
    keepOnPage();
    if (!text.isEmpty())
        m_painter.drawText(QPointF(m_x, m_y + QFontMetricsF(m_font, &m_device).ascent()), text);
    if (endLine) {
        m_y += lineHeight();
        m_x = 0;
    } else {
        m_x += textWidth(text);
    }
}

void PrintCursor::printCentred(const QString& text, double y)
{
    moveTo((m_page.paperWidth - textWidth(text)) / 2, y);
    print(text);
}

void PrintCursor::drawPicture(const QImage& image, const QRectF& rect)
{
    m_painter.drawImage(rect, image);
}

void PrintCursor::WrapText(const QString& text, double x1, double x2, double y)
{
    moveTo(x1, y);
    const WrappedText wrapped =
        wrapWords(text, [&](const QString& line) { return textWidth(line) <= x2 - x1; });
    for (const QString& line : wrapped.lines) {
        setX(x1);
        print(line);
    }
    if (!wrapped.last.isEmpty()) {
        setX(x1);
        print(wrapped.last);
    }
}

void printRecipeCopy(PrintCursor& cursor, const editor::PrintedRecipe& printed)
{
    const editor::RecipeView& recipe = printed.recipe;
    const PageMeasures& page = cursor.page();
    const double left = page.left();
    const double top = page.top();

    cursor.emptyLine();
    cursor.setFont(16, true, false);
    cursor.printCentred(recipe.title, top + layout::TitleY);
    cursor.setFont(10, false, true);
    cursor.printCentred(yieldLine(recipe.servingsText), top + layout::YieldY);
    cursor.printCentred(preparationLine(recipe), top + layout::PrepY);
    cursor.printCentred(recipeIdLine(recipe.recipeId), top + layout::RecipeIdY);

    cursor.setY(top + layout::IngredientsY);
    cursor.setFont(10, false, false);
    // The three columns share one y: only the last print ends the line. If the first one moves to
    // a new page, the others follow it there.
    for (qsizetype i = 0; i < listedIngredientCount(recipe); ++i) {
        const units::IngredientRow& row = recipe.ingredients.at(i);
        cursor.setX(left + layout::QuantityX);
        cursor.print(paddedQuantity(row.quantity), false);
        cursor.setX(left + layout::UnitX);
        cursor.print(row.unit, false);
        cursor.setX(left + layout::WordsX);
        cursor.print(row.words);
    }

    // With a picture, which ends at 2500 + 3000 = 5500, the directions start at 5700 or lower.
    // Ingredients ending at 4900 would put them at 5600, so they move down to 5700.
    double directionsY = cursor.y() + layout::DirectionsGap;
    if (printed.picture && !printed.picture->isNull()) {
        cursor.drawPicture(*printed.picture,
                           QRectF(layout::PictureX, layout::PictureY, layout::PictureWidth,
                                  layout::PictureHeight));
        directionsY = std::max(directionsY, layout::DirectionsBelowPicture);
    }
    cursor.setX(left + 100);
    cursor.WrapText(recipe.directions, left + layout::DirectionsLeft,
                    page.paperWidth - left - layout::DirectionsRight, directionsY);

    cursor.setFont(10, false, true);
    cursor.emptyLine();
    cursor.emptyLine();
    cursor.setX(left + layout::SummaryX);
    cursor.print(kEnergyPrefix + energyFigures(recipe.nutrition));
    cursor.setX(left + layout::SummaryX);
    cursor.print(kNutrientPrefix + nutrientFigures(recipe.nutrition));
}

int printRecipesDocument(QPagedPaintDevice& device, const QList<editor::PrintedRecipe>& recipes,
                         int copies)
{
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    useTwips(painter, device);
    int pages = 0;
    for (const editor::PrintedRecipe& printed : recipes) {
        for (int copy = 0; copy < copies; ++copy) {
            // Painting begins on a first page, so only later copies ask for one. Two one-page
            // recipes with two copies each give 4 pages and 3 breaks.
            if (pages > 0)
                device.newPage();
            PrintCursor cursor(painter, device);
            printRecipeCopy(cursor, printed);
            pages += cursor.pages();
        }
    }
    painter.end();
    return pages;
}

int printRecipeJobs(const DeviceForJob& deviceForJob, const QList<editor::PrintedRecipe>& recipes,
                    int copies)
{
    int jobs = 0;
    for (const editor::PrintedRecipe& printed : recipes) {
        for (int copy = 0; copy < copies; ++copy) {
            // The number passed is the count of jobs finished so far, so after a failed copy the
            // next one asks for the same number again.
            QPagedPaintDevice* device = deviceForJob(jobs);
            QPainter painter;
            if (!device || !painter.begin(device))
                continue; // a printer failure ends this copy; the next is tried
            useTwips(painter, *device);
            PrintCursor cursor(painter, *device);
            printRecipeCopy(cursor, printed);
            if (painter.end())
                ++jobs;
        }
    }
    return jobs;
}

bool printRecipesToPdf(const QString& path, const QList<editor::PrintedRecipe>& recipes, int copies)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        // The writer has its own block so that it is gone before the file it writes to is
        // committed.
        QPdfWriter writer(&file);
        writer.setResolution(int(kTwipsPerInch));
        writer.setPageLayout(letterLayout());
        writer.setTitle(recipes.size() == 1 ? recipes.front().recipe.title
                                            : QStringLiteral("Recipes"));
        writer.setCreator(QStringLiteral("Saporia Zestra Companion"));
        // Returning without a commit discards the output and leaves an earlier file at this path
        // as it was. An empty recipe list also gives 0 pages but is no failure.
        if (printRecipesDocument(writer, recipes, copies) == 0 && !recipes.isEmpty())
            return false;
    }
    return core::commitSaveFile(file);
}

QPageLayout letterLayout()
{
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                       QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
}

} // namespace output
