#pragma once

#include "EditorFixture.h"
#include "core/AppState.h"
#include "core/HandlerGuard.h"
#include "editor/RecipeFormParts.h"
#include "store/CurrentDatabase.h"
#include "support/ScriptedPrompter.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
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

// The button of a form by its object name; a missing one ends the test program.
inline QPushButton* formButton(const QWidget& form, const char* name)
{
    auto* found = form.findChild<QPushButton*>(QLatin1String(name));
    if (!found)
        qFatal("no button %s", name);
    return found;
}
