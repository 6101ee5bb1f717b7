/*
 * Shows the three Palm dialogs and acts on what the user decides in them. Both paths that need a
 * HotSync user load the list before a window is made, and end with a message when the load fails
 * or finds nobody. The dialogs themselves change no settings: they only hold the choice, and the
 * calling function reads it once exec() has returned Accepted. Child widgets and layouts belong to
 * their dialog, which lives on the stack of that function.
 */
#include "handheld/PalmWindows.h"

#include "core/Prompter.h"
#include "core/Settings.h"
#include "handheld/HandheldMessages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace handheld {

namespace {

QComboBox* userCombo(const QList<HotSyncUserEntry>& users, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("cmbUsers"));
    for (const HotSyncUserEntry& user : users)
        combo->addItem(user.name);
    // Index -1 leaves nothing selected, so currentText(), and with it selectedUser(), is empty for
    // an empty list. The run functions below return before building a dialog in that case.
    combo->setCurrentIndex(users.isEmpty() ? -1 : 0);
    return combo;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* made = new QPushButton(caption, parent);
    made->setObjectName(name);
    return made;
}

// The row of the two buttons at the foot of a dialog: the first accepts, the
// second rejects.
QHBoxLayout* buttonRow(QDialog* dialog, const QString& secondName, const QString& secondCaption)
{
    QPushButton* ok = button(QStringLiteral("cmdOK"), QStringLiteral("OK"), dialog);
    QPushButton* second = button(secondName, secondCaption, dialog);
    // The default button answers the Enter key, so Enter accepts the dialog with the preselected
    // user.
    ok->setDefault(true);
    // Created without a parent: the addLayout() call in each constructor takes ownership. The
    // buttons already belong to the dialog.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(second);
    // accept() is what makes exec() return Accepted, the one result the callers act on. Escape and
    // closing the window count as a rejection, just like the second button.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(second, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}

QLabel* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

HotSyncUserDialog::HotSyncUserDialog(const QList<HotSyncUserEntry>& users, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHSUser"));
    setWindowTitle(text::userChoiceCaption);
    m_users = userCombo(users, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wrappedLabel(text::userChoiceLabel, this));
    layout->addWidget(m_users);
    layout->addLayout(buttonRow(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel")));
    setMinimumWidth(340);
}

QString HotSyncUserDialog::selectedUser() const
{
    return m_users->currentText();
}

InstallDialog::InstallDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInstall"));
    setWindowTitle(text::installCaption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wrappedLabel(text::installLabel, this));
    layout->addLayout(buttonRow(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel")));
    setMinimumWidth(380);
}

PalmWelcomeDialog::PalmWelcomeDialog(const QList<HotSyncUserEntry>& users, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPalmSync"));
    setWindowTitle(text::welcomeCaption);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtSync"));
    m_text->setReadOnly(true);
    // The text separates paragraphs by two CR LF; each pair becomes one LF here, which leaves one
    // blank line between paragraphs.
    m_text->setPlainText(welcomeText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_text->setMinimumSize(600, 330);
    m_users = userCombo(users, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addWidget(wrappedLabel(text::userChoiceLabel, this));
    layout->addWidget(m_users);
    layout->addLayout(buttonRow(this, QStringLiteral("cmdExit"), QStringLiteral("Exit")));
}

QString PalmWelcomeDialog::selectedUser() const
{
    return m_users->currentText();
}

void changeHotSyncUser(const PalmContext& context, QWidget* parent)
{
    QList<HotSyncUserEntry> users;
    if (LoadHotSyncUsers(context, users) != 0 || users.isEmpty()) {
        context.prompter.inform(text::noHotSyncUsers);
        return;
    }
    HotSyncUserDialog dialog(users, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog is closed but still exists, so its combo box can be read. sync() follows so that
    // the choice is written out at once.
    context.settings.setValue(core::keys::HotSyncUser, dialog.selectedUser());
    context.settings.sync();
}

void downloadSoftwareToPalm(const PalmContext& context, core::HandheldKind kind, QWidget* parent)
{
    InstallDialog dialog(parent);
    // No user list is loaded here; queuePalmSoftware works from the context and the kind, and its
    // result is not passed on.
    if (dialog.exec() == QDialog::Accepted)
        queuePalmSoftware(context, kind);
}

bool runPalmWelcome(const PalmContext& context, QWidget* parent)
{
    QList<HotSyncUserEntry> users;
    if (LoadHotSyncUsers(context, users) != 0 || users.isEmpty()) {
        context.prompter.inform(text::welcomeNoUsers.arg(kUserLibrary), text::welcomeNoUsersTitle,
                                core::Icon::Critical);
        return false;
    }
    PalmWelcomeDialog dialog(users, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Runs only after OK. Exit returns false above, so neither FirstTime nor the user is stored
    // and the welcome window's work is left undone.
    completePalmSetup(context, dialog.selectedUser());
    return true;
}

} // namespace handheld
