#pragma once

#include "EditorFixture.h"
#include "core/AppState.h"
#include "core/HandlerGuard.h"
#include "editor/RecipeFormParts.h"
#include "store/CurrentDatabase.h"
#include "support/ScriptedPrompter.h"

#include <QFile>
#include <QPushButton>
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

// The button of a form by its object name; a missing one ends the test program.
inline QPushButton* formButton(const QWidget& form, const char* name)
{
    auto* found = form.findChild<QPushButton*>(QLatin1String(name));
    if (!found)
        qFatal("no button %s", name);
    return found;
}
