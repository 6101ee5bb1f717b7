#pragma once

#include "editor/PrintedRecipe.h"

#include <QList>
#include <QObject>
#include <QSize>

namespace editor {

// What a recipe form asks of pictures, printing and mail. Those windows sit
// above the forms; the shell makes them and hands them to the form through
// this interface. A form without them (NoRecipeOutputs) has pictures off and
// prints and mails nothing.
class RecipeOutputs : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecipeOutputs)

public:
    explicit RecipeOutputs(QObject* parent = nullptr) : QObject(parent) {}
    ~RecipeOutputs() override = default;

    virtual bool picturesAvailable() const = 0;
    // Opens the picture record set on `key`; true when the recipe has a picture.
    virtual bool openPictures(const QString& key) = 0;
    // The picture of the open record set, at most `largest` in size.
    virtual std::optional<QImage> storedPicture(const QSize& largest) = 0;
    // The picture stored under `key` for printing; nothing when none or off.
    virtual std::optional<QImage> printedPicture(const QString& key) = 0;
    virtual void openPictureWindow(const QString& key, const QString& title) = 0;

    // The print preview and print dialog over the recipes.
    virtual bool print(const QList<PrintedRecipe>& recipes) = 0;

    // The mail body being built: its batch flag (0 single, 1 first of a batch,
    // 2 later), emptying it, adding a recipe, and the mail window over it.
    virtual void setMailBatchFlag(int flag) = 0;
    virtual int mailBatchFlag() const = 0;
    virtual void clearMail() = 0;
    virtual void addToMail(const RecipeView& recipe, bool html) = 0;
    virtual void openMail(bool html) = 0;

signals:
    // The picture window attached or removed a picture.
    void pictureChanged();
};

// The outputs of a form nobody connected: no pictures, no printing, no mail.
class NoRecipeOutputs final : public RecipeOutputs
{
public:
    explicit NoRecipeOutputs(QObject* parent = nullptr) : RecipeOutputs(parent) {}

    bool picturesAvailable() const override { return false; }
    bool openPictures(const QString&) override { return false; }
    std::optional<QImage> storedPicture(const QSize&) override { return std::nullopt; }
    std::optional<QImage> printedPicture(const QString&) override { return std::nullopt; }
    void openPictureWindow(const QString&, const QString&) override {}
    bool print(const QList<PrintedRecipe>&) override { return false; }
    void setMailBatchFlag(int flag) override { m_batchFlag = flag; }
    int mailBatchFlag() const override { return m_batchFlag; }
    void clearMail() override {}
    void addToMail(const RecipeView&, bool) override {}
    void openMail(bool) override {}

private:
    int m_batchFlag = 0;
};

} // namespace editor
