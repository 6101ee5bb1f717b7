/*
 * Turns the source of a recipe page, a web address or a local file, into a saved recipe. Control
 * runs from loading the bytes, through reading a recipe out of them, to a draft for the editor and
 * then the database. A step that cannot go on hands back a finished result with its message, and
 * the later steps are skipped. Page details without a field of their own in the draft are written
 * as text at the end of the directions.
 */
#include "exchange/WebImport.h"

#include "classify/ClassificationLists.h"
#include "core/ErrorReport.h"
#include "exchange/CategoryMatch.h"
#include "exchange/ImportCommon.h"
#include "exchange/WebIngredients.h"
#include "exchange/WebMessages.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace exchange::web {

namespace {

constexpr int kTitleLength = 50; // what the title box takes

// A yield that the servings number says in full: "4", "4 servings", "serves 4".
bool plainYield(const QString& yield)
{
    // The pattern is anchored at both ends, so a yield with anything more to say, such as "4
    // loaves" or "4-6 servings", does not match and gets its own line in the details.
    static const QRegularExpression plain(
        QStringLiteral("^(?:serves\\s+)?\\d+(?:[.,]\\d+)?(?:\\s*(?:servings?|portions?|people|"
                       "persons?))?$"),
        QRegularExpression::CaseInsensitiveOption);
    return yield.isEmpty() || plain.match(yield.trimmed()).hasMatch();
}

// The lines form one block, parted by single line breaks. The source line is written even when the
// other details are missing, so the block is never empty.
QString detailLines(const WebRecipe& recipe)
{
    QStringList lines;
    if (recipe.title.size() > kTitleLength)
        lines << QStringLiteral("Title: ") + recipe.title;
    if (!plainYield(recipe.yield))
        lines << QStringLiteral("Yield: ") + recipe.yield;
    QStringList times;
    if (!recipe.prepTime.isEmpty())
        times << QStringLiteral("Prep time: ") + recipe.prepTime;
    if (!recipe.cookTime.isEmpty())
        times << QStringLiteral("Cook time: ") + recipe.cookTime;
    if (!recipe.totalTime.isEmpty())
        times << QStringLiteral("Total time: ") + recipe.totalTime;
    if (!times.isEmpty())
        lines << times.join(QLatin1StringView("; "));
    QStringList kinds;
    if (!recipe.categories.isEmpty())
        kinds << QStringLiteral("Category: ") + recipe.categories.join(QLatin1StringView(", "));
    if (!recipe.cuisines.isEmpty())
        kinds << QStringLiteral("Cuisine: ") + recipe.cuisines.join(QLatin1StringView(", "));
    if (!kinds.isEmpty())
        lines << kinds.join(QLatin1StringView("; "));
    QString source = QStringLiteral("Source: ") + recipe.source;
    if (!recipe.author.isEmpty())
        source += QStringLiteral(" by ") + recipe.author;
    if (!recipe.image.isEmpty())
        source += QStringLiteral("; picture: ") + recipe.image;
    lines << source;
    return lines.join(QLatin1StringView("\r\n"));
}

// For an address this takes the last non-empty part of the path: "/recipes/apple-pie/" gives
// "apple-pie", and a bare "/" falls back to the host. For a file only the last suffix goes, so
// "pie.v2.html" gives "pie.v2".
QString titleFromSource(const QString& source)
{
    if (looksLikeWebAddress(source)) {
        const QUrl url(source.trimmed());
        const QString last = url.path().section(u'/', -1, -1, QString::SectionSkipEmpty);
        return last.isEmpty() ? url.host() : last;
    }
    return QFileInfo(source).completeBaseName();
}

WebImportResult failed(const QString& source, const QString& why)
{
    WebImportResult result;
    result.outcome = WebImportResult::Outcome::Failed;
    result.message = messages::Failed.arg(source, why);
    return result;
}

} // namespace

// A yield that starts with a digit is kept whole, as in "4-6 servings". Otherwise the first number
// in it is taken, so "Makes 12 rolls" gives "12", and a yield without a number gives an empty
// string.
QString servingsText(const QString& yield)
{
    const QString trimmed = yield.trimmed();
    if (!trimmed.isEmpty() && trimmed[0].isDigit())
        return trimmed;
    static const QRegularExpression number(QStringLiteral("\\d+(?:[.,]\\d+)?"));
    return number.match(trimmed).captured(0);
}

QString directionsText(const WebRecipe& recipe)
{
    QStringList paragraphs;
    for (const InstructionSection& section : recipe.instructions) {
        if (!section.name.isEmpty())
            paragraphs << section.name;
        paragraphs << section.steps;
    }
    // The details come last and count as one paragraph, whatever number of lines they hold.
    paragraphs << detailLines(recipe);
    return paragraphs.join(kParagraphBreak);
}

editor::RecipeDraft recipeDraft(const WebRecipe& recipe, const core::EntryList& categories,
                                const core::EntryList& styles,
                                const units::NotationSettings& notation)
{
    editor::RecipeDraft draft;
    draft.title = recipe.title;
    // Categories go before cuisines in one comma-separated list, and both the category and the
    // style are matched from it.
    const CategoryStyle filed = MatchCategoryStyle(
        (recipe.categories + recipe.cuisines).join(u','), categories, styles);
    draft.categoryName = filed.category;
    draft.styleName = filed.style;
    draft.servingsText = servingsText(recipe.yield);
    // The total time stands in only when the page gives no preparation time. The details in the
    // directions still name each time under its own label.
    draft.prepTime = !recipe.prepTime.isEmpty() ? recipe.prepTime : recipe.totalTime;
    draft.directions = directionsText(recipe);
    draft.ingredients = ingredientRows(recipe.ingredients, notation);
    // The draft's size sets the bound, so recipe.nutrition must have at least as many entries, in
    // the same order. A value the page lacks becomes 0 and can't be told from a real zero
    // afterwards.
    for (size_t i = 0; i < draft.nutrition.size(); ++i)
        draft.nutrition[i] = recipe.nutrition[i].value_or(0);
    return draft;
}

// Callers must test `failure` before using the bytes, because the other fields may be empty or
// filled when it is set.
Page loadPage(const QString& source, const FetchOptions& options)
{
    Page page;
    if (looksLikeWebAddress(source)) {
        QString refusal;
        const std::optional<QUrl> address = webAddress(source, &refusal);
        if (!address) {
            page.failure = refusal;
            return page;
        }
        FetchResult fetched = fetchPage(*address, options);
        page.bytes = std::move(fetched.body);
        page.address = fetched.address;
        page.contentType = fetched.contentType;
        page.failure = fetched.failure;
        return page;
    }
    const QString path =
        source.startsWith(QLatin1StringView("file:")) ? QUrl(source).toLocalFile() : source;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        page.failure = messages::CannotReadFile;
        return page;
    }
    // The size is tested before reading, so an oversized file is never loaded into memory. A file
    // of exactly maxBytes passes. The message shows whole mebibytes: 10485760 becomes 10.
    if (file.size() > options.maxBytes) {
        page.failure = messages::TooLarge.arg(options.maxBytes / (1024 * 1024));
        return page;
    }
    page.bytes = file.readAll();
    // Made absolute so that a relative path also gives a full file address. The content type stays
    // empty for a file.
    page.address = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    return page;
}

// On return either `problem` is set or `recipe` holds a value, so a caller that has ruled out a
// problem may dereference the recipe.
PageRecipe readPageRecipe(const QString& source, const FetchOptions& options)
{
    PageRecipe read;
    const Page page = loadPage(source, options);
    if (page.failure) {
        read.problem = failed(source, *page.failure);
        return read;
    }
    read.recipe = readRecipePage(page.bytes, page.address, page.contentType);
    // A page that loaded but holds no recipe gets its own outcome, so callers can tell it from a
    // page that failed to load.
    if (!read.recipe) {
        WebImportResult none;
        none.outcome = WebImportResult::Outcome::NoRecipe;
        none.message = messages::NoRecipe.arg(source);
        read.problem = none;
        return read;
    }
    if (read.recipe->title.isEmpty())
        read.recipe->title = titleFromSource(source);
    return read;
}

WebImportResult importWebPage(const QString& source, store::Connection& database,
                              const editor::SaveContext& context, const FetchOptions& options)
{
    const PageRecipe read = readPageRecipe(source, options);
    if (read.problem)
        return *read.problem;
    const editor::RecipeDraft draft =
        recipeDraft(*read.recipe, context.lists.mainWindowList(classify::ListKind::Category),
                    context.lists.mainWindowList(classify::ListKind::Style), context.notation);
    // Asked before the save, so a refused draft never reaches saveNewRecipe.
    if (const std::optional<QString> refusal = editor::saveRefusal(draft, context.notation))
        return failed(source, refusal->trimmed());
    WebImportResult result;
    // Only a NumberedError becomes a failed result here; any other exception passes on to the
    // caller.
    try {
        result.recipeId =
            editor::saveNewRecipe(database, draft, context, editor::RecordKind::Imported);
    } catch (const core::NumberedError& error) {
        return failed(source, core::describeFailure(error));
    }
    result.outcome = WebImportResult::Outcome::Saved;
    result.title = editor::storedTitle(draft.title, editor::kTitleColumnLength);
    result.image = read.recipe->image;
    result.message = messages::Saved.arg(result.title).arg(result.recipeId);
    return result;
}

} // namespace exchange::web
