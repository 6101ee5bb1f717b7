/*
 * Turns requests for messages, questions, text and file names into modal Qt dialogs, and the
 * user's answers into plain values. The message methods share one helper, which builds the box,
 * runs it and returns the number of the button pressed; the questions then map that number to a
 * bool or a Reply. The text and file methods return an empty optional on cancel, so that an empty
 * string remains a separate answer. Each dialog blocks its caller until it is closed, while Qt
 * goes on delivering events.
 */
#include "shell/QtPrompter.h"

#include "core/Settings.h"
#include "shell/WindowPlacement.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSpacerItem>

namespace shell {

namespace {

QMessageBox::Icon boxIcon(core::Icon icon)
{
    switch (icon) {
    case core::Icon::Information:
        return QMessageBox::Information;
    case core::Icon::Warning:
        return QMessageBox::Warning;
    case core::Icon::Critical:
        return QMessageBox::Critical;
    case core::Icon::Question:
        return QMessageBox::Question;
    case core::Icon::None:
        break;
    }
    // Reached for None and for a value outside the enumeration, so that each path returns an icon.
    return QMessageBox::NoIcon;
}

QString titleOr(const QString& title)
{
    // A null string counts as empty too, so a caller without a title can pass either.
    return title.isEmpty() ? applicationTitle() : title;
}

// Message texts join lines with CR LF; the box shows plain line breaks.
QString shown(const QString& text)
{
    // replace() edits in place, hence the copy. Only the pair is changed: "a\r\nb" becomes "a\nb",
    // while a lone CR or LF stays.
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

// Returns the value of the standard button that ended the box. Escape and the window's close
// button count as Cancel where there is one, as No in a Yes/No box, and as the only button in a
// box with just OK.
int runBox(QWidget* parent, core::Icon icon, const QString& title, const QString& text,
           QMessageBox::StandardButtons buttons,
           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    // The box belongs to the window the user is working in (a recipe form), so
    // that answering it does not bring the main window in front of that window.
    QWidget* active = QApplication::activeWindow();
    // activeWindow() is null while another program has the focus; the box then belongs to the
    // given parent, which may be null as well.
    QMessageBox box(boxIcon(icon), titleOr(title), shown(text), buttons, active ? active : parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // A short message makes a narrow box, whose title the window manager would
    // cut: the box is made wide enough for the whole title.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // The spacer has no height and spans all columns of a new last row, so it sets a least
        // width and nothing else. The layout takes ownership of it. The title is read back from
        // the box because an empty one has been replaced by then. If the box had no grid layout,
        // the cast would give null and the box would keep its natural width.
        grid->addItem(new QSpacerItem(titleBarWidth(box.windowTitle()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box.exec();
}

// Hides the named files from a file dialog's listing; folders always show.
class HiddenFiles final : public QSortFilterProxyModel
{
public:
    HiddenFiles(const QStringList& names, QObject* parent)
        : QSortFilterProxyModel(parent), m_names(names)
    {
    }

protected:
    // The proxy model asks this for a source row; false leaves the row out of the listing.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const QModelIndex index = sourceModel()->index(row, 0, parent);
        // The cast gives null when the source is not a file system model; rows are then judged by
        // name alone.
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files && files->isDir(index))
            return true;
        // Whole names are compared, ignoring case: a hidden "list.mdb" also hides "LIST.MDB", but
        // not "list2.mdb".
        return !m_names.contains(index.data().toString(), Qt::CaseInsensitive);
    }

private:
    QStringList m_names;
};

} // namespace

QString applicationTitle()
{
    return core::kSettingsName;
}

void QtPrompter::inform(const QString& text, const QString& title, core::Icon icon)
{
    runBox(m_parent, icon, title, text, QMessageBox::Ok);
}

bool QtPrompter::confirm(const QString& text, const QString& title, core::Icon icon)
{
    // Anything other than Yes is false, including a box closed without an answer.
    return runBox(m_parent, icon, title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

bool QtPrompter::confirmDestructive(const QString& text, const QString& title, core::Icon icon)
{
    // With No as the default, Enter as well as Escape gives false, so going ahead takes a
    // deliberate Yes.
    return runBox(m_parent, icon, title, text, QMessageBox::Yes | QMessageBox::No,
                  QMessageBox::No) == QMessageBox::Yes;
}

core::Reply QtPrompter::ask(const QString& text, const QString& title, core::Icon icon)
{
    const int answer = runBox(m_parent, icon, title, text,
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Cancel is the fallback, so a box closed without an answer never passes for a No.
    return answer == QMessageBox::Yes  ? core::Reply::Yes
           : answer == QMessageBox::No ? core::Reply::No
                                       : core::Reply::Cancel;
}

core::Reply QtPrompter::askSaveChanges(const QString& text, const QString& title)
{
    const int answer = runBox(m_parent, core::Icon::Question, title, text,
                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // Save and Discard become Yes and No, so callers handle the same three replies as from ask().
    return answer == QMessageBox::Save      ? core::Reply::Yes
           : answer == QMessageBox::Discard ? core::Reply::No
                                            : core::Reply::Cancel;
}

std::optional<QString> QtPrompter::input(const QString& prompt, const QString& title,
                                         const QString& initial)
{
    // Needed to tell Cancel from OK on an empty field, since getText() returns an empty string for
    // both.
    bool ok = false;
    const QString text = QInputDialog::getText(m_parent, titleOr(title), shown(prompt),
                                               QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> QtPrompter::openFileName(const QString& title, const QString& folder,
                                                const QString& filter)
{
    QFileDialog dialog(m_parent, title, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    // Accepted without a selection gives an optional holding an empty string, not an empty
    // optional, so callers have to handle both.
    return files.isEmpty() ? QString() : files.first();
}

std::optional<QString> QtPrompter::openFileNameHiding(const QString& title, const QString& folder,
                                                      const QString& filter,
                                                      const QStringList& hiddenNames)
{
    QFileDialog dialog(m_parent, title, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The platform's own dialog takes no proxy model.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Set after the option above, because the call has no effect on a native dialog. The dialog is
    // the proxy's parent, so the two are destroyed together on return.
    dialog.setProxyModel(new HiddenFiles(hiddenNames, &dialog));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

std::optional<QString> QtPrompter::saveFileName(const QString& title, const QString& folder,
                                                const QString& presetName, const QString& filter,
                                                bool confirmOverwrite,
                                                const QString& defaultSuffix)
{
    QFileDialog dialog(m_parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The Qt option is worded the other way round, hence the negation: confirmOverwrite true keeps
    // the dialog's own question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    // Added to a name typed without an extension; an empty suffix adds nothing.
    dialog.setDefaultSuffix(defaultSuffix);
    if (!presetName.isEmpty())
        dialog.selectFile(presetName);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

void QtPrompter::beep()
{
    QApplication::beep();
}

} // namespace shell
