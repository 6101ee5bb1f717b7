#pragma once

#include "handheld/PalmSetup.h"

#include <QDialog>

class QComboBox;
class QPlainTextEdit;

namespace handheld {

// frmHSUser "Select HotSync User": the users in order, the first selected.
class HotSyncUserDialog final : public QDialog
{
    Q_OBJECT
public:
    explicit HotSyncUserDialog(const QList<HotSyncUserEntry>& users, QWidget* parent = nullptr);
    QString selectedUser() const;
    QComboBox* users() const { return m_users; }

private:
    QComboBox* m_users = nullptr;
};

// frmInstall "Install to Palm device".
class InstallDialog final : public QDialog
{
    Q_OBJECT
public:
    explicit InstallDialog(QWidget* parent = nullptr);
};

// frmPalmSync, the welcome window of the first start for a Palm: the text, the
// user choice, "OK" and "Exit".
class PalmWelcomeDialog final : public QDialog
{
    Q_OBJECT
public:
    explicit PalmWelcomeDialog(const QList<HotSyncUserEntry>& users, QWidget* parent = nullptr);
    QString selectedUser() const;
    QComboBox* users() const { return m_users; }

private:
    QPlainTextEdit* m_text = nullptr;
    QComboBox* m_users = nullptr;
};

// "&Change HotSync User": the user choice window; OK stores the user.
void changeHotSyncUser(const PalmContext& context, QWidget* parent);

// "&Download Software to Palm": the install window, modal; OK queues the
// handheld program.
void downloadSoftwareToPalm(const PalmContext& context, core::HandheldKind kind, QWidget* parent);

// The welcome window of the first start; false when the program is to end
// (no HotSync user, or Exit).
bool runPalmWelcome(const PalmContext& context, QWidget* parent);

} // namespace handheld
