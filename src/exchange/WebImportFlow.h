#pragma once

#include "exchange/ImportFlow.h"

#include <QObject>
#include <QStringList>
#include <functional>

class QMimeData;
class QWidget;

namespace exchange {

// The links and saved pages among dropped data: https addresses (http ones of
// other machines are read over https), and local .html/.htm files.
QStringList droppedWebSources(const QMimeData& data);
// The recipe files and recipe databases among dropped data (local files only).
QStringList droppedRecipeFiles(const QMimeData& data);

// Where the user meets the import of web pages: the menu entry "Web Page..."
// (an address, or a saved page chosen when the address is left empty) and
// links or saved pages dropped on the main window. Each page's recipe is saved
// as an imported recipe into the current database; one message tells what
// became of every page.
class WebImportFlow final : public QObject
{
    Q_OBJECT

public:
    // `environment` is asked for what the import needs each time it runs (the
    // main window's database and lists are set after its menus are made).
    explicit WebImportFlow(std::function<ImportEnvironment()> environment,
                           QObject* parent = nullptr);

    // The menu command.
    void start();
    // Imports the pages; refused for MyRecipes as the file imports are.
    void importSources(const QStringList& sources);
    // Takes drops of links and saved pages on `target`, and of recipe files
    // and databases, which it passes on with filesDropped.
    void acceptDropsOn(QWidget* target);

signals:
    void done();
    // Recipe files or databases were dropped (after the drop has ended).
    void filesDropped(const QStringList& paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<ImportEnvironment()> m_environment;
    QString m_folder; // where the file chooser starts
    // Whether the drag that entered holds something to take: the moves after
    // it are answered from this, not by reading the dragged files again.
    bool m_dragTaken = false;
};

} // namespace exchange
