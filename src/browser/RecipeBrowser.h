#pragma once

#include "browser/ListingModel.h"
#include "browser/ListingQuery.h"
#include "core/HandheldKind.h"
#include "store/SearchIndex.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class QRandomGenerator;

namespace classify {
class ClassificationLists;
}

namespace core {
struct AppState;
class Prompter;
} // namespace core

namespace store {
class Connection;
class CurrentDatabase;
} // namespace store

namespace core {
class Progress;
} // namespace core

namespace browser {

// Which rules filled the listing.
enum class ListingKind
{
    Browse,
    Search
};

// How the go-to action ended.
struct GotoOutcome
{
    enum Kind
    {
        Listed,
        Opened,
        NotFound
    };
    Kind kind = Listed;
    qint64 recipeId = 0;    // the recipe to open, for Opened
    int previousNumber = 0; // the go-to number before, kept again when the open is refused
};

// The recipe browser of the main window without its widgets: the browse state
// (chosen names, boxes, go-to number, search mode, pending re-classification),
// the listing and its rebuilds, the word search and go-to, the selection marks
// and the batch operations on marked recipes. The main window passes the
// widgets' events in and shows the listing model; every question to the user
// goes through the prompter.
class RecipeBrowser final : public QObject
{
    Q_OBJECT

public:
    explicit RecipeBrowser(core::Prompter& prompter, QObject* parent = nullptr);
    ~RecipeBrowser() override;

    // What the browser works on. The lists translate names and codes; the
    // pictures connection (optional) loses the pictures of deleted recipes;
    // without one the install folder's pictures database is used when it exists.
    void setDatabase(store::CurrentDatabase* database);
    // The program state it reads (handheld kind, install folder, PC number,
    // recipe password): the program's own, read at each use, so that a change
    // of a setting is seen at once. Until one is given, the defaults.
    void setAppState(const core::AppState* state) { m_app = state; }
    void setLists(const classify::ClassificationLists* lists) { m_lists = lists; }
    void setPictures(store::Connection* pictures) { m_pictures = pictures; }
    void setProgress(core::Progress* progress) { m_progress = progress; }
    void setRandomGenerator(QRandomGenerator* random) { m_random = random; }

    ListingModel* model() { return &m_model; }
    bool isShown() const { return m_shown; }
    // The last listing or word search found nothing (not: no listing because a
    // recipe opened by number is on show).
    bool foundNothing() const { return m_foundNothing; }
    ListingKind listingKind() const { return m_listingKind; }

    // Browse state.
    const BrowseFilter& filter() const { return m_filter; }
    void setFavorites(bool on) { m_filter.favorites = on; }
    void setImported(bool on) { m_filter.imported = on; }
    void setSearchMode(store::SearchField mode) { m_searchMode = mode; }
    int gotoNumber() const { return m_gotoNumber; }
    bool categoryPending() const { return m_pendingCategory.has_value(); }

    // Rebuilds the listing from the browse state; empty and hidden (with a beep
    // when the query finds nothing) while a recipe opened by number is on show.
    void ShowRecipes();
    // "Reset": no chosen names, boxes cleared, pending re-classification dropped;
    // the listing stays as it is.
    void reset();
    // A click on an entry of the category list (`entryIndex` in list order, -1
    // for typed text): completes a pending re-categorisation, then lists the
    // category.
    void pickCategory(const QString& text, int entryIndex);
    void pickStyle(const QString& text, int entryIndex);
    // A double click on a list: takes the text and runs the go-to action.
    GotoOutcome chooseCategory(const QString& text, const QString& numberText);
    GotoOutcome chooseStyle(const QString& text, const QString& numberText);

    // The word search over the field of the search mode; returns the text
    // without its leading and trailing blanks, for the box.
    QString wordSearch(const QString& text);
    // The go-to action of the number box (and of the browse frame's search
    // button). Text that is no number is refused with a message; an empty box
    // lists by the browse filters.
    GotoOutcome gotoAction(const QString& numberText);
    // The detail form no longer shows a recipe opened by number.
    void recipeClosed() { m_gotoNumber = 0; }
    // The detail form kept the recipe it showed (the user cancelled the question
    // about its edits): the go-to number goes back to the one of that recipe.
    void gotoRefused(const GotoOutcome& outcome) { m_gotoNumber = outcome.previousNumber; }

    // The recipe number a double click on the listed row opens (the number of a
    // recipe opened by number takes precedence); nothing for no row.
    std::optional<qint64> listedRecipeNumber(int row) const;
    // Turns the mark of the listed row over and shows it; the new mark.
    std::optional<QString> toggleMark(int row);

    // "Select &All Displayed Recipes", "&De-Select All Recipes in Database",
    // "Select Random Recipes" (`SelectMarkedPalm`).
    void selectAllDisplayed();
    void deselectAll();
    void SelectMarkedPalm();

    // "&Delete Selected Recipes", "Set Category for Selected Recipes",
    // "Set Style for Selected Recipes".
    void deleteSelected();
    void setCategoryForSelected();
    void setStyleForSelected();
    // "&Delete this recipe" for the recipe row a right-click loaded: asks, deletes,
    // rebuilds. True when it was deleted.
    bool deleteRecipe(qint64 row);

    // "&Copy Selected Recipes to new Database", "&Move Selected Recipes to new
    // Database": asks, takes the target, copies the marked recipes with their
    // pictures; a move deletes each copied source and rebuilds the listing.
    void copySelected(bool move);
    // The same into MyRecipes.mdb of the install folder, without pictures.
    void copySelectedToMyRecipes(bool move);
    // "&Copy to another Database", "&Move to another Database" for the recipe row
    // a right-click loaded; no question but the target.
    void copyRecipe(qint64 row, bool move);
    // "&Ignore Duplicates on Copy/Move": flips the switch; the new state.
    bool toggleIgnoreDuplicates() { return m_ignoreDuplicates = !m_ignoreDuplicates; }
    bool ignoresDuplicates() const { return m_ignoreDuplicates; }

signals:
    // The listing was rebuilt, replaced or cleared.
    void listingChanged();
    // An operation ended; one line for the main window's status bar.
    void statusLine(const QString& text);

private:
    store::Connection& connection();
    void clearListing();
    void dropPending();
    // The batch question; a destructive one (delete, move) has No as its default.
    bool confirmBatch(const QString& sentence, const QString& title, bool destructive = false);
    void makePending(std::optional<QList<qint64>>& pending, const QString& sentence,
                     const QString& title, const QString& nextStep);
    void completePending(std::optional<QList<qint64>>& pending, const QString& column,
                         bool isCategory, int entryIndex);
    int deleteRows(const QList<qint64>& rows);
    void runCopy(const QString& target, bool move, bool withPictures, const QList<qint64>& rows);

    core::Prompter& m_prompter;
    store::CurrentDatabase* m_database = nullptr;
    const core::AppState& app() const;

    const core::AppState* m_app = nullptr;
    const classify::ClassificationLists* m_lists = nullptr;
    store::Connection* m_pictures = nullptr;
    core::Progress* m_progress = nullptr;
    QRandomGenerator* m_random = nullptr;
    bool m_ignoreDuplicates = false;

    ListingModel m_model;
    bool m_shown = false;
    bool m_foundNothing = false;
    ListingKind m_listingKind = ListingKind::Browse;

    BrowseFilter m_filter;
    store::SearchField m_searchMode = store::SearchField::Title;
    int m_gotoNumber = 0;
    std::optional<QList<qint64>> m_pendingCategory;
    std::optional<QList<qint64>> m_pendingStyle;
};

// The go-to number of the number box's text: the text rounded to a whole number
// when it reads as a number, otherwise 0.
int gotoNumberOf(const QString& text);

} // namespace browser
