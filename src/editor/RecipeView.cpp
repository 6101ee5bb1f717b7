/*
 * Reads recipes from CRecipe and turns their stored fields into what the user sees. loadRecipeView
 * fetches one row and passes its fields through the small helpers, which apply the context:
 * display servings, oven unit, decimal separator and classification lists. The view holds display
 * texts beside some stored values, and draftFromView copies its editable part into a draft.
 * forEachRecipeIngredients is a separate, lighter pass over the whole table that applies no
 * display settings.
 */
#include "editor/RecipeView.h"

#include "classify/ClassificationLists.h"
#include "store/Connection.h"
#include "store/RecipeDatabase.h"
#include "units/Conversion.h"
#include "units/IngredientText.h"
#include "units/Number.h"

#include <cmath>

namespace editor {

namespace {

const QString kNoStyleName = QStringLiteral("NONE");
const QString kMarker = QStringLiteral("!!");

// A stored field as a number: numbers as they are, text that reads as a number
// ("." as the decimal point), nothing for null or other text.
std::optional<double> numberOf(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        return value.toDouble();
    default:
        break;
    }
    const auto read = units::readNumber(value.toString(), QLatin1Char('.'));
    // Text that reads as infinite or NaN is refused, so callers can fall back with value_or(0).
    if (read && std::isfinite(*read))
        return read;
    return std::nullopt;
}

QString servingsShown(const QVariant& stored, const ViewContext& context)
{
    // A display count other than 0 replaces the stored servings. Otherwise a number is rewritten
    // with the context's decimal separator, and text that is no number is shown as stored.
    if (context.display.servings != 0)
        return QString::number(context.display.servings);
    if (const auto value = numberOf(stored))
        return units::formatPlain(*value, context.notation.decimalSeparator);
    return stored.toString();
}

} // namespace

ViewContext ViewContext::from(const core::AppState& state,
                              const classify::ClassificationLists& lists)
{
    return ViewContext{lists, state.display, units::NotationSettings::from(state)};
}

QString ovenUnitText(bool metric)
{
    return QString(QChar(0x00B0)) + (metric ? QLatin1Char('C') : QLatin1Char('F'));
}

QString ovenCaption(bool metric)
{
    return QStringLiteral("Oven ") + ovenUnitText(metric);
}

// Takes the stored value as Fahrenheit. 350 stays 350; in metric, (350 - 32) / 1.8 rounds to 177,
// then 177 * 20 = 3540 rounds to 3500, and 3500 / 20 shows 175. Null, 0 and text that is no number
// give an empty text.
QString ovenDisplay(const QVariant& stored, bool metric)
{
    const auto fahrenheit = numberOf(stored);
    if (!fahrenheit || *fahrenheit == 0)
        return {};
    double t = *fahrenheit;
    if (metric)
        t = units::roundDecimals((t - 32) / 1.8, 0, units::Halves::ToEven);
    // Temperatures are shown rounded: 2 significant digits of twentieths.
    const double shown =
        units::roundDecimals(units::RoundSignificant(t * 20, 2) / 20, 0, units::Halves::ToEven);
    // The finite test also keeps the cast below defined, since a non-finite double has no qint64
    // value. In metric, a stored 32 becomes 0 and is shown empty.
    if (shown == 0 || !std::isfinite(shown))
        return {}; // the format "###" writes nothing for 0
    return QString::number(qint64(shown));
}

QString shownDirections(const QString& stored)
{
    // Only the marker is dropped: directions written without it keep every
    // character.
    return stored.startsWith(kMarker) ? stored.mid(kMarker.size()) : stored;
}

std::optional<RecipeView> loadRecipeView(const store::Connection& connection, qint64 recipeId,
                                         const ViewContext& context)
{
    store::Query query(connection,
                       QStringLiteral("SELECT RecipeID, Category, Title, Servings, Oven, PrepTime, "
                                      "Style, Ingredients, Directions, Fav, \"Ignore\", "
                                      "ENERG_KCAL, PROTEIN, TOT_LIPID, FA_SAT, carbohydrt, "
                                      "FIBER_TD, SODIUM, CHOLESTRL "
                                      "FROM CRecipe WHERE RecipeID = ?"),
                       {recipeId});
    if (!query.next())
        return std::nullopt;

    const bool metric = context.display.metric();
    RecipeView view;
    view.recipeId = query.value(0).toLongLong();
    view.categoryName = classify::ExpandCode(
        query.value(1).toString(), context.lists.recipeFormList(classify::ListKind::Category));
    view.title = query.value(2).toString();
    view.servingsText = servingsShown(query.value(3), context);
    // The stored number, untouched by the display count: servingsText may show 8 while this stays
    // 4.
    view.baseServings = numberOf(query.value(3)).value_or(0);
    view.ovenText = ovenDisplay(query.value(4), metric);
    view.ovenUnit = ovenUnitText(metric);
    view.prepTime = query.value(5).toString();
    view.styleName = classify::ExpandCode(query.value(6).toString(),
                                          context.lists.recipeFormList(classify::ListKind::Style));
    if (view.styleName.compare(kNoStyleName, Qt::CaseInsensitive) == 0)
        view.styleName.clear();
    view.ingredientText = query.value(7).toString();
    view.ingredients = units::LoadIngredientGrid(view.ingredientText, context.notation);
    view.directions = shownDirections(query.value(8).toString());
    view.favourite = query.value(9).toString() == QLatin1String("1");
    // One field carries both flags, so ignored and imported are never both true; other contents
    // leave both false.
    const QString ignore = query.value(10).toString();
    view.ignored = ignore == QLatin1String("1");
    view.imported = ignore == QLatin1String("2");
    // Columns 11 to 18 follow the SELECT order, which must stay in step with kNutritionNames in
    // RecipeJson.cpp. Null or unreadable values become 0.
    for (int i = 0; i < 8; ++i)
        view.nutrition[size_t(i)] = numberOf(query.value(11 + i)).value_or(0);
    view.pictureKey = store::pictureKey(connection.path(), view.recipeId);
    return view;
}

// The visitor gets a temporary that ends with the call, so it must copy what it wants to keep.
void forEachRecipeIngredients(const store::Connection& connection,
                              const std::function<void(const RecipeIngredients&)>& visit)
{
    store::Query query(
        connection,
        QStringLiteral("SELECT RecipeID, Title, Ingredients, Servings FROM CRecipe ORDER BY rowid"));
    while (query.next())
        visit({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
               numberOf(query.value(3)).value_or(0)});
}

// Servings and oven go over as displayed: with a display count of 8 the draft says 8, whatever is
// stored. Base servings, the ignored and imported flags and the picture key are not carried over.
RecipeDraft draftFromView(const RecipeView& view)
{
    RecipeDraft draft;
    draft.recipeId = QString::number(view.recipeId);
    draft.title = view.title;
    draft.categoryName = view.categoryName;
    draft.styleName = view.styleName;
    draft.servingsText = view.servingsText;
    draft.prepTime = view.prepTime;
    draft.ovenText = view.ovenText;
    draft.directions = view.directions;
    draft.ingredients = view.ingredients;
    draft.nutrition = view.nutrition;
    draft.favourite = view.favourite;
    return draft;
}

} // namespace editor
