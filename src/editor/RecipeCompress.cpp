/*
 * Writes recipe drafts into the recipe table, as new records, as updates or as nutrition values
 * alone. save() checks the draft, then hands it to saveNewRecipe() or saveRecipeUpdate(), each of
 * which opens a transaction and drives a RecipeCompress. The three Compress steps fill m_buffer
 * with the stored forms of codes, directions, ingredients and nutrition, and have to run before
 * the record is written from it. The columns written depend on the table's shape, read from the
 * database, and on whether the handheld rules apply. The stored... functions at the end turn the
 * text of single boxes into column values.
 */
#include "editor/RecipeCompress.h"

#include "classify/ClassificationLists.h"
#include "core/ErrorReport.h"
#include "editor/EditorMessages.h"
#include "store/Connection.h"
#include "store/DbError.h"
#include "store/RecipeDatabase.h"
#include "store/RecipeDelete.h"
#include "store/RecipeNumbers.h"
#include "store/TitleKeys.h"
#include "units/IngredientText.h"
#include "units/Number.h"

#include <cmath>
#include <limits>

namespace editor {

namespace {

// Stands in when the chosen style has no code, so the Style column is not left empty.
const QString kNoStyleCode = QStringLiteral("50");
const QString kHandheldStatusColumn = QStringLiteral("REC_STATUS");

// REC_STATUS values of a Palm or standalone MyRecipes.
constexpr int kStatusInStep = 0;
constexpr int kStatusChanged = 4;
constexpr int kStatusNew = 8;

// The order is that of the indexes in NutritionValues, as the loops below pair column i with value
// i. The first name also serves tableShape() as the column whose type is looked at.
const QStringList& nutritionColumns()
{
    static const QStringList columns = {QStringLiteral("ENERG_KCAL"), QStringLiteral("PROTEIN"),
                                        QStringLiteral("TOT_LIPID"),  QStringLiteral("FA_SAT"),
                                        QStringLiteral("carbohydrt"), QStringLiteral("FIBER_TD"),
                                        QStringLiteral("SODIUM"),     QStringLiteral("CHOLESTRL")};
    return columns;
}

// Reads what this database's recipe table offers, since tables differ in their columns. Names are
// compared without regard to case, as SQLite does.
TableShape tableShape(const store::Connection& connection)
{
    TableShape shape;
    store::Query info(connection, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"),
                      {store::kRecipeTable});
    while (info.next()) {
        const QString name = info.value(0).toString();
        // The type of the first nutrition column decides for the eight: DOUBLE keeps fractions,
        // another declared type means whole numbers.
        if (name.compare(kHandheldStatusColumn, Qt::CaseInsensitive) == 0)
            shape.hasHandheldStatus = true;
        else if (name.compare(store::kTitleKeyColumn, Qt::CaseInsensitive) == 0)
            shape.titleKeys = true;
        else if (name.compare(nutritionColumns().first(), Qt::CaseInsensitive) == 0)
            shape.wholeNutrition =
                info.value(1).toString().compare(QLatin1String("DOUBLE"), Qt::CaseInsensitive) != 0;
    }
    return shape;
}

bool handheldRules(const store::Connection& connection, core::HandheldKind kind,
                   const TableShape& shape)
{
    // store::keepsHandheldState, with the table's shape already read.
    return shape.hasHandheldStatus && kind != core::HandheldKind::PocketPC &&
           store::isMyRecipesPath(connection.path());
}

// An update of a record in step with the handheld (REC_STATUS 0) marks it
// changed on the desktop (4); other statuses stay.
void markChangedOnDesktop(const store::Connection& connection, qint64 recipeId, store::Row& a)
{
    const QVariant status = connection.scalar(
        QStringLiteral("SELECT REC_STATUS FROM CRecipe WHERE RecipeID = ?"), {recipeId});
    // A missing record gives null, which toLongLong() would turn into 0, the "in step" status;
    // hence the test for null first.
    if (!status.isNull() && status.toLongLong() == kStatusInStep)
        a.set(kHandheldStatusColumn, kStatusChanged);
}

// A value for a 32-bit integer column: halves to even; out of range gives 0.
qint64 wholeValue(double value)
{
    // 2.5 becomes 2 and 3.5 becomes 4, unlike the table's display, where halves go away from zero.
    const double rounded = units::roundDecimals(value, 0, units::Halves::ToEven);
    if (!std::isfinite(rounded) || std::fabs(rounded) > std::numeric_limits<qint32>::max())
        return 0;
    return qint64(rounded);
}

// Values that are not finite become 0 in both kinds of column.
QVariant nutritionValue(double value, const TableShape& shape)
{
    if (shape.wholeNutrition)
        return wholeValue(value);
    return std::isfinite(value) ? value : 0.0;
}

// The fields that both a new record and an update write, in the column order.
// A typed new recipe keeps the title box's characters; an imported one, and an
// update (whose title box holds a loaded title whole and limits only typing),
// as many as the column holds.
store::Row commonFields(const RecipeDraft& draft, const SaveBuffer& buffer,
                        const SaveContext& context, const TableShape& shape, int titleLength)
{
    const QChar separator = context.notation.decimalSeparator;
    store::Row a;
    // Title and title key are made from the same shortened text, so the key belongs to the title
    // as stored.
    a.set(QStringLiteral("Title"), storedTitle(draft.title, titleLength));
    if (shape.titleKeys)
        store::setTitleKey(a, storedTitle(draft.title, titleLength));
    a.set(QStringLiteral("Servings"), storedServings(draft.servingsText, separator));
    a.set(QStringLiteral("Category"), buffer.categoryCode);
    a.set(QStringLiteral("PrepTime"), draft.prepTime);
    a.set(QStringLiteral("Oven"), storedOven(draft.ovenText, context.notation.metric, separator));
    a.set(QStringLiteral("Style"), storedStyle(buffer.styleCode));
    for (int i = 0; i < nutritionColumns().size(); ++i)
        a.set(nutritionColumns()[i], nutritionValue(buffer.nutrition[size_t(i)], shape));
    a.set(QStringLiteral("Ingredients"), buffer.ingredients);
    a.set(QStringLiteral("Directions"), buffer.directions);
    return a;
}

bool recipeExists(store::Connection& connection, qint64 recipeId)
{
    return connection
               .scalar(QStringLiteral("SELECT count(*) FROM CRecipe WHERE RecipeID = ?"),
                       {recipeId})
               .toLongLong() > 0;
}

// The number a new recipe gets: the one the form shows when it is still free,
// otherwise the next free one.
qint64 newRecipeNumber(store::Connection& connection, const QString& shown)
{
    // If the form shows 12 and 12 is free, 12 is used. If it is taken, or the text is no positive
    // 32-bit number, the next number from the database is used instead.
    bool ok = false;
    const qint64 wanted = shown.trimmed().toLongLong(&ok);
    if (ok && wanted > 0 && wanted <= std::numeric_limits<qint32>::max() &&
        !recipeExists(connection, wanted))
        return wanted;
    const store::RecipeNumber next = store::MaxrecNo(connection);
    // Thrown so that the caller's transaction is not committed; save() turns it into a Failed
    // outcome with a message.
    if (!next.ok())
        throw store::DbError(0, next.failure);
    return next.number;
}

} // namespace

void RecipeCompress::CompressCodes(const RecipeDraft& draft)
{
    m_buffer.categoryCode =
        m_context.lists.ConvertCat(draft.categoryName, classify::ListKind::Category);
    m_buffer.styleCode = m_context.lists.ConvertCat(draft.styleName, classify::ListKind::Style);
}

void RecipeCompress::CompressDirections(const RecipeDraft& draft)
{
    m_buffer.directions = storedDirections(draft.directions);
}

// Also takes over the nutrition values, so leaving this step out would write whatever nutrition
// the buffer held before.
void RecipeCompress::CompressIngredients(const RecipeDraft& draft)
{
    m_buffer.ingredients = units::CompressIngredients(draft.ingredients, m_context.notation);
    m_buffer.nutrition = draft.nutrition;
}

// Expects m_buffer to hold this draft's data already. An imported record differs from a typed one
// in its title length, its Ignore mark and in not taking over the favourite flag.
void RecipeCompress::AddRecipeRecord(store::Connection& connection, const RecipeDraft& draft,
                                     qint64 recipeId, RecordKind kind)
{
    const TableShape& shape = shapeOf(connection);
    const bool imported = kind == RecordKind::Imported;
    store::Row a = commonFields(draft, m_buffer, m_context, shape,
                                imported ? kTitleColumnLength : kTypedTitleLength);
    a.set(QStringLiteral("RecipeID"), recipeId);
    // "2" marks an imported recipe that is still to be checked; saveRecipeUpdate() sets it back to
    // "0" when the user saves it.
    a.set(QStringLiteral("Ignore"),
          imported && m_context.markImported ? QStringLiteral("2") : QStringLiteral("0"));
    a.set(QStringLiteral("Fav"),
          !imported && draft.favourite ? QStringLiteral("1") : QStringLiteral("0"));
    // Every column of a new row is set; an unmarked recipe carries a blank mark.
    a.set(QStringLiteral("DL"), QStringLiteral(" "));
    // The shape test behind this has to come first, because a table without the handheld columns
    // would reject the statement.
    if (handheldRules(connection, m_context.handheldKind, shape)) {
        a.set(QStringLiteral("REC_ID"), 0);
        a.set(kHandheldStatusColumn, kStatusNew);
        // Replaces the plain category code from commonFields() by the composite form that handheld
        // databases carry.
        a.set(QStringLiteral("Category"),
              compositeCategory(m_buffer.categoryCode, draft.title, recipeId));
    }
    connection.execute(store::insertStatement(store::kRecipeTable, a));
}

// Leaves Fav, DL and the record's number as stored, since commonFields() does not contain them; a
// changed favourite in the draft is not written here. False means that no record has this number.
bool RecipeCompress::UpdateRecipeRecord(store::Connection& connection, const RecipeDraft& draft,
                                        qint64 recipeId)
{
    const TableShape& shape = shapeOf(connection);
    store::Row a = commonFields(draft, m_buffer, m_context, shape, kTitleColumnLength);
    if (handheldRules(connection, m_context.handheldKind, shape)) {
        markChangedOnDesktop(connection, recipeId, a);
        a.set(QStringLiteral("Category"),
              compositeCategory(m_buffer.categoryCode, draft.title, recipeId));
    }
    return connection.execute(store::updateStatement(
               store::kRecipeTable, a, QStringLiteral("RecipeID = ?"), {recipeId})) > 0;
}

// Reads the table once and keeps the answer, so adding many recipes costs one look at the columns.
// One RecipeCompress must therefore stay with one database, whose columns do not change while it
// lives.
const TableShape& RecipeCompress::shapeOf(const store::Connection& connection)
{
    if (!m_shape)
        m_shape = tableShape(connection);
    return *m_shape;
}

// Opens no transaction itself. A caller that adds several recipes can put them into one
// transaction and share one RecipeCompress, while saveNewRecipe() does this for a single recipe.
qint64 addNewRecipe(store::Connection& connection, RecipeCompress& compress,
                    const RecipeDraft& draft, RecordKind kind)
{
    compress.CompressCodes(draft);
    compress.CompressDirections(draft);
    compress.CompressIngredients(draft);
    const qint64 recipeId = newRecipeNumber(connection, draft.recipeId);
    compress.AddRecipeRecord(connection, draft, recipeId, kind);
    return recipeId;
}

qint64 saveNewRecipe(store::Connection& connection, const RecipeDraft& draft,
                     const SaveContext& context, RecordKind kind)
{
    // Opened before the number is chosen, so that choosing it and inserting the record belong to
    // one transaction.
    store::Transaction transaction(connection);
    RecipeCompress compress(context);
    const qint64 recipeId = addNewRecipe(connection, compress, draft, kind);
    transaction.commit();
    return recipeId;
}

bool saveRecipeUpdate(store::Connection& connection, qint64 recipeId, const RecipeDraft& draft,
                      const SaveContext& context)
{
    store::Transaction transaction(connection);
    // An imported recipe that the user has updated counts as checked.
    connection.execute(
        QStringLiteral(
            "UPDATE CRecipe SET \"Ignore\" = '0' WHERE RecipeID = ? AND \"Ignore\" = '2'"),
        {recipeId});
    RecipeCompress compress(context);
    compress.CompressCodes(draft);
    compress.CompressDirections(draft);
    compress.CompressIngredients(draft);
    // Leaves before commit() when the record is gone; the transaction is not committed.
    if (!compress.UpdateRecipeRecord(connection, draft, recipeId))
        return false;
    transaction.commit();
    return true;
}

// Touches the nutrition columns and, under the handheld rules, the status, so a calculation can be
// stored without saving the rest of the form. False means the record no longer exists.
bool saveNutrition(store::Connection& connection, qint64 recipeId, const NutritionValues& values,
                   core::HandheldKind handheldKind)
{
    store::Transaction transaction(connection);
    const TableShape shape = tableShape(connection);
    store::Row a;
    for (int i = 0; i < nutritionColumns().size(); ++i)
        a.set(nutritionColumns()[i], nutritionValue(values[size_t(i)], shape));
    if (handheldRules(connection, handheldKind, shape))
        markChangedOnDesktop(connection, recipeId, a);
    if (connection.execute(store::updateStatement(store::kRecipeTable, a,
                                                  QStringLiteral("RecipeID = ?"), {recipeId})) == 0)
        return false;
    transaction.commit();
    return true;
}

// The title counts as missing when it is empty or starts with four blanks; fewer leading blanks
// pass. The title is checked first, so a draft with both errors reports the title.
std::optional<QString> saveRefusal(const RecipeDraft& draft,
                                   const units::NotationSettings& notation)
{
    if (draft.title.isEmpty() || draft.title.startsWith(QLatin1String("    ")))
        return messages::NoTitle;
    if (const auto row = units::quantityErrorRow(draft.ingredients, notation))
        return messages::QuantityError + QString::number(*row);
    return std::nullopt;
}

// Without a stored number the draft becomes a new record, with one it updates that record.
// Exceptions end here as a Failed outcome, so callers learn the result from the kind and the
// message. The number is 0 when the draft was refused or a new recipe failed.
SaveOutcome save(store::Connection& connection, const RecipeDraft& draft,
                 const SaveContext& context, std::optional<qint64> storedRecipeId)
{
    using Kind = SaveOutcome::Kind;
    if (const auto refusal = saveRefusal(draft, context.notation))
        return {Kind::Refused, 0, *refusal};
    try {
        if (!storedRecipeId)
            return {Kind::Saved, saveNewRecipe(connection, draft, context, RecordKind::Typed), {}};
        if (!saveRecipeUpdate(connection, *storedRecipeId, draft, context))
            return {Kind::Gone, *storedRecipeId, messages::RecipeGone};
        return {Kind::Saved, *storedRecipeId, {}};
    } catch (const std::exception& error) {
        return {Kind::Failed, storedRecipeId.value_or(0),
                core::failureMessage(messages::SaveFailed, error)};
    }
}

QString storedTitle(const QString& title, int length)
{
    return title.left(length);
}

// Reads as far as the text looks like a number and ignores the rest: "4-6" gives 4, "about 4"
// gives 0. With a comma as separator, "2,5 people" is cut to "2,5", becomes "2.5" and rounds to 2.
int storedServings(const QString& servingsText, QChar separator)
{
    // The leading number: blanks, an optional sign, digits and one separator.
    qsizetype i = 0;
    while (i < servingsText.size() && servingsText[i] == QLatin1Char(' '))
        ++i;
    const qsizetype start = i;
    if (i < servingsText.size() &&
        (servingsText[i] == QLatin1Char('-') || servingsText[i] == QLatin1Char('+')))
        ++i;
    bool digits = false;
    bool separatorSeen = false;
    for (; i < servingsText.size(); ++i) {
        const QChar c = servingsText[i];
        if (c.isDigit() && c.unicode() < 128) {
            // Remembers that a digit was seen, so a lone sign or separator ends as 0 without being
            // parsed.
            digits = true;
        } else if (!separatorSeen && (c == separator || c == QLatin1Char('.'))) {
            // A point is accepted beside the user's own separator. A second separator of either
            // kind ends the number: "1.2.3" is read as 1.2.
            separatorSeen = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    QString number = servingsText.mid(start, i - start);
    if (separator != QLatin1Char('.'))
        number.replace(separator, QLatin1Char('.'));
    // A trailing separator carries no digits, so "4." is read as "4".
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    const auto value = units::readNumber(number, QLatin1Char('.'));
    if (!value)
        return 0;
    // The column holds 16-bit whole numbers.
    const double rounded = units::roundDecimals(*value, 0, units::Halves::ToEven);
    // Larger numbers are held at the limit instead of wrapping round: 40000 becomes 32767.
    return int(std::clamp(rounded, double(std::numeric_limits<qint16>::min()),
                          double(std::numeric_limits<qint16>::max())));
}

// The column holds Fahrenheit. With metric units 180 becomes 180 * 1.8 + 32 = 356; otherwise the
// number is stored as typed, rounded to a whole one.
int storedOven(const QString& ovenText, bool metric, QChar separator)
{
    const auto value = units::readNumber(ovenText, separator);
    // Returns before the conversion, so an empty box is stored as 0 and not as 32.
    if (!value)
        return 0;
    const qint64 whole = wholeValue(*value);
    if (!metric)
        return int(whole);
    return int(wholeValue(double(whole) * 1.8 + 32));
}

QString storedStyle(const QString& styleCode)
{
    return styleCode.isEmpty() ? kNoStyleCode : styleCode;
}

// Code "05", title "Apple pie" and number 12 give "05AP12". A title shorter than two characters
// adds what it has. Since title and number are part of the value, an update has to build it anew.
QString compositeCategory(const QString& categoryCode, const QString& title, qint64 recipeId)
{
    return categoryCode + title.left(2).toUpper() + QString::number(recipeId);
}

// The "!!" goes in front even when there are no directions, so a record written here starts its
// directions with it.
QString storedDirections(const QString& directions)
{
    return QStringLiteral("!!") + units::CompressSpaces(directions);
}

} // namespace editor
