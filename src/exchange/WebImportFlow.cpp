/*
 * Takes web pages from the menu command or from a drop on a widget, and saves their recipes in the
 * current database. Both ways end in importSources, which reads the pages one after another and
 * shows a single report. The environment is fetched anew at the start of each command and import,
 * so a database changed in between is seen. Drops come in through an event filter, which sorts the
 * dropped data into web sources, imported here, and recipe files, handed on by signal.
 */
#include "exchange/WebImportFlow.h"

#include "classify/ClassificationLists.h"
#include "core/AppState.h"
#include "core/Prompter.h"
#include "exchange/ImportMessages.h"
#include "exchange/OpenedFile.h"
#include "exchange/WebImport.h"
#include "exchange/WebMessages.h"
#include "store/CurrentDatabase.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <QWidget>

namespace exchange {

namespace {

// Goes by the last suffix in any case: "Cake.HTM" gives "htm" and is taken. The file itself is not
// opened.
bool isSavedPage(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"html" || suffix == u"htm";
}

} // namespace

QStringList droppedWebSources(const QMimeData& data)
{
    QStringList sources;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile() && isSavedPage(url.toLocalFile()))
            sources << url.toLocalFile();
        else if (web::webAddress(url.toString()))
            sources << url.toString();
    }
    // Plain text counts only when the URLs gave nothing, so a link that carries its address as
    // text too is not listed twice. The text must be one address: "see example.org" is refused for
    // its space.
    if (sources.isEmpty() && data.hasText()) {
        const QString text = data.text().trimmed();
        if (web::looksLikeWebAddress(text) && !text.contains(u' ') && web::webAddress(text))
            sources << text;
    }
    return sources;
}

QStringList droppedRecipeFiles(const QMimeData& data)
{
    QStringList files;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile())
            continue;
        const OpenedFileKind kind = openedFileKind(url.toLocalFile());
        // Web pages are left out because a drop hands on both lists, and a page in both would be
        // taken twice.
        if (kind != OpenedFileKind::WebPage && kind != OpenedFileKind::Unknown)
            files << url.toLocalFile();
    }
    return files;
}

WebImportFlow::WebImportFlow(std::function<ImportEnvironment()> environment, QObject* parent)
    : QObject(parent), m_environment(std::move(environment))
{
}

void WebImportFlow::start()
{
    const ImportEnvironment env = m_environment();
    const std::optional<QString> given = env.prompter->input(
        web::messages::Prompt + QStringLiteral("\n(Leave it empty to choose a saved page.)"),
        web::messages::PromptTitle);
    // A cancelled prompt ends the command, while an empty answer leads on to the file chooser.
    if (!given)
        return;
    QString source = given->trimmed();
    if (source.isEmpty()) {
        if (m_folder.isEmpty())
            m_folder = env.app->installFolder;
        const std::optional<QString> chosen = env.prompter->openFileName(
            web::messages::PromptTitle, m_folder, web::messages::FileFilter);
        if (!chosen || chosen->isEmpty())
            return;
        source = *chosen;
        // The next chooser opens where this page was found; the install folder serves only until a
        // first choice.
        m_folder = QFileInfo(source).absolutePath();
    }
    importSources({source});
}

void WebImportFlow::importSources(const QStringList& sources)
{
    if (sources.isEmpty())
        return;
    const ImportEnvironment env = m_environment();
    if (env.database->InMyRecipes()) {
        env.prompter->inform(messages::NotIntoMyRecipes, messages::NotIntoMyRecipesTitle,
                               core::Icon::Warning);
        return;
    }
    const editor::SaveContext context{*env.lists, units::NotationSettings::from(*env.app),
                                      env.app->handheldKind, true};
    QStringList report;
    bool allSaved = true;
    // Override cursors stack, so the loop must not be left without the matching restore below.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    for (const QString& source : sources) {
        const web::WebImportResult result =
            web::importWebPage(source, env.database->connection(), context);
        report << result.message;
        if (result.outcome == web::WebImportResult::Outcome::Saved && !result.image.isEmpty() &&
            env.attachPicture) {
            // A picture problem adds its own line to the report but leaves allSaved as it is,
            // since the recipe is already stored.
            if (const std::optional<QString> problem = env.attachPicture(result.recipeId, result.image))
                report << *problem;
        }
        allSaved = allSaved && result.outcome == web::WebImportResult::Outcome::Saved;
    }
    QGuiApplication::restoreOverrideCursor();
    if (env.refreshListing)
        env.refreshListing();
    env.prompter->inform(report.join(QStringLiteral("\r\n")), web::messages::PromptTitle,
                           allSaved ? core::Icon::Information : core::Icon::Warning);
    // Sent even when no page was saved, but not after the early returns above.
    emit done();
}

void WebImportFlow::acceptDropsOn(QWidget* target)
{
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

bool WebImportFlow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        // QDragEnterEvent derives from QDragMoveEvent, so the cast holds for both event types.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Telling a recipe file reads its start: once when the drag enters,
        // not at every move of the mouse.
        if (event->type() == QEvent::DragEnter)
            m_dragTaken = drag->mimeData() && (!droppedWebSources(*drag->mimeData()).isEmpty() ||
                                               !droppedRecipeFiles(*drag->mimeData()).isEmpty());
        if (m_dragTaken) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        // The lists are read from the drop itself and copied into the lambda, because the event's
        // data does not outlive this call.
        const QStringList sources =
            drop->mimeData() ? droppedWebSources(*drop->mimeData()) : QStringList();
        const QStringList files =
            drop->mimeData() ? droppedRecipeFiles(*drop->mimeData()) : QStringList();
        if (!sources.isEmpty() || !files.isEmpty()) {
            drop->acceptProposedAction();
            // After the drop has ended: the download and the import run event
            // loops of their own.
            QTimer::singleShot(0, this, [this, sources, files] {
                // With only recipe files dropped, sources is empty and this returns without a
                // report.
                importSources(sources);
                if (!files.isEmpty())
                    emit filesDropped(files);
            });
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace exchange
