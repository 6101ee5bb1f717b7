#pragma once

#include "units/IngredientRow.h"
#include "units/QuantityNotation.h"

#include <QWidget>
#include <memory>

namespace Ui {
class SmartPasteWindow;
}

namespace core {
class HandlerGuard;
class Prompter;
} // namespace core

namespace exchange {

// The smart-paste window `frmSmartPaste` ("Paste Recipe"): it stands beside the
// new-recipe form and hands it the clipboard's text one section at a time. The
// form connects the three signals to its title box, directions box and
// ingredient grid (the rows replace the grid's rows; the grid adds its empty row
// for typing).
class SmartPasteWindow final : public QWidget
{
    Q_OBJECT

public:
    // The buttons run under `guard` when one is given; a web page that gives
    // no recipe is reported through `prompter`.
    explicit SmartPasteWindow(core::Prompter& prompter, core::HandlerGuard* guard = nullptr,
                              QWidget* parent = nullptr);
    ~SmartPasteWindow() override;

    void setNotation(const units::NotationSettings& notation) { m_notation = notation; }

signals:
    void titlePasted(const QString& title);
    void ingredientsPasted(const units::IngredientRows& rows);
    void directionsPasted(const QString& directions);

public slots:
    void pasteTitle();
    void pasteIngredients();
    void pasteDirections();

private:
    static QString clipboardText();
    // A web address on the clipboard: the page's recipe fills title, ingredients
    // and directions at once, whichever button was pressed. False when the
    // clipboard holds something else.
    bool pasteWebPage();

    core::Prompter& m_prompter;
    std::unique_ptr<Ui::SmartPasteWindow> m_ui;
    units::NotationSettings m_notation;
};

} // namespace exchange
