#pragma once

#include "editor/PrintedRecipe.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QString>

#include <functional>
#include <optional>

class QPagedPaintDevice;
class QPainter;

namespace output {

// Page measures in twips (1/1440 inch).
struct PageMeasures
{
    double paperWidth = 12240; // Letter
    double paperHeight = 15840;
    double printableWidth = 12240;
    double printableHeight = 15840;

    double left() const { return (paperWidth - printableWidth) / 2 + 450; }  // L
    double top() const { return (paperHeight - printableHeight) / 2 + 250; } // T

    static PageMeasures of(const QPagedPaintDevice& device);
};

// Positions of the printed layout, in twips from the printable area's corner.
namespace layout {
inline constexpr double TitleY = 284;      // below T
inline constexpr double YieldY = 800;      // below T
inline constexpr double PrepY = 1100;      // below T
inline constexpr double RecipeIdY = 1400;  // below T
inline constexpr double IngredientsY = 2000; // below T
inline constexpr double QuantityX = 100;   // right of L
inline constexpr double UnitX = 1600;      // right of L
inline constexpr double WordsX = 2100;     // right of L
inline constexpr double DirectionsGap = 700;
inline constexpr double PictureX = 6500;
inline constexpr double PictureY = 2500;
inline constexpr double PictureWidth = 4000;
inline constexpr double PictureHeight = 3000;
inline constexpr double DirectionsBelowPicture = 5700;
inline constexpr double DirectionsLeft = 200;   // right of L
inline constexpr double DirectionsRight = 400;  // left of paper width - L
inline constexpr double SummaryX = 200;         // right of L
} // namespace layout

// The font the layout names; a system without it gets a serif font.
QFont printFont(int points, bool bold, bool italic);

// A printer's pen: the current position and font, text printed with or without
// ending the line, and a new page when a line would run past the bottom.
class PrintCursor
{
public:
    PrintCursor(QPainter& painter, QPagedPaintDevice& device);

    const PageMeasures& page() const { return m_page; }
    double x() const { return m_x; }
    double y() const { return m_y; }
    void moveTo(double x, double y);
    void setX(double x) { m_x = x; }
    void setY(double y) { m_y = y; }
    void setFont(int points, bool bold, bool italic);

    double textWidth(const QString& text) const;
    double lineHeight() const;
    void print(const QString& text, bool endLine = true);
    void printCentred(const QString& text, double y);
    void emptyLine() { print(QString()); }
    void drawPicture(const QImage& image, const QRectF& rect);

    // Word-wraps `text` between x1 and x2 from y, as WrapText prints it.
    void WrapText(const QString& text, double x1, double x2, double y);

    int pages() const { return m_pages; }

private:
    void keepOnPage();

    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    PageMeasures m_page;
    QFont m_font;
    double m_x = 0;
    double m_y = 0;
    int m_pages = 1;
};

// Prints one copy of a recipe from the current page on (Print_Click's layout).
void printRecipeCopy(PrintCursor& cursor, const editor::PrintedRecipe& printed);

// Prints the recipes into one document on `device`, each copy starting on a new
// page: the form a PDF file or a preview takes. Gives the number of pages.
int printRecipesDocument(QPagedPaintDevice& device, const QList<editor::PrintedRecipe>& recipes,
                         int copies);

// Prints each copy of each recipe as a print job of its own: `deviceForJob`
// gives the device of job n (0, 1, ...), on which a painter starts the job and
// ends it again; nothing stops the run. Gives the number of jobs printed.
using DeviceForJob = std::function<QPagedPaintDevice*(int job)>;
int printRecipeJobs(const DeviceForJob& deviceForJob, const QList<editor::PrintedRecipe>& recipes,
                    int copies);

// A Letter page with quarter-inch margins, the printable area of a PDF file.
QPageLayout letterLayout();

// Starts a print job's painter: drawing in twips from the printable corner.
void useTwips(QPainter& painter, const QPagedPaintDevice& device);

// Writes the recipes, `copies` times each, into a PDF file on Letter pages.
// False when the file could not be written.
bool printRecipesToPdf(const QString& path, const QList<editor::PrintedRecipe>& recipes, int copies);

} // namespace output
