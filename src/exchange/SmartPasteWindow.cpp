/*
 * Sends the clipboard's text out through the window's three signals, one button for each section
 * of a recipe. A paste method first offers the clipboard to pasteWebPage; when the text is a
 * single web address, that reads the page and emits all three signals itself. Only when it returns
 * false does the method emit its own signal with the text.
 */
#include "exchange/SmartPasteWindow.h"

#include "core/HandlerGuard.h"
#include "core/Prompter.h"
#include "exchange/SmartPaste.h"
#include "exchange/WebImport.h"
#include "ui_SmartPasteWindow.h"

#include <QClipboard>
#include <QGuiApplication>

namespace exchange {

SmartPasteWindow::SmartPasteWindow(core::Prompter& prompter, core::HandlerGuard* guard,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window), m_prompter(prompter),
      m_ui(std::make_unique<Ui::SmartPasteWindow>())
{
    m_ui->setupUi(this);
    const auto button = [this, guard](QPushButton* pressed, const QString& label,
                                      void (SmartPasteWindow::*handler)()) {
        // The lambdas copy label and guard: both are parameters that are gone by the time of a
        // click.
        connect(pressed, &QPushButton::clicked, this,
                [=, this] { core::runUnder(guard, label, [=, this] { (this->*handler)(); }); });
    };
    button(m_ui->cmdTitle, QStringLiteral("cmdTitle"), &SmartPasteWindow::pasteTitle);
    button(m_ui->cmdIngredients, QStringLiteral("cmdIngredients"),
           &SmartPasteWindow::pasteIngredients);
    button(m_ui->cmdDirections, QStringLiteral("cmdDirections"),
           &SmartPasteWindow::pasteDirections);
    connect(m_ui->cmdClose, &QPushButton::clicked, this, &QWidget::hide);
}

SmartPasteWindow::~SmartPasteWindow() = default;

QString SmartPasteWindow::clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

bool SmartPasteWindow::pasteWebPage()
{
    const QString text = clipboardText().trimmed();
    // A space or line break inside means prose that merely begins with an address, so it is pasted
    // as text.
    if (!web::looksLikeWebAddress(text) || text.contains(u' ') || text.contains(u'\n'))
        return false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const web::PageRecipe read = web::readPageRecipe(text);
    QGuiApplication::restoreOverrideCursor();
    if (read.problem) {
        m_prompter.inform(read.problem->message, windowTitle(), core::Icon::Information);
        // A failed page still counts as handled; otherwise the caller would paste the bare address
        // as a title or directions.
        return true;
    }
    const editor::RecipeDraft draft = web::recipeDraft(*read.recipe, {}, {}, m_notation);
    emit titlePasted(draft.title);
    emit ingredientsPasted(draft.ingredients);
    emit directionsPasted(draft.directions);
    return true;
}

void SmartPasteWindow::pasteTitle()
{
    if (pasteWebPage())
        return;
    emit titlePasted(clipboardText());
}

void SmartPasteWindow::pasteIngredients()
{
    if (pasteWebPage())
        return;
    // Qualified because the member function of the same name hides the free one.
    emit ingredientsPasted(exchange::pasteIngredients(clipboardText(), m_notation));
}

void SmartPasteWindow::pasteDirections()
{
    if (pasteWebPage())
        return;
    emit directionsPasted(clipboardText());
}

} // namespace exchange
