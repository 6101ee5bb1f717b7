/*
 * Shows recipes in a print preview and prints them when the user confirms. The same paintRequested
 * handler serves the screen, a PDF file and a real printer, telling them apart by paint engine and
 * output format. Copies are made by painting the recipes repeatedly, not by the printer's own copy
 * count.
 */
#include "output/PrintPreviewDialog.h"

#include <QPaintEngine>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace output {

namespace {

// The preview paints through an engine of its own; a real job does not.
bool isPreview(QPrinter& printer)
{
    return printer.paintEngine() && printer.paintEngine()->type() == QPaintEngine::Picture;
}

} // namespace

bool printWithPreview(QWidget* parent, const QList<editor::PrintedRecipe>& recipes)
{
    if (recipes.isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(recipes.size() == 1 ? recipes.front().recipe.title
                                           : QStringLiteral("Recipes"));
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(QStringLiteral("Print Preview"));
    preview.resize(900, 1000);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&recipes](QPrinter* target) {
                         // One copy is enough on screen, whatever count is set.
                         if (isPreview(*target)) {
                             printRecipesDocument(*target, recipes, 1);
                             return;
                         }
                         const int copies = std::max(1, target->copyCount());
                         if (target->outputFormat() == QPrinter::PdfFormat) {
                             // One file holds every copy.
                             printRecipesDocument(*target, recipes, copies);
                             return;
                         }
                         // printRecipeJobs makes the copies itself, so the printer must not
                         // multiply them: with 3 set on both sides, each recipe would come out 9
                         // times.
                         target->setCopyCount(1);
                         printRecipeJobs([target](int) { return target; }, recipes, copies);
                         // Put back, because the printer belongs to the dialog's caller and
                         // outlives this job.
                         target->setCopyCount(copies);
                     });
    return preview.exec() == QDialog::Accepted;
}

} // namespace output
