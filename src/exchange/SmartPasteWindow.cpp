#include "exchange/SmartPasteWindow.h"

#include "exchange/SmartPaste.h"
#include "ui_SmartPasteWindow.h"

#include <QClipboard>
#include <QGuiApplication>

namespace exchange {

SmartPasteWindow::SmartPasteWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_ui(std::make_unique<Ui::SmartPasteWindow>())
{
    m_ui->setupUi(this);
    connect(m_ui->cmdTitle, &QPushButton::clicked, this, &SmartPasteWindow::pasteTitle);
    connect(m_ui->cmdIngredients, &QPushButton::clicked, this, &SmartPasteWindow::pasteIngredients);
    connect(m_ui->cmdDirections, &QPushButton::clicked, this, &SmartPasteWindow::pasteDirections);
    connect(m_ui->cmdClose, &QPushButton::clicked, this, &QWidget::hide);
}

SmartPasteWindow::~SmartPasteWindow() = default;

QString SmartPasteWindow::clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

void SmartPasteWindow::pasteTitle()
{
    emit titlePasted(clipboardText());
}

void SmartPasteWindow::pasteIngredients()
{
    emit ingredientsPasted(exchange::pasteIngredients(clipboardText(), m_notation));
}

void SmartPasteWindow::pasteDirections()
{
    emit directionsPasted(clipboardText());
}

} // namespace exchange
