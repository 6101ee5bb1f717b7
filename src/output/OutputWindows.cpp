/*
 * Connects a recipe form to its picture, print and mail windows. One picture record set serves
 * both the form's own lookups and the picture window, so opening it for a key in one place changes
 * what the other reads next. Mail gathers in a body builder until the mail window is opened with
 * the result.
 */
#include "output/OutputWindows.h"

#include "core/Settings.h"
#include "output/MailWindow.h"
#include "output/PictureStore.h"
#include "output/PictureWindow.h"
#include "output/PrintPreviewDialog.h"

#include <QWidget>

namespace output {

OutputWindows::OutputWindows(store::Connection* pictures, core::Prompter& prompter,
                             QWidget* owner)
    : editor::RecipeOutputs(owner), m_pictures(pictures), m_prompter(prompter), m_owner(owner)
{
    // With a null connection no record set exists, and the picture methods test for that before
    // doing anything.
    if (pictures)
        m_records = std::make_unique<PictureRecords>(*pictures);
}

OutputWindows::~OutputWindows() = default;

bool OutputWindows::openPictures(const QString& key)
{
    if (!m_records)
        return false;
    try {
        m_records->open(key);
        return m_records->count() > 0;
    } catch (const std::exception&) {
        // A set that failed to open is left closed, so storedPicture finds nothing instead of rows
        // of an earlier key.
        m_records->close();
        return false;
    }
}

std::optional<QImage> OutputWindows::storedPicture(const QSize& largest)
{
    if (!m_records || !m_records->isOpen())
        return std::nullopt;
    return loadStoredPicture(*m_records, largest);
}

std::optional<QImage> OutputWindows::printedPicture(const QString& key)
{
    if (!m_pictures)
        return std::nullopt;
    // Uses a record set of its own, so the shared one keeps its key and current row.
    return loadPictureOf(*m_pictures, key, kPrintedPictureSize);
}

void OutputWindows::openPictureWindow(const QString& key, const QString& title)
{
    if (!m_records)
        return;
    if (!m_pictureWindow) {
        m_pictureWindow = new PictureWindow(*m_records, m_prompter, m_owner);
        m_pictureWindow->setWindowFlag(Qt::Window);
        connect(m_pictureWindow, &PictureWindow::pictureChanged, this,
                &OutputWindows::pictureChanged);
    }
    m_pictureWindow->showFor(key, title);
    m_pictureWindow->show();
    m_pictureWindow->raise();
    m_pictureWindow->activateWindow();
}

bool OutputWindows::print(const QList<editor::PrintedRecipe>& recipes)
{
    return printWithPreview(m_owner, recipes);
}

void OutputWindows::addToMail(const editor::RecipeView& recipe, bool html)
{
    m_mailBody.add(recipe, html);
}

void OutputWindows::openMail(bool html)
{
    if (!m_mailWindow) {
        // The window keeps a reference to these settings, so they must exist first.
        m_settings = std::make_unique<core::Settings>();
        m_mailWindow = new MailWindow(*m_settings, m_prompter, m_owner);
        m_mailWindow->setWindowFlag(Qt::Window);
    }
    m_mailWindow->openWith(m_mailBody.body(), html);
}

} // namespace output
