/*
 * Ties menu entries of the main window to the list editor, the shopping list and the Pocket PC and
 * Palm operations. The constructor builds both windows and wires the entries through connectEntry,
 * which puts each command under the guard. Opening either window hides the main one, and its
 * closed signal brings that back. A hand-over asked for in the list editor goes through handOff to
 * the device. The callbacks capture this object, so it must live as long as the entries can be
 * triggered.
 */
#include "shell/HandheldWiring.h"

#include "classify/ListEditorWindow.h"
#include "core/HandlerGuard.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "handheld/HandheldMessages.h"
#include "handheld/ListHandoff.h"
#include "handheld/PalmWindows.h"
#include "handheld/PocketDevice.h"
#include "handheld/PocketTransfer.h"
#include "handheld/ShoppingWindows.h"
#include "shell/MainWindow.h"
#include "shell/RunAndWait.h"
#include "store/CurrentDatabase.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTableView>

namespace shell {

namespace {

int runAndWait(const QString& program, const QStringList& arguments)
{
    return RunAndWait(program, arguments);
}

} // namespace

// The AppState is copied, so a later change to the caller's object does not reach these commands,
// while the other objects are held by reference and must outlive this one.
HandheldWiring::HandheldWiring(MainWindow& main, core::Settings& settings, core::Prompter& prompter,
                               core::HandlerGuard& guard, const core::AppState& state,
                               store::CurrentDatabase& database,
                               classify::ClassificationLists& lists,
                               std::function<void()> releaseRecipe)
    : m_main(main), m_guard(guard), m_state(state), m_database(database), m_lists(lists),
      m_releaseRecipe(std::move(releaseRecipe)),
      m_palm{state.installFolder, settings, prompter, runAndWait}
{
    m_listEditor = std::make_unique<classify::ListEditorWindow>(classify::ListEditorServices{
        prompter, guard, state.installFolder, lists,
        [this]() -> store::Connection* {
            // Asked for through a callback, since the database may be opened, closed or switched
            // during the editor's life. Null means that none is open.
            return m_database.isOpen() ? &m_database.connection() : nullptr;
        },
        [this](classify::ListKind kind, int countPlusOne) { handOff(kind, countPlusOne); },
        state.handheldKind == core::HandheldKind::Standalone});
    QObject::connect(m_listEditor.get(), &classify::ListEditorWindow::closed, &main,
                     guard.slot(QStringLiteral("frmAmend_Hide"), [this] { m_main.show(); }));
    // Without this the main window's panel would go on showing the old entries after a save.
    QObject::connect(m_listEditor.get(), &classify::ListEditorWindow::listsSaved, &main,
                     guard.slot(QStringLiteral("frmAmend_Save"),
                                [this](classify::ListKind) { m_main.setLists(m_lists); }));
    connectEntry("mnucat", [this] {
        m_main.hide();
        m_listEditor->start(classify::ListKind::Category);
    });
    connectEntry("mnustyle", [this] {
        m_main.hide();
        m_listEditor->start(classify::ListKind::Style);
    });

    m_shopping = std::make_unique<handheld::ShoppingListWindow>(m_palm, guard);
    QObject::connect(m_shopping.get(), &handheld::ShoppingListWindow::closed, &main,
                     guard.slot(QStringLiteral("frmSHINGred_Hide"), [this] { m_main.show(); }));
    connectEntry("mnuSHingred", [this] {
        m_main.hide();
        m_shopping->activateList();
    });

    // Pocket PC.
    connectEntry("mnuresync", [this] {
        // The device is built anew for each run, not kept between runs. The callbacks passed below
        // show or hide the notice and repaint the main window.
        handheld::PocketDevice device = handheld::PocketDevice::fromSettings();
        handheld::resyncPocketPC(m_state.installFolder, device, m_palm.prompter, m_palm.settings,
                                 {[this](bool shown) { showNotice(shown); },
                                  [this] { m_main.repaint(); }});
    });
    connectEntry("mnuInstall_PPC", [this] {
        handheld::runInstaller(m_state.installFolder, handheld::kInstallerPocketPC, runAndWait);
    });
    connectEntry("mnuInstall_PPC2003", [this] {
        handheld::runInstaller(m_state.installFolder, handheld::kInstallerWM2003, runAndWait);
    });

    // Palm.
    connectEntry("mnuCreateDSN", [this] {
        // Only success is reported here, whereas the removal below reports both outcomes.
        if (handheld::AddConduit(m_palm))
            m_palm.prompter.inform(handheld::text::conduitSetUp);
    });
    connectEntry("mnuDSNDEL", [this] {
        m_palm.prompter.inform(handheld::RemoveConduit(m_palm) ? handheld::text::conduitRemoved
                                                               : handheld::text::conduitNotRemoved);
    });
    connectEntry("mnuHotUser", [this] { handheld::changeHotSyncUser(m_palm, &m_main); });
    connectEntry("mnuswpalm", [this] {
        handheld::downloadSoftwareToPalm(m_palm, m_state.handheldKind, &m_main);
        m_main.show();
    });
}

HandheldWiring::~HandheldWiring() = default;

// Looks the entry up by its menu name, which also names the command to the guard. A name the
// window does not know is skipped without a message.
void HandheldWiring::connectEntry(const char* name, const std::function<void()>& command)
{
    QAction* entry = m_main.action(QString::fromLatin1(name));
    if (!entry)
        return;
    // The window set this state from its menu table; an entry wired here is switched on whatever
    // the table said.
    entry->setEnabled(true);
    QObject::connect(entry, &QAction::triggered, &m_main,
                     m_guard.slot(QString::fromLatin1(name), command));
}

// Passes a connection along only for a Pocket PC with MyRecipes open; in the other cases the
// transfer gets null.
void HandheldWiring::handOff(classify::ListKind kind, int countPlusOne)
{
    store::Connection* current = nullptr;
    if (m_state.handheldKind == core::HandheldKind::PocketPC && m_database.isOpen() &&
        m_database.InMyRecipes()) {
        // The table is rebuilt under the detail form's open recipe.
        if (m_releaseRecipe)
            m_releaseRecipe();
        current = &m_database.connection();
    }
    handheld::passListToHandheld(m_state.handheldKind, m_palm,
                                 kind == classify::ListKind::Category ? QStringLiteral("category")
                                                                      : QStringLiteral("style"),
                                 countPlusOne, current);
}

void HandheldWiring::showNotice(bool shown)
{
    QTableView* listing = m_main.listing();
    if (!listing)
        return;
    // Made at the first call as a child of the listing, which owns it; later calls only place it
    // anew and show or hide it.
    if (!m_notice) {
        m_notice = new QPlainTextEdit(listing);
        m_notice->setObjectName(QStringLiteral("txtTransfer"));
        m_notice->setReadOnly(true);
        m_notice->setPlainText(handheld::text::transferring);
    }
    // A listing of 600 by 300 pixels gives a notice at 100,100 that is 400 wide and 60 high.
    m_notice->setGeometry(listing->width() / 6, listing->height() / 3, listing->width() * 2 / 3, 60);
    m_notice->setVisible(shown);
    // Lets the change be painted before the caller goes on with its work. Other waiting events are
    // handled here too.
    QApplication::processEvents();
}

// Needs neither a main window nor a HandheldWiring: the install folder comes straight from the
// settings, and the window gets no parent.
bool runPalmWelcome(core::Settings& settings, core::Prompter& prompter)
{
    const handheld::PalmContext context{settings.value(core::keys::Install), settings, prompter,
                                        runAndWait};
    return handheld::runPalmWelcome(context, nullptr);
}

} // namespace shell
