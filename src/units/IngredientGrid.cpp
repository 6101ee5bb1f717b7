#include "units/IngredientGrid.h"

#include "core/Prompter.h"
#include "units/MeasureWords.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QStyledItemDelegate>

namespace units {

namespace {

// Room for a unit word such as "tablespoonful" or "fluid ounce".
constexpr int kLongestUnitWord = 24;

// Edits the unit column with an editable drop-down of the unit list; a code
// typed by hand is taken as it is, a longer unit word is read by the model
// (typedUnitCode). The other columns get the usual line editor.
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
        combo->lineEdit()->setMaxLength(kLongestUnitWord);
        // Picking an entry from the list ends the edit at once.
        connect(combo, &QComboBox::activated, this, [this, combo] { finish(combo); });
        // Enter ends it here too, and goes no further (not to the grid as well).
        combo->lineEdit()->installEventFilter(const_cast<UnitDelegate*>(this));
        return combo;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            auto* combo = qobject_cast<QComboBox*>(watched);
            if (auto* line = qobject_cast<QLineEdit*>(watched))
                combo = qobject_cast<QComboBox*>(line->parentWidget());
            if (combo && (key == Qt::Key_Return || key == Qt::Key_Enter) &&
                !combo->view()->isVisible()) {
                finish(combo);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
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

    // The column headings, as both recipe forms show them.
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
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
    // Tab goes on to the next control of the form; Enter moves between cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setAlternatingRowColors(true);
    QPalette colours = palette();
    colours.setColor(QPalette::AlternateBase, QColor(255, 224, 192));
    setPalette(colours);

    connect(m_model, &IngredientGridModel::beepRequested, this, [this] {
        if (m_prompter)
            m_prompter->beep();
    });
    // Told once the editor has closed, so that the message does not interrupt
    // the edit that is ending.
    connect(
        m_model, &IngredientGridModel::unitRefused, this,
        [this](const QString& typed) {
            if (m_prompter)
                m_prompter->inform(unknownUnitMessage(typed), {}, core::Icon::Warning);
        },
        Qt::QueuedConnection);
    applyColumnWidths();
}

void IngredientGrid::setUnitList(const QStringList& units)
{
    m_units = units;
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
    // The drop-down's text box holds the focus, not the drop-down: take it back
    // for the grid, as the view does for a plain editor.
    const QWidget* focus = QApplication::focusWidget();
    const bool hadFocus = focus && (focus == editor || editor->isAncestorOf(focus));
    // Enter moves on to the next cell, and from the words to the next row.
    if (hint == QAbstractItemDelegate::SubmitModelCache) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        moveToNextCell();
        if (hadFocus)
            setFocus();
        return;
    }
    // Tab and Shift+Tab in an editor end the edit and leave the grid, as they
    // do from a cell that is not being edited.
    if (hint == QAbstractItemDelegate::EditNextItem ||
        hint == QAbstractItemDelegate::EditPreviousItem) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (hadFocus) {
            setFocus();
            focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
        }
        return;
    }
    QTableView::closeEditor(editor, hint);
    if (hadFocus)
        setFocus();
}

void IngredientGrid::keyPressEvent(QKeyEvent* event)
{
    // Enter on a cell that is not being edited moves on, as it does from an editor.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        state() != QAbstractItemView::EditingState) {
        moveToNextCell();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void IngredientGrid::moveToNextCell()
{
    const QModelIndex current = currentIndex();
    const int row = current.column() >= IngredientGridModel::Words ? current.row() + 1 : current.row();
    const int column = current.column() >= IngredientGridModel::Words ? 0 : current.column() + 1;
    const QModelIndex next = m_model->index(row, column);
    if (next.isValid())
        setCurrentIndex(next);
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
