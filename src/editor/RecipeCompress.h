#pragma once

#include "core/HandheldKind.h"
#include "editor/RecipeDraft.h"
#include "units/QuantityNotation.h"

#include <QString>
#include <optional>

namespace classify {
class ClassificationLists;
}
namespace store {
class Connection;
}

namespace editor {

// How a new record came about: typed into the new-recipe form, or read by an
// importer (which may mark it as imported and not yet checked).
enum class RecordKind
{
    Typed = 1,
    Imported = 2
};

// What the save sequence needs besides the draft.
struct SaveContext
{
    const classify::ClassificationLists& lists;
    units::NotationSettings notation; // separator, Units and IngredCap settings
    core::HandheldKind handheldKind = core::HandheldKind::PocketPC;
    bool markImported = false; // imports only: store Ignore "2" instead of "0"
};

// What the first three steps of the save sequence produce and the record step
// writes, beside the draft's own texts.
struct SaveBuffer
{
    QString categoryCode;
    QString styleCode;
    QString directions;  // with the "!!" marker
    QString ingredients; // the stored ingredient text
    NutritionValues nutrition{};
};

// What the recipe table of a database looks like, as far as writing matters:
// whether it keeps the handheld's record state, and whether its nutrition
// columns hold whole numbers (standard layout) or doubles (MyRecipes layouts).
struct TableShape
{
    bool hasHandheldStatus = false;
    bool wholeNutrition = true;
    bool titleKeys = false; // the table keeps a key of each title (store/TitleKeys.h)
};

// The one save sequence of both recipe forms and the importers: category and
// style codes, directions, ingredients, then the record (added or updated).
// The steps work on one draft; the record steps throw store::DbError when the
// database refuses the write.
class RecipeCompress
{
public:
    explicit RecipeCompress(const SaveContext& context) : m_context(context) {}

    void CompressCodes(const RecipeDraft& draft);
    void CompressDirections(const RecipeDraft& draft);
    void CompressIngredients(const RecipeDraft& draft);

    // Adds a record for the draft with the number `recipeId`.
    void AddRecipeRecord(store::Connection& connection, const RecipeDraft& draft, qint64 recipeId,
                         RecordKind kind);
    // Writes the draft into the stored recipe `recipeId`; false when there is no
    // such recipe. Number, Ignore and favourite are not written here.
    bool UpdateRecipeRecord(store::Connection& connection, const RecipeDraft& draft,
                            qint64 recipeId);

    const SaveBuffer& buffer() const { return m_buffer; }

private:
    // Read from the connection at the first record step; one RecipeCompress
    // writes to one database.
    const TableShape& shapeOf(const store::Connection& connection);

    SaveContext m_context;
    SaveBuffer m_buffer;
    std::optional<TableShape> m_shape;
};

// The four steps for a new recipe, in the caller's transaction, with the
// number as saveNewRecipe takes it. Returns the number the recipe got.
qint64 addNewRecipe(store::Connection& connection, RecipeCompress& compress,
                    const RecipeDraft& draft, RecordKind kind);

// Saves a draft as a new recipe, all four steps in one transaction. The number
// is the draft's recipeId when that is a free recipe number, otherwise the next
// free number (MaxrecNo). Returns the number the recipe got. Failures throw
// store::DbError and leave the database as it was.
qint64 saveNewRecipe(store::Connection& connection, const RecipeDraft& draft,
                     const SaveContext& context, RecordKind kind);

// The detail form's Update of recipe `recipeId`, in one transaction: an imported
// mark ("2") becomes "0", then the save sequence writes the draft into the
// record. False when the recipe is no longer stored. Failures throw
// store::DbError and leave the record as it was.
bool saveRecipeUpdate(store::Connection& connection, qint64 recipeId, const RecipeDraft& draft,
                      const SaveContext& context);

// Writes the eight nutrition values into stored recipe `recipeId` as Update
// writes them (whole numbers where the table holds them) and changes nothing
// else of the recipe; in a MyRecipes kept for a Palm or standalone handheld a
// record in step with the handheld is marked changed, as Update marks it.
// False when the recipe is not stored. Failures throw store::DbError and leave
// the record as it was.
bool saveNutrition(store::Connection& connection, qint64 recipeId, const NutritionValues& values,
                   core::HandheldKind handheldKind);

// The message that refuses to save a draft, or nothing when it may be saved: a
// title that is empty or begins with four spaces, then the first quantity cell
// that reads "Err" (or holds more than the stored field takes), named by its row.
std::optional<QString> saveRefusal(const RecipeDraft& draft,
                                   const units::NotationSettings& notation);

// How saving a recipe form ended.
struct SaveOutcome
{
    enum class Kind
    {
        Saved,   // the recipe is stored under recipeId
        Refused, // the draft may not be saved (no title, a quantity error); nothing written
        Failed,  // the database refused the write; nothing written
        Gone     // the recipe to update is no longer stored
    };
    Kind kind = Kind::Saved;
    qint64 recipeId = 0;
    QString message; // what the user is told, for every kind but Saved

    bool saved() const { return kind == Kind::Saved; }
};

// The one save of both recipe forms: checks the draft (saveRefusal), then adds
// it as a new recipe (saveNewRecipe) or, given `storedRecipeId`, writes it into
// that stored recipe (saveRecipeUpdate). Nothing is changed unless it is Saved.
SaveOutcome save(store::Connection& connection, const RecipeDraft& draft,
                 const SaveContext& context, std::optional<qint64> storedRecipeId = std::nullopt);

// Field rules of the record step, one function per field.

// The most characters the Title column holds, and the most a typed title keeps
// (the limit of the recipe forms' title box).
inline constexpr int kTitleColumnLength = 60;
inline constexpr int kTypedTitleLength = 50;

// The title as stored: at most `length` characters.
QString storedTitle(const QString& title, int length);

// SERVINGS: the leading number of the text, 0 when it does not begin with one.
// The column holds whole numbers, so halves go to the even number.
int storedServings(const QString& servingsText, QChar separator);

// oven (always degrees Fahrenheit): 0 unless the text is a number; the number
// rounded to a whole number (halves to even), and from Celsius when `metric`.
int storedOven(const QString& ovenText, bool metric, QChar separator);

// Style: "50" when the code is empty.
QString storedStyle(const QString& styleCode);

// Category in MyRecipes for a Palm or standalone handheld: the code, the first
// two characters of the title in upper case, the recipe number (23AP90000).
QString compositeCategory(const QString& categoryCode, const QString& title, qint64 recipeId);

// Directions as stored: the marker "!!", then the text with runs of spaces
// reduced to one space; line breaks stay.
QString storedDirections(const QString& directions);

} // namespace editor
