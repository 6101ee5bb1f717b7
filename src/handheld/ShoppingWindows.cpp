/*
 * Two top-level windows take turns on screen to edit the shopping ingredient database: a list of
 * names and a five-box editor. activateList() opens the database and fills the list; a click on a
 * name or New hides the list and calls the editor's start(). A successful Save, Delete and Cancel
 * all end in backToList(), which closes the database and runs activateList() again, so the names
 * are read anew. The editor works directly on the list window's m_database and m_changed. When the
 * user is done, done() writes the CDI file if m_changed is set and emits closed().
 */
#include "handheld/ShoppingWindows.h"

#include "core/HandlerGuard.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "handheld/HandheldMessages.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace handheld {

namespace {

QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* made = new QPushButton(caption, parent);
    made->setObjectName(name);
    return made;
}

} // namespace

// The context is copied, but the guard is kept by reference here and in the editor, so it must
// outlive both windows.
ShoppingListWindow::ShoppingListWindow(const PalmContext& context, core::HandlerGuard& guard,
                                       QWidget* parent)
    : QWidget(parent, Qt::Window), m_context(context), m_guard(guard)
{
    setObjectName(QStringLiteral("frmSHINGred"));
    setWindowTitle(text::shoppingListCaption);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    QPushButton* add = button(QStringLiteral("cmdNew"), QStringLiteral("New"), this);
    QPushButton* back = button(QStringLiteral("cmdBack"), QStringLiteral("Done"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addStretch();
    buttons->addWidget(back);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(text::shoppingListLabel, this));
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(360, 420);

    m_editor = new ShoppingEditWindow(*this, guard);
    // The item's text is the key by which openIngredient() looks up the record, so the list has to
    // show the names unchanged.
    connect(m_list, &QListWidget::itemClicked, this,
            guard.slot(QStringLiteral("List1_Click"),
                       [this](QListWidgetItem* item) { openIngredient(item->text()); }));
    connect(add, &QPushButton::clicked, this,
            guard.slot(QStringLiteral("cmdNew_Click"), [this] { newIngredient(); }));
    connect(back, &QPushButton::clicked, this,
            guard.slot(QStringLiteral("cmdBack_Click"), [this] { done(); }));
}

// The editor is created without a parent, so Qt does not delete it with this window. Left alive,
// it would hold a dangling m_listWindow.
ShoppingListWindow::~ShoppingListWindow()
{
    delete m_editor;
}

// This runs for the first showing and again on each return from the editor. Hiding and clearing
// come first, so a failed open leaves no window with old names, only the message and then
// closed().
bool ShoppingListWindow::activateList()
{
    hide();
    m_list->clear();
    m_database = ShoppingDatabase::open(core::joinPath(m_context.installFolder, kShoppingFile),
                                        m_context.settings.value(core::keys::RecipePassword));
    if (!m_database) {
        m_context.prompter.inform(text::shoppingOpenFailed, text::shoppingOpenFailedTitle,
                                  core::Icon::Critical);
        emit closed();
        return false;
    }
    show();
    m_list->addItems(m_database->names());
    raise();
    activateWindow();
    return true;
}

void ShoppingListWindow::openIngredient(const QString& name)
{
    if (!m_database)
        return;
    // The list is hidden only after the record is found; a name the database does not hold leaves
    // the list on screen.
    const std::optional<ShoppingFields> fields = m_database->find(name);
    if (!fields)
        return;
    hide();
    m_editor->start(*fields, true);
}

void ShoppingListWindow::newIngredient()
{
    hide();
    // Empty boxes with `existing` false make save() add a record instead of writing to an opened
    // one.
    m_editor->start({}, false);
}

void ShoppingListWindow::done()
{
    hide();
    // CreateShingredCDI() gets only the context, not this window's connection, so the database is
    // closed here before it runs. Without a change the CDI file is left as it is.
    closeDatabase();
    if (m_changed)
        CreateShingredCDI(m_context);
    emit closed();
}

void ShoppingListWindow::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps Qt from closing the window itself; done() hides it, so closing by
    // the title bar takes the same path as the Done button.
    event->ignore();
    m_guard.run(QStringLiteral("frmSHINGred_Unload"), [this] { done(); });
}

ShoppingEditWindow::ShoppingEditWindow(ShoppingListWindow& list, core::HandlerGuard& guard)
    : QWidget(nullptr, Qt::Window), m_listWindow(list), m_guard(guard)
{
    setObjectName(QStringLiteral("frmShinEdit"));
    setWindowTitle(text::shoppingEditCaption);
    // The tool tip does double duty: `row` below reads it back and shows it as a label beside the
    // box. The name and price boxes have an empty one and so get no label.
    const auto box = [this](const char* name, const QString& hint) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setToolTip(hint);
        return edit;
    };
    m_name = box("txingred", {});
    m_aisle = box("txaisle", QStringLiteral("Number from 1-99 (99 means 'Other')"));
    m_price = box("txprice", {});
    m_type = box("txtype", QStringLiteral("L=Liquid or S=Solid"));
    m_factor = box("txfactor", QStringLiteral("weight in grams of a cup of the solid ingredient."));
    auto* frame = new QGroupBox(QStringLiteral("Edit Ingredient"), this);
    auto* form = new QFormLayout(frame);
    // Each box with its hint beside it.
    const auto row = [this, form](const QString& label, QLineEdit* edit, int width) {
        auto* line = new QHBoxLayout;
        edit->setMaximumWidth(width);
        line->addWidget(edit);
        if (!edit->toolTip().isEmpty()) {
            auto* hint = new QLabel(edit->toolTip(), this);
            hint->setStyleSheet(QStringLiteral("color: palette(dark);"));
            line->addWidget(hint);
        }
        line->addStretch();
        form->addRow(label, line);
    };
    row(QStringLiteral("Ingredient"), m_name, 260);
    row(QStringLiteral("Aisle"), m_aisle, 50);
    row(QStringLiteral("Price"), m_price, 80);
    row(QStringLiteral("Liquid/Solid"), m_type, 50);
    row(QStringLiteral("Factor"), m_factor, 80);
    QPushButton* saveButton = button(QStringLiteral("cmdSave"), QStringLiteral("Save"), this);
    m_delete = button(QStringLiteral("cmddel"), QStringLiteral("Delete"), this);
    QPushButton* cancelButton = button(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(saveButton);
    buttons->addWidget(m_delete);
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    setMinimumWidth(520);

    connect(saveButton, &QPushButton::clicked, this,
            guard.slot(QStringLiteral("cmdSave_Click"), [this] { save(); }));
    connect(m_delete, &QPushButton::clicked, this,
            guard.slot(QStringLiteral("cmddel_Click"), [this] { remove(); }));
    connect(cancelButton, &QPushButton::clicked, this,
            guard.slot(QStringLiteral("cmdCancel_Click"), [this] { cancel(); }));
}

void ShoppingEditWindow::start(const ShoppingFields& fields, bool existing)
{
    // The key under which save() and remove() address the record; a new ingredient has none yet.
    m_opened = existing ? fields.name : QString();
    m_name->setText(fields.name);
    m_aisle->setText(fields.aisle);
    m_price->setText(fields.price);
    m_type->setText(fields.type);
    m_factor->setText(fields.factor);
    // The enabled state of Delete also records the editor's mode: save() reads it to choose
    // between the opened record and a new one. Toggling the button elsewhere would change what
    // Save does.
    m_delete->setEnabled(existing);
    m_name->setReadOnly(existing);
    show();
    raise();
    activateWindow();
    (existing ? m_aisle : m_name)->setFocus();
}

ShoppingFields ShoppingEditWindow::fields() const
{
    return {m_name->text(), m_aisle->text(), m_price->text(), m_type->text(), m_factor->text()};
}

// None has no box and gives nullptr, so a caller must rule it out before using the result, as
// save() does.
QLineEdit* ShoppingEditWindow::box(ShoppingField field) const
{
    switch (field) {
    case ShoppingField::Name: return m_name;
    case ShoppingField::Aisle: return m_aisle;
    case ShoppingField::Price: return m_price;
    case ShoppingField::Type: return m_type;
    case ShoppingField::Factor: return m_factor;
    case ShoppingField::None: break;
    }
    return nullptr;
}

void ShoppingEditWindow::save()
{
    // Checkfields() changes `checked` in place. The normalised texts go back into the boxes before
    // the result is looked at, so the user sees them even when a field is refused.
    ShoppingFields checked = fields();
    const ShoppingField failed = Checkfields(checked);
    m_name->setText(checked.name);
    m_aisle->setText(checked.aisle);
    m_price->setText(checked.price);
    m_type->setText(checked.type);
    m_factor->setText(checked.factor);
    if (failed != ShoppingField::None) {
        box(failed)->setFocus();
        return;
    }
    const bool existing = m_delete->isEnabled();
    // A database that is not open counts as a failed save: the editor stays up with its texts and
    // m_changed is not touched.
    if (!m_listWindow.m_database ||
        !m_listWindow.m_database->save(checked, existing ? std::optional(m_opened) : std::nullopt)) {
        // A new name that is taken already: the name box keeps the focus.
        m_name->setFocus();
        return;
    }
    m_listWindow.m_changed = true;
    backToList();
}

void ShoppingEditWindow::remove()
{
    // The record is addressed by the name it was opened under, not by the text of the name box.
    if (m_listWindow.m_database)
        m_listWindow.m_database->remove(m_opened);
    m_listWindow.m_changed = true;
    backToList();
}

void ShoppingEditWindow::cancel()
{
    backToList();
}

void ShoppingEditWindow::backToList()
{
    hide();
    // This must come before activateList(), whose assignment opens the new connection before it
    // drops the old one; the file would otherwise be open twice for a moment.
    m_listWindow.closeDatabase();
    m_listWindow.activateList();
}

void ShoppingEditWindow::closeEvent(QCloseEvent* event)
{
    // Closing the window counts as Cancel: cancel() hides the editor, leaves the typed texts
    // unsaved and brings the list back.
    event->ignore();
    m_guard.run(QStringLiteral("frmShinEdit_Unload"), [this] { cancel(); });
}

} // namespace handheld
