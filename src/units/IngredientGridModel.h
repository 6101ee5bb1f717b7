#pragma once

#include "units/IngredientRow.h"
#include "units/QuantityNotation.h"
#include "units/Scaling.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QStringView>
#include <optional>

namespace units {

// The rows of a recipe form's ingredient grid: quantity (in the notation), unit
// code, words and the hidden base quantity. The model applies the editing rules
// (typed fractions shown in the notation, "Err" for what cannot be read, words
// capitalised by the IngredCap setting) and always ends with one empty row for
// typing a new line. Rows are numbered from 0 here; the line numbers that
// messages show count from 1.
class IngredientGridModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IngredientGridModel)

public:
    enum Column
    {
        Quantity,
        Unit,
        Words,
        Base,
        ColumnCount
    };
    // Both forms refuse a typed quantity that cannot be read; the detail form in
    // metric mode keeps a readable one as typed instead of in the notation.
    enum class Kind
    {
        Detail,
        NewRecipe
    };

    explicit IngredientGridModel(Kind kind, QObject* parent = nullptr);

    void setSettings(const NotationSettings& settings) { m_settings = settings; }
    // What a quantity typed into the detail form stands for: the recipe's stored
    // servings and the servings box's text at the time of typing. A typed
    // quantity becomes the row's base quantity, taken back from the servings
    // shown to the stored ones, so that rescaling scales it like the loaded rows.
    void setStoredServings(double servings) { m_storedServings = servings; }
    void setShownServings(const QString& servingsText) { m_shownServings = servingsText; }

    const IngredientRows& rows() const { return m_rows; }
    // Replaces every row; an empty row is added at the end unless there is one.
    void setRows(IngredientRows rows);
    // One empty row.
    void clear();
    // Fills the rows from a stored ingredient text, shown in the Units setting.
    void load(QStringView ingredientText);
    // Rescales from the base quantities; the rows change only when the
    // outcome is Done (see rescaleIngredients).
    Rescale rescale(const QString& servingsText, double storedServings);
    // The ingredient text that saving stores.
    QString ingredientText() const;
    // The line (from 1) whose quantity blocks saving, if any.
    std::optional<int> quantityErrorLine() const;

    // Whether the user has edited a cell since the rows were last set.
    bool typedByUser() const { return m_typed; }

    // Red ingredient words for lines the nutrition analysis could not match.
    void setWordsMarked(int row, bool marked);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The column headings "Qty", "Unit" and "Ingredient".
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // After the model added the empty row `row` at the end by itself.
    void afterAddRow(int row);
    // A typed quantity could not be read.
    void beepRequested();
    // A unit typed into the unit column names no unit (typedUnitCode); the cell
    // kept what it held.
    void unitRefused(const QString& typed);

private:
    void ensureEmptyLastRow();

    Kind m_kind;
    NotationSettings m_settings;
    double m_storedServings = 0;
    QString m_shownServings;
    IngredientRows m_rows;
    QSet<int> m_marked;
    bool m_typed = false;
};

} // namespace units
