#pragma once

#include <QDialog>

class QFileSystemModel;
class QLabel;
class QListView;
class QTreeView;

namespace core {
class Prompter;
}

namespace output {

class PictureRecords;

// The picture window `frmPicture` ("Import Recipe Picture"): the user browses
// for a BMP, JPEG or GIF file, previews it, attaches it to the recipe or removes
// the recipe's picture. Works on the picture record set it shares with the
// detail form.
class PictureWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureWindow)

public:
    PictureWindow(PictureRecords& records, core::Prompter& prompter, QWidget* parent = nullptr);

    // Activate: the recipe's picture key and title; shows its picture if any.
    void showFor(const QString& key, const QString& title);

    // The file chosen in the file list; empty when none.
    QString chosenFile() const { return m_chosen; }
    void chooseFile(const QString& path);
    void attach();   // "Attach to Recipe"
    void unattach(); // "Unattach Picture"
    bool hasPreview() const;

signals:
    // The recipe's picture was attached or removed.
    void pictureChanged();

private:
    void showPreview(const QImage& image);

    PictureRecords& m_records;
    core::Prompter& m_prompter;
    QString m_key;
    QString m_chosen;
    QFileSystemModel* m_folders = nullptr;
    QFileSystemModel* m_files = nullptr;
    QTreeView* m_folderList = nullptr;
    QListView* m_fileList = nullptr;
    QLabel* m_heading = nullptr;
    QLabel* m_preview = nullptr;
};

} // namespace output
