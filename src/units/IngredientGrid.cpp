#include "units/IngredientGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QStyledItemDelegate>

namespace units {

namespace {

// Edits the unit column with an editable drop-down of the unit list; a code
// typed by hand is taken as it is, up to the two characters the stored format
// holds. The other columns get the usual line editor.
class UnitDelegate final : public QStyledItemDelegate
{
public:
    explicit UnitDelegate(const IngredientGrid* grid) : QStyledItemDelegate(nullptr), m_grid(grid)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        if (index.column() != IngredientGridModel::Unit)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setCompleter(nullptr); // "T " and "t " are different units
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(10);
        combo->addItems(m_grid->unitList());
        combo->lineEdit()->setMaxLength(2);
        // Picking an entry from the list ends the edit at once.
        connect(combo, &QComboBox::activated, this, [this, combo] { finish(combo); });
        return combo;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const QString unit = index.data(Qt::EditRole).toString();
            const int found = combo->findText(unit);
            if (found >= 0)
                combo->setCurrentIndex(found);
            combo->setEditText(unit);
            combo->lineEdit()->selectAll();
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            model->setData(index, combo->currentText());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    void finish(QComboBox* combo) const
    {
        if (combo->property("finished").toBool())
            return;
        combo->setProperty("finished", true);
        auto* self = const_cast<UnitDelegate*>(this);
        emit self->commitData(combo);
        emit self->closeEditor(combo, QAbstractItemDelegate::SubmitModelCache);
    }

    const IngredientGrid* m_grid;
};

} // namespace

IngredientGrid::IngredientGrid(IngredientGridModel::Kind kind, QWidget* parent)
    : QTableView(parent), m_model(new IngredientGridModel(kind, this))
{
    setModel(m_model);
    setItemDelegate(new UnitDelegate(this));
    itemDelegate()->setParent(this);

    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setStretchLastSection(false);
    setColumnHidden(IngredientGridModel::Base, true);

    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // No editing on a click of the selected cell: its delayed start would reopen
    // the editor under keys the user is already typing into it.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setAlternatingRowColors(true);
    QPalette colours = palette();
    colours.setColor(QPalette::AlternateBase, QColor(255, 224, 192));
    setPalette(colours);

    connect(m_model, &IngredientGridModel::beepRequested, this, [] { QApplication::beep(); });
    applyColumnWidths();
}

void IngredientGrid::setUnitList(const QStringList& units)
{
    m_units = units;
}

void IngredientGrid::addLookup(const QString& unit)
{
    m_units << unit;
}

void IngredientGrid::setColumnShares(int quantityPercent, int unitPercent)
{
    m_quantityShare = quantityPercent;
    m_unitShare = unitPercent;
    applyColumnWidths();
}

void IngredientGrid::goToRow(int row)
{
    const QModelIndex cell = m_model->index(row, IngredientGridModel::Quantity);
    if (cell.isValid())
        setCurrentIndex(cell);
}

void IngredientGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    applyColumnWidths();
}

// Return in the unit drop-down both picks the entry (which ends the edit) and
// reaches the delegate's own handling (which ends it again, later): an editor is
// committed and closed once, and only the first close moves on.
void IngredientGrid::commitData(QWidget* editor)
{
    if (editor && !editor->property("closed").toBool())
        QTableView::commitData(editor);
}

void IngredientGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (!editor || editor->property("closed").toBool())
        return;
    editor->setProperty("closed", true);
    // Enter moves on to the next cell, and from the words to the next row.
    if (hint == QAbstractItemDelegate::SubmitModelCache) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        const QModelIndex current = currentIndex();
        const int row =
            current.column() >= IngredientGridModel::Words ? current.row() + 1 : current.row();
        const int column =
            current.column() >= IngredientGridModel::Words ? 0 : current.column() + 1;
        const QModelIndex next = m_model->index(row, column);
        if (next.isValid())
            setCurrentIndex(next);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

void IngredientGrid::applyColumnWidths()
{
    const int width = viewport()->width();
    const int quantity = width * m_quantityShare / 100;
    const int unit = width * m_unitShare / 100;
    setColumnWidth(IngredientGridModel::Quantity, quantity);
    setColumnWidth(IngredientGridModel::Unit, unit);
    setColumnWidth(IngredientGridModel::Words, std::max(0, width - quantity - unit));
}

} // namespace units
