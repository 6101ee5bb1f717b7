#pragma once

#include "core/ListFile.h"
#include "editor/RecipeCompress.h"
#include "editor/RecipeDraft.h"
#include "exchange/WebFetch.h"
#include "exchange/WebRecipe.h"
#include "units/QuantityNotation.h"

#include <QString>
#include <optional>

namespace store {
class Connection;
}

namespace exchange::web {

// The recipe a page gives, as the new-recipe form would hold it: category and
// style by the importers' matching of recipeCategory and recipeCuisine
// ("Imported" and "NONE" when nothing matches), the ingredient lines as grid
// rows, the steps as paragraphs with the sections' names as headings, and
// after them what the form has no box for (yield, times, categories as the page
// names them, a title longer than the form takes) and the "Source:" line with
// the page's address, the author and the picture's address.
editor::RecipeDraft recipeDraft(const WebRecipe& recipe, const core::EntryList& categories,
                                const core::EntryList& styles,
                                const units::NotationSettings& notation);

// The directions of the recipe: steps, then the lines of what the form has no
// box for, then the source line.
QString directionsText(const WebRecipe& recipe);

// The servings box's text: the yield when it begins with a number, else the
// first number in it ("Makes 12 cookies" gives "12").
QString servingsText(const QString& yield);

// The page of a source the user gave: a web address (downloaded) or a saved
// page (a file).
struct Page
{
    QByteArray bytes;
    QUrl address;
    QByteArray contentType;
    std::optional<QString> failure;
};
Page loadPage(const QString& source, const FetchOptions& options = {});

// What became of one page.
struct WebImportResult
{
    enum class Outcome
    {
        Saved,
        NoRecipe,
        Failed
    };
    Outcome outcome = Outcome::Failed;
    qint64 recipeId = 0;
    QString title;
    QString image; // the address of the recipe's picture, when the page names one
    QString message; // the line to show the user
};

// Reads a page and its recipe, without saving: the recipe, or the result that
// says why there is none.
struct PageRecipe
{
    std::optional<WebRecipe> recipe;
    std::optional<WebImportResult> problem;
};
PageRecipe readPageRecipe(const QString& source, const FetchOptions& options = {});

// Reads a page and saves its recipe as an imported recipe through the one save
// sequence, as a new recipe with the next free number. Nothing is saved for a
// page without a recipe or one that cannot be had.
WebImportResult importWebPage(const QString& source, store::Connection& database,
                              const editor::SaveContext& context,
                              const FetchOptions& options = {});

} // namespace exchange::web
