/*
 * Lets the user pick a picture file and store it for a recipe. Selecting a folder re-roots the
 * file list; selecting a file decodes it into the preview and remembers its path, which attach
 * later hands to the store. showFor must set the key first, since attach and unattach do nothing
 * without one. pictureChanged is emitted only after the stored picture has really changed.
 */
#include "output/PictureWindow.h"

#include "core/Prompter.h"
#include "output/PictureStore.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace output {

namespace {

const QStringList kPictureFiles = {QStringLiteral("*.bmp"), QStringLiteral("*.jpg"),
                                   QStringLiteral("*.jpeg"), QStringLiteral("*.gif")};
constexpr QSize kPreviewSize{320, 240};

} // namespace

PictureWindow::PictureWindow(PictureRecords& records, core::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_records(records), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frmPicture"));
    setWindowTitle(QStringLiteral("Import Recipe Picture"));

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("lblTitle"));
    QFont headingFont = m_heading->font();
    headingFont.setPointSize(headingFont.pointSize() + 6);
    headingFont.setBold(true);
    m_heading->setFont(headingFont);
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setWordWrap(true);

    // Folders on the left, the picture files of the chosen folder beside them.
    m_folders = new QFileSystemModel(this);
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_folders->setRootPath(QDir::rootPath());
    m_folderList = new QTreeView(this);
    m_folderList->setObjectName(QStringLiteral("Dir1"));
    m_folderList->setModel(m_folders);
    // Column 0 is the name; the size, type and date columns are hidden.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        m_folderList->hideColumn(column);
    m_folderList->header()->hide();

    // A second model, because the root path and filters belong to the model and the folder tree
    // needs others.
    m_files = new QFileSystemModel(this);
    m_files->setFilter(QDir::Files);
    m_files->setNameFilters(kPictureFiles);
    // Files that do not match are left out instead of being shown greyed.
    m_files->setNameFilterDisables(false);
    m_fileList = new QListView(this);
    m_fileList->setObjectName(QStringLiteral("File1"));
    m_fileList->setModel(m_files);

    const QString home = QDir::homePath();
    m_folderList->setCurrentIndex(m_folders->index(home));
    m_folderList->scrollTo(m_folders->index(home));
    m_fileList->setRootIndex(m_files->setRootPath(home));
    // Connected after setModel, which creates the selection model, and after home was made
    // current, so the first selection does not run the handler.
    connect(m_folderList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                m_fileList->setRootIndex(m_files->setRootPath(m_folders->filePath(current)));
            });
    // currentChanged also follows the keyboard. When no file is current, the path is empty and
    // chooseFile passes over it.
    connect(m_fileList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { chooseFile(m_files->filePath(current)); });

    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("Image1"));
    m_preview->setFrameShape(QFrame::Box);
    m_preview->setFixedSize(kPreviewSize);
    m_preview->setScaledContents(true);

    auto* attachButton = new QPushButton(QStringLiteral("Attach to Recipe"), this);
    attachButton->setObjectName(QStringLiteral("cmdAttach"));
    auto* unattachButton = new QPushButton(QStringLiteral("Unattach Picture"), this);
    unattachButton->setObjectName(QStringLiteral("cmdUnattach"));
    auto* closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("cmdClose"));
    connect(attachButton, &QPushButton::clicked, this, &PictureWindow::attach);
    connect(unattachButton, &QPushButton::clicked, this, &PictureWindow::unattach);
    // Hides instead of destroying, so the same window can be shown again for another recipe.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::hide);

    auto* lists = new QVBoxLayout;
    auto* browse = new QHBoxLayout;
    browse->addWidget(m_folderList, 1);
    browse->addWidget(m_fileList, 1);
    lists->addLayout(browse, 1);
    lists->addWidget(new QLabel(QStringLiteral("Only GIF BMP JPG files shown"), this));

    auto* side = new QVBoxLayout;
    side->addWidget(m_preview);
    side->addStretch(1);
    side->addWidget(attachButton);
    side->addWidget(unattachButton);
    side->addWidget(closeButton);

    auto* body = new QHBoxLayout;
    body->addLayout(lists, 1);
    body->addLayout(side);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addLayout(body, 1);
    resize(820, 460);
}

void PictureWindow::showFor(const QString& key, const QString& title)
{
    // The key is set and the last chosen file forgotten before the database is read: even if
    // loading fails, attach works on this recipe and cannot store a file picked for the previous
    // one.
    m_key = key;
    m_chosen.clear();
    m_heading->setText(title);
    m_preview->clear();
    try {
        m_records.open(key);
        // Reads the picture at no more than 640 by 480, twice the preview each way.
        if (const auto picture = loadStoredPicture(m_records, kPreviewSize * 2))
            showPreview(*picture);
    } catch (const std::exception&) {
        // The preview stays empty.
    }
}

bool PictureWindow::hasPreview() const
{
    // True for a stored picture and for a file that is merely chosen.
    return !m_preview->pixmap().isNull();
}

void PictureWindow::showPreview(const QImage& image)
{
    m_preview->setPixmap(QPixmap::fromImage(image));
}

void PictureWindow::chooseFile(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    // A 4000 by 3000 file is decoded at 640 by 480; one up to 640 wide is decoded as it is.
    if (size.isValid() && (size.width() > 2 * kPreviewSize.width()))
        reader.setScaledSize(size.scaled(kPreviewSize * 2, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull())
        return; // a file that cannot be shown is passed over
    // Set only once the file has decoded, so the path and the preview change together; after an
    // unreadable file both keep the earlier choice.
    m_chosen = path;
    showPreview(image);
}

void PictureWindow::attach()
{
    if (m_chosen.isEmpty() || m_key.isEmpty())
        return;
    // The store checks the file again, since it may have changed after the preview. On failure the
    // choice is kept, so the user can try again.
    const AttachResult result = attachPicture(m_records, m_key, m_chosen);
    if (result.outcome != AttachOutcome::Attached) {
        m_prompter.inform(result.message, {}, core::Icon::Warning);
        return;
    }
    emit pictureChanged();
}

void PictureWindow::unattach()
{
    if (m_key.isEmpty())
        return;
    try {
        // False means nothing was stored; a preview of a merely chosen file then stays.
        if (detachPicture(m_records, m_key)) {
            m_preview->clear();
            m_chosen.clear();
            emit pictureChanged();
        }
    } catch (const std::exception& error) {
        m_prompter.inform(QString::fromUtf8(error.what()), {}, core::Icon::Warning);
    }
}

} // namespace output
