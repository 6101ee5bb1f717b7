#pragma once

#include "classify/ListEditor.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace core {
class HandlerGuard;
}

namespace classify {

// What the list editor works with.
struct ListEditorServices
{
    core::Prompter& prompter;
    core::HandlerGuard& guard;
    QString installFolder;
    ClassificationLists& programLists;
    std::function<store::Connection*()> currentDatabase; // the open recipe database
    ListHandoff handoff;
    bool standalone = false; // hides "Force Sync to PDA"
};

// The category and style editor `frmAmend`: the drop-down box `Combo1` with its
// edit field, the information text, "Save Changes", "Cancel", "Force Sync to
// PDA", the message line and the "&Edit" menu with "&Rename" and "&Delete".
class ListEditorWindow final : public QWidget
{
    Q_OBJECT

public:
    explicit ListEditorWindow(ListEditorServices services, QWidget* parent = nullptr);
    ~ListEditorWindow() override;

    // Activate for a kind: reads the list file and shows the window.
    void start(ListKind kind);

    QComboBox* combo() const { return m_combo; }
    QLabel* messageLine() const { return m_message; }
    ListEditor* editor() const { return m_editor.get(); }

    // Makes a drop-down list taller, unless the box sits inside a frame.
    static void SetComboHeight(QComboBox* combo, int pixels);

    void saveChanges();
    void cancel();
    void renameEntry();
    void deleteEntry();

signals:
    // The editor was hidden; the main window comes back.
    void closed();
    // The program's lists of this kind were loaded again.
    void listsSaved(classify::ListKind kind);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refill();
    void showMessage();
    void finish();

    ListEditorServices m_services;
    std::unique_ptr<ListEditor> m_editor;
    QComboBox* m_combo = nullptr;
    QPlainTextEdit* m_info = nullptr;
    QCheckBox* m_forceSync = nullptr;
    QLabel* m_message = nullptr;
};

} // namespace classify
