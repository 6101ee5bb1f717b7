#pragma once

#include "output/MailBody.h"
#include "output/RecipePrinter.h"

#include <QImage>
#include <QObject>

#include <memory>
#include <optional>

class QWidget;

namespace core {
class Prompter;
class Settings;
} // namespace core
namespace store {
class Connection;
}

namespace output {

class MailWindow;
class PictureRecords;
class PictureWindow;

// What a recipe form needs for pictures, printing and mail: the picture record
// set shared with the picture window, the print preview, the mail body being
// built and the mail window. Windows are made when first needed and kept.
class OutputWindows final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OutputWindows)

public:
    // `pictures` is the pictures connection; null when pictures are off.
    OutputWindows(store::Connection* pictures, core::Prompter& prompter, QWidget* owner);
    ~OutputWindows() override;

    bool picturesAvailable() const { return m_records != nullptr; }
    // Opens the picture record set on `key`; true when the recipe has a picture.
    bool openPictures(const QString& key);
    // The picture of the open record set, at most `largest` in size.
    std::optional<QImage> storedPicture(const QSize& largest);
    // The picture stored under `key` for printing; nothing when none or off.
    std::optional<QImage> printedPicture(const QString& key);
    void openPictureWindow(const QString& key, const QString& title);

    // The print preview and print dialog over the recipes.
    bool print(const QList<PrintedRecipe>& recipes);

    MailBodyBuilder& mailBody() { return m_mailBody; }
    // Opens the mail window with the body built so far.
    void openMail(bool html);
    MailWindow* mailWindow() const { return m_mailWindow; }
    PictureWindow* pictureWindow() const { return m_pictureWindow; }

signals:
    // The picture window attached or removed a picture.
    void pictureChanged();

private:
    store::Connection* m_pictures;
    core::Prompter& m_prompter;
    QWidget* m_owner;
    std::unique_ptr<PictureRecords> m_records;
    std::unique_ptr<core::Settings> m_settings;
    PictureWindow* m_pictureWindow = nullptr;
    MailWindow* m_mailWindow = nullptr;
    MailBodyBuilder m_mailBody;
};

} // namespace output
