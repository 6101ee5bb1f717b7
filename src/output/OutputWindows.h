#pragma once

#include "editor/RecipeOutputs.h"
#include "output/MailBody.h"
#include "output/RecipePrinter.h"

#include <QImage>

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
// built and the mail window. Windows are made when first needed and kept. The
// shell makes one for each form that prints or mails.
class OutputWindows final : public editor::RecipeOutputs
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OutputWindows)

public:
    // `pictures` is the pictures connection; null when pictures are off.
    OutputWindows(store::Connection* pictures, core::Prompter& prompter, QWidget* owner);
    ~OutputWindows() override;

    bool picturesAvailable() const override { return m_records != nullptr; }
    bool openPictures(const QString& key) override;
    std::optional<QImage> storedPicture(const QSize& largest) override;
    std::optional<QImage> printedPicture(const QString& key) override;
    void openPictureWindow(const QString& key, const QString& title) override;

    bool print(const QList<editor::PrintedRecipe>& recipes) override;

    void setMailBatchFlag(int flag) override { m_mailBody.setBatchFlag(flag); }
    int mailBatchFlag() const override { return m_mailBody.batchFlag(); }
    void clearMail() override { m_mailBody.clear(); }
    void addToMail(const editor::RecipeView& recipe, bool html) override;
    // Opens the mail window with the body built so far.
    void openMail(bool html) override;

    MailBodyBuilder& mailBody() { return m_mailBody; }
    MailWindow* mailWindow() const { return m_mailWindow; }
    PictureWindow* pictureWindow() const { return m_pictureWindow; }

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
