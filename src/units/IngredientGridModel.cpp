/*
 * Backs the ingredient table with a list of rows and turns cell edits into stored values. Rows
 * arrive in bulk through setRows, which load and clear also use, or change one cell at a time
 * through setData; rescale swaps in recalculated rows. Parsing, scaling and formatting are left to
 * helper functions that receive the current settings. Because settings are only read at the time
 * of a call, they have to be in place before rows are loaded or edited. After setRows and after
 * each accepted edit the list ends with an empty row.
 */
#include "units/IngredientGridModel.h"

#include "units/IngredientText.h"
#include "units/MeasureWords.h"
#include "units/Number.h"
#include "units/Scaling.h"

#include <QColor>

namespace units {

namespace {

const QColor kHeadingBackground(192, 255, 255);
const QColor kMarkedWords(255, 0, 0);

} // namespace

IngredientGridModel::IngredientGridModel(Kind kind, QObject* parent)
    : QAbstractTableModel(parent), m_kind(kind)
{
    // No insert signals are needed here, as no view can be attached during construction.
    m_rows.append(IngredientRow{});
}

void IngredientGridModel::setRows(IngredientRows rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // An empty last row is reused, so rows from LoadIngredientGrid, which already end in one, do
    // not get a second.
    if (m_rows.isEmpty() || !m_rows.last().isEmpty())
        m_rows.append(IngredientRow{});
    // Marks are row numbers, so keeping them would colour the words of unrelated new rows red.
    m_marked.clear();
    m_typed = false;
    endResetModel();
}

void IngredientGridModel::clear()
{
    setRows({});
}

void IngredientGridModel::load(QStringView ingredientText)
{
    setRows(LoadIngredientGrid(ingredientText, m_settings));
}

Rescale IngredientGridModel::rescale(const QString& servingsText, double storedServings)
{
    // Works on a copy, so any outcome other than Done leaves the grid as it was.
    IngredientRows rows = m_rows;
    const Rescale outcome = rescaleIngredients(rows, servingsText, storedServings, m_settings);
    if (outcome != Rescale::Done)
        return outcome;
    m_rows = std::move(rows);
    // Announces changed cells only, which relies on the rescaling keeping the number of rows. The
    // list is never empty, so both corner indexes are valid.
    emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    return outcome;
}

QString IngredientGridModel::ingredientText() const
{
    // The empty typing row adds nothing to the text, since CompressIngredientRow skips it. A
    // quantity of 1.5 is written as 30 twentieths.
    return CompressIngredients(m_rows, m_settings);
}

std::optional<int> IngredientGridModel::quantityErrorLine() const
{
    // The result counts from 1, so subtract 1 before using it as a model row. The check passes
    // over the last row, counting on it being the empty one.
    return quantityErrorRow(m_rows, m_settings);
}

void IngredientGridModel::setWordsMarked(int row, bool marked)
{
    if (row < 0 || row >= rowCount())
        return;
    if (marked)
        m_marked.insert(row);
    else
        m_marked.remove(row);
    const QModelIndex cell = index(row, Words);
    emit dataChanged(cell, cell, {Qt::ForegroundRole});
}

int IngredientGridModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent has none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int IngredientGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant IngredientGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const IngredientRow& row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case Quantity:
            return row.quantity;
        case Unit:
            return row.unit;
        case Words:
            return row.words;
        case Base:
            return row.base ? formatPlain(*row.base, m_settings.decimalSeparator) : QString();
        }
        return {};
    case Qt::BackgroundRole:
        if (index.column() != Base && row.isHeading())
            return kHeadingBackground;
        return {};
    case Qt::ForegroundRole:
        if (index.column() == Words && m_marked.contains(index.row()))
            return kMarkedWords;
        return {};
    default:
        return {};
    }
}

// Returns true only when the edit was taken. An accepted edit also counts as typed by the user and
// may add a row at the end.
bool IngredientGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= rowCount())
        return false;
    IngredientRow& row = m_rows[index.row()];
    const QString typed = value.toString();
    QString shown = typed;
    switch (index.column()) {
    case Quantity: {
        const QuantityEdit edit = afterQuantityEdit(typed, m_settings);
        if (edit.refused)
            emit beepRequested();
        // The detail form in metric mode shows a readable quantity as typed (the
        // notation would put fractions on grams); what cannot be read is refused
        // in either mode.
        if (m_kind == Kind::NewRecipe || !m_settings.metric || edit.refused)
            shown = edit.cell;
        // The base below comes from the value that was read, not from this displayed text, so the
        // notation cannot alter it.
        row.quantity = shown;
        // Only the detail form keeps a base in step with typing; in the other form the row's base
        // is left alone.
        if (m_kind == Kind::Detail) {
            row.base = edit.value ? std::optional(typedBaseQuantity(*edit.value, m_shownServings,
                                                                    m_storedServings,
                                                                    m_settings.decimalSeparator))
                                  : std::nullopt;
        }
        break;
    }
    case Unit: {
        const std::optional<QString> code = typedUnitCode(typed);
        if (!code) {
            // Leaving here skips the typed flag, the change signal and the row check.
            emit unitRefused(typed); // the cell keeps its unit
            return false;
        }
        row.unit = *code;
        break;
    }
    case Words:
        shown = afterWordsEdit(typed, m_settings);
        row.words = shown;
        break;
    case Base:
        row.base = readNumber(typed, m_settings.decimalSeparator);
        break;
    default:
        return false;
    }
    m_typed = true;
    // A heading row changes the background of the whole row.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    // Runs last because appending may move the rows in memory, after which the reference `row`
    // must not be used.
    ensureEmptyLastRow();
    return true;
}

Qt::ItemFlags IngredientGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant IngredientGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Quantity:
        return QStringLiteral("Qty");
    case Unit:
        return QStringLiteral("Unit");
    case Words:
        return QStringLiteral("Ingredient");
    default:
        return {};
    }
}

void IngredientGridModel::ensureEmptyLastRow()
{
    // A base quantity alone does not make a row count as filled.
    if (!m_rows.isEmpty() && m_rows.last().isEmpty())
        return;
    // The old count is the new row's number: once row 2 of rows 0 to 2 is filled, row 3 is added
    // and reported.
    const int row = rowCount();
    beginInsertRows({}, row, row);
    m_rows.append(IngredientRow{});
    endInsertRows();
    // Sent after the insertion is complete, so that receivers can already use the new row.
    emit afterAddRow(row);
}

} // namespace units
