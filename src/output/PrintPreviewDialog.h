#pragma once

#include "output/RecipePrinter.h"

#include <QList>

class QWidget;

namespace output {

// Printing as the user sees it: a preview of the recipes on Letter pages with
// the print dialog behind its Print button. The copies chosen there apply to
// every recipe; on a printer every copy of every recipe is a print job of its
// own, while printing into a PDF file writes them all into that one file.
// False when the user closed the preview or cancelled the print dialog.
bool printWithPreview(QWidget* parent, const QList<editor::PrintedRecipe>& recipes);

} // namespace output
