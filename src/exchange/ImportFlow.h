#pragma once

#include "exchange/ImportDriver.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace classify {
class ClassificationLists;
}
namespace core {
class HandlerGuard;
class Prompter;
struct AppState;
} // namespace core
namespace store {
class CurrentDatabase;
}

namespace exchange {

class ImportingWindow;

// What the import needs of the program: the main window (hidden while the user
// imports), the prompter, the current database, the lists and the settings, and
// the browser's refresh of the listing.
struct ImportEnvironment
{
    QWidget* mainWindow = nullptr;
    core::Prompter* prompter = nullptr;
    store::CurrentDatabase* database = nullptr;
    const classify::ClassificationLists* lists = nullptr;
    const core::AppState* app = nullptr;
    std::function<void()> refreshListing;
    // Attaches the picture a web page names to a recipe just imported; the
    // line to show when it was not attached. Set by whoever owns the pictures.
    std::function<std::optional<QString>(qint64 recipeId, const QString& address)> attachPicture;
};

// The menu commands mnuImportMM and mnuImportMC: the file chooser `MMImport`
// (a file dialog with the caption the menu sets; refused for MyRecipes), the
// progress window `Importing`, the import itself and the closing message
// "N Recipes imported.". The main window is hidden from the menu command until
// the chooser or the progress window gives it back, with its listing refreshed.
class ImportFlow final : public QObject
{
    Q_OBJECT

public:
    explicit ImportFlow(ImportEnvironment environment, QObject* parent = nullptr);
    ~ImportFlow() override;

    // The guard the import and the progress window's outcome run under.
    void setGuard(core::HandlerGuard* guard) { m_guard = guard; }

    // The menu command of the import kind.
    void start(ImportKind kind);
    // The import of a file the user opened with the program or dropped on the
    // main window: as the menu command once the file is chosen.
    void importFile(ImportKind kind, const QString& path);

    const ImportEnvironment& environment() const { return m_env; }

    // The progress window (created on first use), for tests and the shell.
    ImportingWindow* progressWindow();

signals:
    // Recipes were imported, marked as imported (`Ignore` "2") or not; sent
    // before the closing message, so that the listing the main window gets back
    // shows them.
    void recipesImported(int count, bool markedImported);
    // The import (or its refusal or cancellation) is over and the main window is
    // back.
    void done();

private:
    // Hides the main window; refuses, and gives it back, when the current
    // database is MyRecipes.
    bool begin();
    void runImport(ImportKind kind, const QString& path);
    void giveBackMainWindow();
    void finished(const ImportResult& result);
    void guarded(const QString& label, const std::function<void()>& step);

    ImportEnvironment m_env;
    core::HandlerGuard* m_guard = nullptr;
    QPointer<ImportingWindow> m_window;
    QString m_folder; // where the chooser starts: the folder of the last file
    bool m_markedImported = true; // the progress window's box at the last import
};

} // namespace exchange
