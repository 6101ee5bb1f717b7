/*
 * Takes an import from menu command or given file to closing message, with the main window hidden
 * meanwhile. Both entry points pass begin(), then runImport() hands the progress window a callback
 * that does the actual import when the window calls it. The window reports back by signal, either
 * with a result or as abandoned. Refusal, a dismissed chooser, abandonment and completion all end
 * in giveBackMainWindow().
 */
#include "exchange/ImportFlow.h"

#include "core/AppState.h"
#include "core/HandlerGuard.h"
#include "core/Prompter.h"
#include "exchange/ImportMessages.h"
#include "exchange/ImportingWindow.h"
#include "store/CurrentDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace exchange {

ImportFlow::ImportFlow(ImportEnvironment environment, QObject* parent)
    : QObject(parent), m_env(std::move(environment))
{
}

ImportFlow::~ImportFlow()
{
    // The QPointer is null if the window has already been destroyed, so this cannot delete it
    // twice.
    delete m_window;
}

ImportingWindow* ImportFlow::progressWindow()
{
    if (!m_window) {
        // The window receives the guard held at this moment, so setGuard() has to come before the
        // first use.
        m_window = new ImportingWindow(m_guard, m_env.mainWindow);
        connect(m_window, &ImportingWindow::importFinished, this,
                [this](const ImportResult& result) {
                    guarded(QStringLiteral("Importing"), [&] { finished(result); });
                });
        connect(m_window, &ImportingWindow::importAbandoned, this,
                [this] { guarded(QStringLiteral("Importing"), [this] { giveBackMainWindow(); }); });
    }
    return m_window;
}

void ImportFlow::giveBackMainWindow()
{
    if (m_env.mainWindow)
        m_env.mainWindow->show();
    if (m_env.refreshListing)
        m_env.refreshListing();
    emit done();
}

bool ImportFlow::begin()
{
    if (m_env.mainWindow)
        m_env.mainWindow->hide();
    // The main window is already hidden here, so the refusal must give it back before returning
    // false.
    if (m_env.database->InMyRecipes()) {
        m_env.prompter->inform(messages::NotIntoMyRecipes, messages::NotIntoMyRecipesTitle,
                               core::Icon::Warning);
        giveBackMainWindow();
        return false;
    }
    return true;
}

void ImportFlow::importFile(ImportKind kind, const QString& path)
{
    if (begin())
        runImport(kind, path);
}

void ImportFlow::start(ImportKind kind)
{
    if (!begin())
        return;
    // The chooser starts where the last recipe file was, else in the user's
    // home folder; the program's own folder holds no recipe files.
    if (m_folder.isEmpty())
        m_folder = QDir::homePath();
    // Recipe files come with other extensions too: "All files" is offered.
    const auto chosen =
        m_env.prompter->openFileName(importCaption(kind), m_folder, importFilter(kind));
    if (!chosen || chosen->isEmpty()) {
        giveBackMainWindow();
        return;
    }
    // Kept for the next chooser: "/home/a/soup.mmf" leaves "/home/a". Files that come through
    // importFile() do not change it.
    m_folder = QFileInfo(*chosen).absolutePath();
    runImport(kind, *chosen);
}

void ImportFlow::runImport(ImportKind kind, const QString& path)
{
    ImportingWindow* window = progressWindow();
    store::Connection* connection = &m_env.database->connection();
    const classify::ClassificationLists* lists = m_env.lists;
    const units::NotationSettings notation = units::NotationSettings::from(*m_env.app);
    const core::HandheldKind handheld = m_env.app->handheldKind;
    // The callback outlives this call, so locals are captured by value. Notation and handheld kind
    // stay as they were now, while the connection and lists are only pointers and must still exist
    // when it runs.
    window->prepare(kind, path, [=, this](bool markImported, const ImportProgress& progress) {
        ImportOptions options;
        options.kind = kind;
        options.markImported = markImported;
        // ImportResult does not carry this choice, so finished() reads it from the member.
        m_markedImported = markImported;
        // The import runs in the window's button handler; an unexpected failure
        // ends there in the error report.
        ImportResult result;
        guarded(QStringLiteral("Command1"), [&] {
            result =
                importRecipeFile(path, *connection, *lists, notation, handheld, options, progress);
        });
        return result;
    });
    window->show();
}

void ImportFlow::guarded(const QString& label, const std::function<void()>& step)
{
    core::runUnder(m_guard, label, step);
}

void ImportFlow::finished(const ImportResult& result)
{
    QString message = importClosingMessage(result);
    // A cancelled or failed import can get here too, with the recipes committed before it ended.
    if (result.imported > 0) {
        emit recipesImported(result.imported, m_markedImported);
        message += QStringLiteral("\r\n\r\n") +
                   (m_markedImported ? messages::ShownAsImported : messages::ShownInCategories);
    }
    m_env.prompter->inform(message, {}, core::Icon::None);
    giveBackMainWindow();
}

} // namespace exchange
