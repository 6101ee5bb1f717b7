#pragma once

#include <QWidget>
#include <memory>

class QComboBox;

namespace classify {
class ClassificationLists;
}

namespace Ui {
class BrowsePanel;
}

namespace browser {

// The left side of the main window: the "Browse Recipes" frame (category and
// style lists, "Favorites", "Imported", the search button and "Reset") and the
// "Search" frame with "Find Recipes" and "Goto a Recipe". It only passes the
// user's actions on; the browser decides what they do.
class BrowsePanel final : public QWidget
{
    Q_OBJECT

public:
    explicit BrowsePanel(QWidget* parent = nullptr);
    ~BrowsePanel() override;

    // Fills both lists in the order of the list files.
    void fillLists(const classify::ClassificationLists& lists);
    // Both lists to no entry with their prompts, both boxes cleared.
    void resetFilters();
    // The search mode back to title search.
    void resetSearchMode();

    QString numberText() const;
    void clearNumber();
    void setNumberText(const QString& text);
    QString wordText() const;
    void setWordText(const QString& text);
    void focusStyleList();
    // The "Find Recipes" box, its text selected for typing over.
    void focusWordBox();
    // Ticks "Imported" (its toggle tells the browser).
    void setImported(bool on);

    QComboBox* categoryList() const;
    QComboBox* styleList() const;

signals:
    // A click on an entry of a list (its index in list order).
    void categoryPicked(const QString& text, int index);
    void stylePicked(const QString& text, int index);
    // A double click on a list (or Return in its text): its text is the choice.
    void categoryChosen(const QString& text);
    void styleChosen(const QString& text);
    void favoritesToggled(bool on);
    void importedToggled(bool on);
    void searchModeChosen(int mode);
    // The browse frame's search button or the go button.
    void gotoRequested();
    void findRequested();
    void resetRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::BrowsePanel> m_ui;
};

} // namespace browser
