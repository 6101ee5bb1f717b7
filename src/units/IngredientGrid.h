#pragma once

#include "units/IngredientGridModel.h"

#include <QStringList>
#include <QTableView>

namespace core {
class Prompter;
}

namespace units {

// The ingredient grid of the recipe forms: a table over an IngredientGridModel
// with the quantity, unit and words columns (the base quantity column stays
// hidden), rows 22 pixels high, a drop-down of unit codes that also takes typed
// codes and unit words, heading rows shaded, Enter moving on to the next cell
// and Tab leaving the grid for the next control.
class IngredientGrid final : public QTableView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IngredientGrid)

public:
    static constexpr int kRowHeight = 22;

    explicit IngredientGrid(IngredientGridModel::Kind kind, QWidget* parent = nullptr);

    IngredientGridModel* ingredients() const { return m_model; }

    // Where the grid's beep and its refusal of a unit word go.
    void setPrompter(core::Prompter* prompter) { m_prompter = prompter; }

    // The entries of the unit drop-down (loadUnitList gives them from units.txt).
    void setUnitList(const QStringList& units);
    const QStringList& unitList() const { return m_units; }

    // Shares of the grid's width for the quantity and unit columns, in percent;
    // the words column takes the rest.
    void setColumnShares(int quantityPercent, int unitPercent);

    // Makes the quantity cell of `row` current.
    void goToRow(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;
    void commitData(QWidget* editor) override;

private:
    void moveToNextCell();

    void applyColumnWidths();

    IngredientGridModel* m_model;
    core::Prompter* m_prompter = nullptr;
    QStringList m_units;
    int m_quantityShare = 13;
    int m_unitShare = 12;
};

} // namespace units
