#pragma once

#include "exchange/ImportDriver.h"

#include <QDialog>
#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class ImportingWindow;
}

namespace core {
class HandlerGuard;
}

namespace exchange {

// The progress window `Importing`: the title of the recipe being read, the
// number imported so far, the box "Mark Recipes as Imported", and the buttons
// "Import Recipes" and "Cancel". Pressing Import Recipes runs the import that
// the window was given; the user interface stays responsive while it runs, so
// that Cancel can be pressed. Closing the window with its window button counts
// as Cancel.
class ImportingWindow final : public QDialog
{
    Q_OBJECT

public:
    // Runs an import with the mark choice, reporting through the progress
    // given to it; the window supplies the progress.
    using RunImport = std::function<ImportResult(bool markImported, const ImportProgress&)>;

    // The buttons run under `guard` when one is given.
    explicit ImportingWindow(core::HandlerGuard* guard = nullptr, QWidget* parent = nullptr);
    ~ImportingWindow() override;

    // Ready for an import of `fileName` in the layout `kind`: caption, heading,
    // count "0". The box keeps the user's last choice.
    void prepare(ImportKind kind, const QString& fileName, RunImport run);

    bool markImported() const;
    QString countText() const;
    QString titleText() const;

signals:
    // The import ran to its end or was cancelled after recipes were saved: the
    // caller shows the closing message and gives the main window back.
    void importFinished(const exchange::ImportResult& result);
    // Cancelled before anything was imported: the caller gives the main window
    // back without a message.
    void importAbandoned();

public slots:
    void startImport();
    void cancel();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override; // Escape

private:
    bool stopRequested();
    void showProgress(); // puts the latest title and count into their boxes

    std::unique_ptr<Ui::ImportingWindow> m_ui;
    RunImport m_run;
    bool m_importing = false;
    bool m_nomore = false;
    bool m_cancelledAtZero = false;
    int m_saved = 0; // recipes saved by the running import
    std::optional<QString> m_pendingTitle; // not yet in its box
    std::optional<int> m_pendingCount;
    QElapsedTimer m_sinceShown;
};

} // namespace exchange
