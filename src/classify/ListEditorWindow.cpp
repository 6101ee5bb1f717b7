/*
 * Lays out the editor window and connects its controls to a ListEditor, which holds the working
 * copy of the list and the rules for changing it. User actions run through HandlerGuard slots, go
 * to m_editor, and come back as a rebuilt drop-down list or a new message line. start() must run
 * first, because it creates the editor; before that the handlers find m_editor null and change no
 * list. Saving and cancelling both end in finish(), which hides the window rather than destroying
 * it, so start() can be called again.
 */
#include "classify/ListEditorWindow.h"

#include "core/HandlerGuard.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace classify {

// The parameter is moved from here, so the body has to read m_services. The slots keep a pointer
// to the guard, which therefore has to outlive this window.
ListEditorWindow::ListEditorWindow(ListEditorServices services, QWidget* parent)
    : QWidget(parent, Qt::Window), m_services(std::move(services))
{
    setObjectName(QStringLiteral("frmAmend"));
    auto* menuBar = new QMenuBar(this);
    QMenu* edit = menuBar->addMenu(QStringLiteral("&Edit"));
    QAction* rename = edit->addAction(QStringLiteral("&Rename"));
    rename->setObjectName(QStringLiteral("mnuRename"));
    QAction* remove = edit->addAction(QStringLiteral("&Delete"));
    remove->setObjectName(QStringLiteral("mnuDelete"));

    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("Combo1"));
    m_combo->setEditable(true);
    // Without NoInsert the box would add typed text itself on Enter, bypassing the duplicate check
    // and item numbering of addEntry().
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setMinimumWidth(240);

    m_info = new QPlainTextEdit(this);
    m_info->setObjectName(QStringLiteral("txtInfo"));
    m_info->setReadOnly(true);
    m_info->setPlainText(ListEditor::informationText().replace(QStringLiteral("\r\n"),
                                                               QStringLiteral("\n")));
    m_info->setMinimumSize(260, 170);

    auto* save = new QPushButton(QStringLiteral("Save Changes"), this);
    save->setObjectName(QStringLiteral("cmdSave"));
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    m_forceSync = new QCheckBox(QStringLiteral("Force Sync to PDA"), this);
    m_forceSync->setObjectName(QStringLiteral("chkSync"));
    m_forceSync->setVisible(!m_services.standalone);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lblMessage"));
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral(
        "QLabel { font-weight: bold; color: #0000c0; background: #ffd0d0; padding: 4px; }"));
    m_message->hide();

    auto* left = new QVBoxLayout;
    left->addWidget(m_combo);
    left->addStretch();
    left->addWidget(m_forceSync);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(cancelButton);
    left->addLayout(buttons);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(m_info, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(top);
    layout->addWidget(m_message);

    core::HandlerGuard& guard = m_services.guard;
    // textEdited reports typing but not setText(), so putting the shortened text back does not
    // call this handler again. end(false) returns the cursor behind the last character without
    // selecting anything.
    connect(m_combo->lineEdit(), &QLineEdit::textEdited, this,
            guard.slot(QStringLiteral("Combo1_Change"), [this](const QString& typed) {
                QString text = typed;
                if (m_editor && m_editor->refuseComma(text)) {
                    m_combo->lineEdit()->setText(text);
                    m_combo->lineEdit()->end(false);
                }
            }));
    connect(m_combo->lineEdit(), &QLineEdit::returnPressed, this,
            guard.slot(QStringLiteral("Combo1_KeyPress"), [this] {
                if (!m_editor)
                    return;
                // An ignored entry leaves the typed text in place. A refill would replace it with
                // the placeholder.
                if (m_editor->addEntry(m_combo->currentText()) ==
                    ListEditor::AddOutcome::Ignored)
                    return;
                refill();
                m_combo->setFocus();
            }));
    // activated is sent for a choice by the user, even of the row already current, and not for
    // index changes made by refill(). The row therefore reflects a real click.
    connect(m_combo, &QComboBox::activated, this,
            guard.slot(QStringLiteral("Combo1_Click"), [this](int row) {
                if (m_editor)
                    m_editor->remember(row);
                showMessage();
            }));
    connect(rename, &QAction::triggered, this,
            guard.slot(QStringLiteral("mnuRename"), [this] { renameEntry(); }));
    connect(remove, &QAction::triggered, this,
            guard.slot(QStringLiteral("mnuDelete"), [this] { deleteEntry(); }));
    connect(m_forceSync, &QCheckBox::clicked, this,
            guard.slot(QStringLiteral("chkSync_Click"), [this] {
                if (m_editor)
                    m_editor->forceSync();
            }));
    connect(save, &QPushButton::clicked, this,
            guard.slot(QStringLiteral("cmdSave_Click"), [this] { saveChanges(); }));
    connect(cancelButton, &QPushButton::clicked, this,
            guard.slot(QStringLiteral("cmdCancel_Click"), [this] { cancel(); }));
}

ListEditorWindow::~ListEditorWindow() = default;

void ListEditorWindow::start(ListKind kind)
{
    // A new editor for each start drops the previous working copy along with its remembered entry
    // and changed flag.
    m_editor = std::make_unique<ListEditor>(kind, m_services.prompter);
    m_editor->activate(m_services.installFolder);
    setWindowTitle(m_editor->caption());
    m_forceSync->setChecked(false);
    refill();
    // Has to follow refill(), since the height is worked out from the first row.
    SetComboHeight(m_combo, 400);
    showMessage();
    show();
    raise();
    activateWindow();
    m_combo->setFocus();
}

void ListEditorWindow::SetComboHeight(QComboBox* combo, int pixels)
{
    if (qobject_cast<QGroupBox*>(combo->parentWidget()))
        return;
    // The row height is -1 for an empty list, and qMax turns that into 1 to avoid a zero or
    // negative divisor. With rows of 16 pixels, 400 pixels give 25 visible items.
    const int row = qMax(1, combo->view()->sizeHintForRow(0));
    combo->setMaxVisibleItems(qMax(1, pixels / row));
}

void ListEditorWindow::refill()
{
    // Callers check m_editor first, as it is dereferenced here. Rows are added in the order of
    // entries(), which lets a clicked row serve as the index given to remember().
    m_combo->clear();
    for (const core::ListEntry& entry : m_editor->entries())
        m_combo->addItem(entry.name, entry.itemNumber);
    // Adding items to an empty box selects the first one, so the selection is cleared before the
    // placeholder goes in. addEntry() ignores the placeholder, so Enter on an untouched field adds
    // nothing.
    m_combo->setCurrentIndex(-1);
    m_combo->setEditText(ListEditor::kPlaceholder);
}

void ListEditorWindow::showMessage()
{
    const QString text = m_editor ? m_editor->messageLine() : QString();
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
}

void ListEditorWindow::renameEntry()
{
    if (!m_editor)
        return;
    if (m_editor->renameEntry(m_combo->currentText()))
        refill();
    showMessage();
}

void ListEditorWindow::deleteEntry()
{
    if (!m_editor)
        return;
    // Calling an empty std::function would throw, so a missing callback counts as no open database
    // and the editor gets a null connection.
    store::Connection* current =
        m_services.currentDatabase ? m_services.currentDatabase() : nullptr;
    if (m_editor->deleteEntry(m_combo->currentText(), current))
        refill();
    showMessage();
}

void ListEditorWindow::saveChanges()
{
    if (!m_editor)
        return;
    // listsSaved goes out before finish() emits closed, so with direct connections its receivers
    // have dealt with the reloaded lists before the main window returns.
    if (m_editor->save(m_services.installFolder, m_services.programLists, m_services.handoff) ==
        ListEditor::SaveOutcome::Saved)
        emit listsSaved(m_editor->kind());
    finish();
}

void ListEditorWindow::cancel()
{
    if (m_editor)
        m_editor->cancel();
    finish();
}

void ListEditorWindow::finish()
{
    showMessage();
    hide();
    emit closed();
}

void ListEditorWindow::closeEvent(QCloseEvent* event)
{
    // Ignoring the event stops Qt from closing the window itself; cancel() hides it and emits
    // closed. The guard is called directly because this is an event handler and not a connected
    // slot.
    event->ignore();
    m_services.guard.run(QStringLiteral("frmAmend_Unload"), [this] { cancel(); });
}

} // namespace classify
