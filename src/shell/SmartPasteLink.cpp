/*
 * Links the new-recipe form's two smart-paste signals to a paste window that it owns. The first
 * request creates the window and connects its three pasted sections to the form; later requests
 * reuse it, and finishing a recipe only hides it.
 */
#include "shell/SmartPasteLink.h"

#include "core/AppState.h"
#include "core/HandlerGuard.h"
#include "editor/NewRecipeForm.h"
#include "editor/WindowGeometry.h"
#include "exchange/SmartPasteWindow.h"

namespace shell {

namespace {

// Between the form and the paste window beside it.
constexpr int kGapToTheForm = 8;

} // namespace

SmartPasteLink::SmartPasteLink(editor::NewRecipeForm& form, const core::AppState& state,
                               core::Prompter& prompter, core::HandlerGuard& guard)
    : m_form(form), m_state(state), m_prompter(prompter), m_guard(guard)
{
    // Both connections have this object as their context, so they end with it.
    connect(&m_form, &editor::NewRecipeForm::smartPasteRequested, this, [this] { open(); });
    connect(&m_form, &editor::NewRecipeForm::smartPasteDone, this, [this] { putAway(); });
}

SmartPasteLink::~SmartPasteLink() = default;

void SmartPasteLink::open()
{
    // The connections belong to the creation: made on each opening, they would hand the form every
    // pasted section several times.
    if (!m_window) {
        m_window = std::make_unique<exchange::SmartPasteWindow>(m_prompter, &m_guard);
        editor::NewRecipeForm* form = &m_form;
        connect(m_window.get(), &exchange::SmartPasteWindow::titlePasted, form,
                m_guard.slot(QStringLiteral("cmdTitle"),
                             [form](const QString& title) { form->pasteTitle(title); }));
        connect(m_window.get(), &exchange::SmartPasteWindow::directionsPasted, form,
                m_guard.slot(QStringLiteral("cmdDirections"), [form](const QString& directions) {
                    form->pasteDirections(directions);
                }));
        connect(m_window.get(), &exchange::SmartPasteWindow::ingredientsPasted, form,
                m_guard.slot(
                    QStringLiteral("cmdIngredients"),
                    [form](const units::IngredientRows& rows) { form->pasteIngredients(rows); }));
    }
    // Read on every opening, so that display settings changed since the last one reach the window.
    // A window still visible gets the notation too, but keeps its place.
    m_window->setNotation(units::NotationSettings::from(m_state));
    // Beside the form; with no room on either side over its lower right (its
    // directions), so that the title and the ingredients stay in sight.
    if (!m_window->isVisible())
        editor::placeBeside(m_window.get(), &m_form, kGapToTheForm, editor::Overlap::LowerRight);
    m_window->show();
    // Brings a window that was already open, perhaps behind others, to the front.
    m_window->raise();
}

void SmartPasteLink::putAway()
{
    // The form may finish a recipe without ever having asked for the window.
    if (m_window)
        m_window->hide();
}

} // namespace shell
