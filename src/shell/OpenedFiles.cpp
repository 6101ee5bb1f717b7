// The main window's handling of files opened with the program or dropped on it.

#include "browser/DatabaseSwitch.h"
#include "core/HandlerGuard.h"
#include "core/Prompter.h"
#include "exchange/ImportFlow.h"
#include "exchange/OpenedFile.h"
#include "exchange/WebImportFlow.h"
#include "shell/MainWindow.h"

#include <QDir>
#include <QFileInfo>

namespace shell {

namespace {

// %1 is the opened file with its full path, %2 the bare file name of the current database.
const QString kImportOffer =
    QStringLiteral("Do you want to import the recipes of %1 into the current recipe database %2?");
const QString kNotRecipeFile = QStringLiteral(
    "%1 is not a file of recipes this program reads (Meal-Master, MasterCook, a saved web page "
    "or a recipe database).");

} // namespace

// While an import window is up the paths are only queued; otherwise the first one is handled at
// once.
void MainWindow::openFiles(const QStringList& paths)
{
    m_filesToOpen << paths;
    if (!m_importingFile)
        openNextFile();
}

// Works through the queue until it is empty or an import window opens. Before load has set
// m_database nothing is taken, so the paths stay queued for a later call.
void MainWindow::openNextFile()
{
    while (!m_filesToOpen.isEmpty() && !m_importingFile && m_database) {
        // Taken off the queue before it is handled, so a file that fails is not tried again. A
        // relative path is resolved here against the working directory of this moment.
        const QString path = QFileInfo(m_filesToOpen.takeFirst()).absoluteFilePath();
        const QString shown = QDir::toNativeSeparators(path);
        // Each file gets its own guarded run, and a return inside it ends only that file; the loop
        // then tests its conditions again.
        m_guard.run(QStringLiteral("OpenFile"), [&] {
            const exchange::OpenedFileKind fileKind = exchange::openedFileKind(path);
            switch (fileKind) {
            case exchange::OpenedFileKind::MealMaster:
            case exchange::OpenedFileKind::MasterCook: {
                const exchange::ImportKind kind = fileKind == exchange::OpenedFileKind::MasterCook
                                                      ? exchange::ImportKind::MasterCook
                                                      : exchange::ImportKind::MealMaster;
                // Both names go into one arg call, so a "%2" within the file's own name is not
                // taken for a placeholder.
                if (!m_prompter.confirm(
                        kImportOffer.arg(shown, QFileInfo(m_database->path()).fileName())))
                    return;
                // The import window is the import flow's; the next file waits
                // until it is done.
                m_importingFile = true;
                // The flag is already set by now, so files dropped during the import are queued
                // and the loop stops after this one.
                importFlow()->importFile(kind, path);
                return;
            }
            case exchange::OpenedFileKind::RecipeDatabase:
                // The usual open: a file that is no recipe database is refused
                // with its message and the current one stays.
                switchDatabase([this, &path](const store::RebuildListing& rebuild) {
                    const store::DbOutcome outcome =
                        browser::openRecipeDatabase(*m_database, path, m_prompter);
                    // The listing is rebuilt after any other outcome too, but not when the program
                    // is about to end; rebuild may also be an empty function.
                    if (outcome != store::DbOutcome::EndProgram && rebuild)
                        rebuild();
                    return outcome;
                });
                return;
            case exchange::OpenedFileKind::WebPage:
                m_webImport->importSources({path});
                return;
            case exchange::OpenedFileKind::Unknown:
                m_prompter.inform(kNotRecipeFile.arg(shown), {}, core::Icon::Warning);
                return;
            }
        });
    }
}

} // namespace shell
