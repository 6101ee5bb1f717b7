#include "exchange/ImportingWindow.h"

#include "core/HandlerGuard.h"
#include "exchange/ImportMessages.h"
#include "ui_ImportingWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

namespace exchange {

namespace {

// The title and count boxes are brought up to date no more often than this, so
// that a fast import is not held up by repainting them.
constexpr qint64 kShowEveryMilliseconds = 30;

} // namespace

ImportingWindow::ImportingWindow(core::HandlerGuard* guard, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ImportingWindow>())
{
    m_ui->setupUi(this);
    setWindowTitle(messages::ProgressCaption);
    // The import writes the current database through the word-index feed, with
    // the database's triggers off: no other window may change a recipe meanwhile.
    setWindowModality(Qt::ApplicationModal);
    connect(m_ui->Command1, &QPushButton::clicked, this, [this, guard] {
        core::runUnder(guard, QStringLiteral("Command1"), [this] { startImport(); });
    });
    connect(m_ui->Command2, &QPushButton::clicked, this, [this, guard] {
        core::runUnder(guard, QStringLiteral("Command2"), [this] { cancel(); });
    });
}

ImportingWindow::~ImportingWindow() = default;

void ImportingWindow::prepare(ImportKind kind, const QString& fileName, RunImport run)
{
    setWindowTitle(importCaption(kind));
    m_ui->Label1->setText(messages::ImportingFrom + QFileInfo(fileName).fileName());
    m_ui->txtTitle->clear();
    m_ui->txtNumber->setText(QStringLiteral("0"));
    m_ui->Command1->setEnabled(true);
    m_ui->Check1->setEnabled(true);
    m_run = std::move(run);
    m_saved = 0;
    m_nomore = false;
    m_cancelledAtZero = false;
}

bool ImportingWindow::markImported() const
{
    return m_ui->Check1->isChecked();
}

QString ImportingWindow::countText() const
{
    return m_ui->txtNumber->text();
}

QString ImportingWindow::titleText() const
{
    return m_ui->txtTitle->text();
}

void ImportingWindow::showProgress()
{
    if (m_pendingTitle) {
        m_ui->txtTitle->setText(*m_pendingTitle);
        m_pendingTitle.reset();
    }
    if (m_pendingCount) {
        m_ui->txtNumber->setText(QString::number(*m_pendingCount));
        m_pendingCount.reset();
    }
    m_sinceShown.start();
}

bool ImportingWindow::stopRequested()
{
    if (!m_sinceShown.isValid() || m_sinceShown.elapsed() >= kShowEveryMilliseconds)
        showProgress();
    // Events are taken after every recipe, so that a click on Cancel stops the
    // import within one recipe; with nothing to repaint that costs little.
    QCoreApplication::processEvents();
    return m_nomore;
}

void ImportingWindow::startImport()
{
    if (m_importing || !m_run)
        return;
    m_importing = true;
    m_nomore = false;
    m_ui->Command1->setEnabled(false);
    m_ui->Check1->setEnabled(false);

    m_saved = 0;
    m_sinceShown.invalidate();
    ImportProgress progress;
    progress.analysing = [this](const QString& title) { m_pendingTitle = title; };
    progress.saved = [this](int count) {
        m_saved = count;
        m_pendingCount = count;
    };
    progress.stopRequested = [this] { return stopRequested(); };
    progress.indexing = [this](int percent) {
        m_pendingTitle = messages::BuildingWordIndex.arg(percent);
        showProgress();
        stopRequested(); // repaints; a Cancel now changes nothing
    };
    const ImportResult result = m_run(markImported(), progress);
    showProgress();
    m_ui->txtNumber->setText(QString::number(result.imported));
    m_importing = false;
    m_run = {};
    hide();
    if (m_cancelledAtZero && result.imported == 0 && !result.failure)
        emit importAbandoned();
    else
        emit importFinished(result);
}

void ImportingWindow::cancel()
{
    m_nomore = true;
    m_cancelledAtZero = m_saved == 0;
    if (m_importing)
        return; // the import stops after the current recipe and ends as usual
    // Nothing imported yet: the window closes at once, without a message.
    m_run = {};
    hide();
    emit importAbandoned();
}

void ImportingWindow::closeEvent(QCloseEvent* event)
{
    cancel();
    event->ignore(); // the window hides itself when the import has ended
}

void ImportingWindow::reject()
{
    cancel();
}

} // namespace exchange
