#pragma once

#include "EditorFixture.h"
#include "core/AppState.h"
#include "core/HandlerGuard.h"
#include "editor/RecipeFormParts.h"
#include "store/CurrentDatabase.h"
#include "support/ScriptedPrompter.h"

#include <QAbstractItemView>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTemporaryDir>
#include <memory>

// What a recipe form needs, over a real recipe database in a temporary install
// folder (with a units.txt), and the category and style lists of the tests.
struct FormWorld
{
    explicit FormWorld(const QString& databaseName = QStringLiteral("Recipes.mdb"),
                       core::HandheldKind kind = core::HandheldKind::Palm)
    {
        app.installFolder = folder.path();
        app.handheldKind = kind;
        QFile units(folder.filePath(QStringLiteral("units.txt")));
        if (units.open(QIODevice::WriteOnly))
            units.write("c  cup\r\nts teaspoon\r\ntb tablespoon\r\nea each\r\n");
        units.close();
        const QString file = folder.filePath(databaseName);
        editortest::makeDatabase(file, kind);
        database = std::make_unique<store::CurrentDatabase>(app);
        database->openDefault(file);
    }

    editor::FormServices services()
    {
        return editor::FormServices{*database, lists, app, prompter, guard, nullptr};
    }
    store::Connection& connection() { return database->connection(); }

    QTemporaryDir folder;
    core::AppState app;
    classify::ClassificationLists lists = editortest::sampleLists();
    ScriptedPrompter prompter;
    QList<int> programEnds; // what the guard ended the program with, after a report
    core::HandlerGuard guard{prompter, [this](int code) { programEnds << code; }};
    std::unique_ptr<store::CurrentDatabase> database;
};

// The rows of the tests of a form's close question: each way of closing it
// ("how") with each answer ("reply", a core::Reply: Yes saves, No discards,
// Cancel keeps the form open).
inline void addCloseQuestionRows()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("reply");
    for (const char* how : {"Close", "close box", "Escape"}) {
        QTest::addRow("%s, Save", how) << QString::fromLatin1(how) << int(core::Reply::Yes);
        QTest::addRow("%s, Discard", how) << QString::fromLatin1(how) << int(core::Reply::No);
        QTest::addRow("%s, Cancel", how) << QString::fromLatin1(how) << int(core::Reply::Cancel);
    }
}

// Closes a recipe form one of the three ways: its Close button, the close box,
// or Escape typed into one of its boxes.
inline void closeFormBy(const QString& how, QWidget* form)
{
    if (how == QLatin1String("Close"))
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Command1")),
                          Qt::LeftButton);
    else if (how == QLatin1String("close box"))
        form->close();
    else
        QTest::keyClick(form->findChild<QLineEdit*>(QStringLiteral("txtPrepTime")),
                        Qt::Key_Escape);
}

// Opens the editor of a cell of a grid (the ingredient grid or the nutrition
// table) and types `text` over its contents, leaving the editor open; the
// editor, or null when none opened.
inline QLineEdit* typeIntoOpenEditor(QAbstractItemView* view, int row, int column,
                                     const QString& text)
{
    const QModelIndex cell = view->model()->index(row, column);
    view->setFocus();
    view->setCurrentIndex(cell);
    view->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(cell));
    if (editor) {
        editor->selectAll();
        QTest::keyClicks(editor, text);
    }
    return editor;
}

// The rows of the tests of saving with a cell editor still open: each way of
// saving that leaves the editor open ("how": Ctrl+S typed into the editor, the
// save button pressed without taking the focus, the close box answered with
// Save), in each grid ("grid": ingredients or nutrition).
inline void addOpenEditorRows()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("grid");
    for (const char* how : {"Ctrl+S", "button", "close box"}) {
        for (const char* grid : {"ingredients", "nutrition"})
            QTest::addRow("%s, %s", how, grid)
                << QString::fromLatin1(how) << QString::fromLatin1(grid);
    }
}

// Saves a form one of those ways while `editor` is open.
inline void saveWithOpenEditor(const QString& how, QWidget* form, QLineEdit* editor,
                               QPushButton* save, ScriptedPrompter& prompter)
{
    if (how == QLatin1String("Ctrl+S")) {
        QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    } else if (how == QLatin1String("button")) {
        save->click();
    } else {
        prompter.replies = {core::Reply::Yes};
        form->close();
    }
}

// The button of a form by its object name; a missing one ends the test program.
inline QPushButton* formButton(const QWidget& form, const char* name)
{
    auto* found = form.findChild<QPushButton*>(QLatin1String(name));
    if (!found)
        qFatal("no button %s", name);
    return found;
}
