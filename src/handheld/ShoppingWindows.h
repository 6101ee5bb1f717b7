#pragma once

#include "handheld/PalmSetup.h"
#include "handheld/ShoppingList.h"

#include <QWidget>

#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace core {
class HandlerGuard;
}

namespace handheld {

class ShoppingEditWindow;

// frmSHINGred "Edit or Create Shopping List Ingredients": the names of the
// shopping ingredient database, "New" and "Done". It keeps the database open
// while the user works and passes it to the editor; every return to it opens
// the database again.
class ShoppingListWindow final : public QWidget
{
    Q_OBJECT

public:
    ShoppingListWindow(const PalmContext& context, core::HandlerGuard& guard,
                       QWidget* parent = nullptr);
    ~ShoppingListWindow() override;

    // Shows the window with the database's names; false (and the main window
    // comes back) when the database cannot be opened.
    bool activateList();
    void openIngredient(const QString& name);
    void newIngredient();
    void done();

    QListWidget* list() const { return m_list; }
    ShoppingEditWindow* editor() const { return m_editor; }
    bool changed() const { return m_changed; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class ShoppingEditWindow;
    void closeDatabase() { m_database.reset(); }

    PalmContext m_context;
    core::HandlerGuard& m_guard;
    std::optional<ShoppingDatabase> m_database;
    bool m_changed = false; // shinsave
    QListWidget* m_list = nullptr;
    ShoppingEditWindow* m_editor = nullptr;
};

// frmShinEdit "Edit Shopping List Ingredients": the five boxes, "Save",
// "Delete" and "Cancel".
class ShoppingEditWindow final : public QWidget
{
    Q_OBJECT

public:
    ShoppingEditWindow(ShoppingListWindow& list, core::HandlerGuard& guard);

    // Fills the boxes; an existing ingredient locks its name and enables Delete.
    void start(const ShoppingFields& fields, bool existing);
    ShoppingFields fields() const;
    void save();
    void remove();
    void cancel();

    QLineEdit* box(ShoppingField field) const;
    QPushButton* deleteButton() const { return m_delete; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void backToList();

    ShoppingListWindow& m_listWindow;
    core::HandlerGuard& m_guard;
    QString m_opened;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_aisle = nullptr;
    QLineEdit* m_price = nullptr;
    QLineEdit* m_type = nullptr;
    QLineEdit* m_factor = nullptr;
    QPushButton* m_delete = nullptr;
};

} // namespace handheld
