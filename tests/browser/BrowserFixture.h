#pragma once

#include "browser/RecipeBrowser.h"
#include "classify/ClassificationLists.h"
#include "core/AppState.h"
#include "core/Progress.h"
#include "store/Catalog.h"
#include "store/Connection.h"
#include "store/CurrentDatabase.h"
#include "store/RecipeDatabase.h"
#include "support/RecipeRows.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <QVariantMap>
#include <memory>

// Records what a long operation showed on the progress bar.
class RecordingProgress : public core::Progress
{
public:
    QList<int> starts;
    QList<int> values;
    int finishes = 0;

    void start(int maximum) override { starts << maximum; }
    void advance(int value) override { values << value; }
    void finish() override { ++finishes; }
};

// A recipe database in a temporary folder, opened as the current database, with
// a browser over it and small category and style lists:
// categories Appetizers 1 (code 21), Soups 2 (22), Desserts 5 (25), Imported 50 (70);
// styles American 2 (22), Italian 5 (25), NONE 30 (50).
class BrowserTest : public TempDirTest
{
protected:
    static constexpr char kPassword[] = "quince";

    void SetUp() override
    {
        m_lists.setEntries(classify::ListKind::Category, {{QStringLiteral("Appetizers"), 1},
                                                          {QStringLiteral("Soups"), 2},
                                                          {QStringLiteral("Desserts"), 5},
                                                          {QStringLiteral("Imported"), 50}});
        m_lists.setEntries(classify::ListKind::Style, {{QStringLiteral("American"), 2},
                                                       {QStringLiteral("Italian"), 5},
                                                       {QStringLiteral("NONE"), 30}});
    }

    // Creates the database (the MyRecipes layout for the kind when the name is
    // MyRecipes.mdb) and makes it current.
    void openDatabase(const QString& name = QStringLiteral("Recipes.mdb"),
                      core::HandheldKind kind = core::HandheldKind::Standalone)
    {
        m_state.installFolder = dir() + QLatin1Char('/');
        m_state.handheldKind = kind;
        m_state.recipePassword = QLatin1String(kPassword);
        const QString file = path(name);
        store::CreateDatabaseFile(file, QLatin1String(kPassword));
        store::CreateRecipeTable(file, kind, QLatin1String(kPassword));
        m_current = std::make_unique<store::CurrentDatabase>(m_state);
        m_current->openDefault(file);
        m_browser = std::make_unique<browser::RecipeBrowser>(m_prompter);
        m_browser->setDatabase(m_current.get());
        m_browser->setAppState(&m_state);
        m_browser->setLists(&m_lists);
    }

    store::Connection& db() { return m_current->connection(); }

    // Adds a recipe; fields not given are a normal, listed recipe of category 21.
    qint64 add(qint64 id, const QString& title, const QVariantMap& fields = {})
    {
        QVariantMap row{{QStringLiteral("RecipeID"), id},
                        {QStringLiteral("Title"), title},
                        {QStringLiteral("Category"), QStringLiteral("21")},
                        {QStringLiteral("Style"), QStringLiteral("50")},
                        {QStringLiteral("Ignore"), QStringLiteral("0")},
                        {QStringLiteral("Fav"), QStringLiteral("0")},
                        {QStringLiteral("DL"), QStringLiteral(" ")}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row[it.key()] = it.value();
        store::Row columns;
        for (auto it = row.begin(); it != row.end(); ++it)
            columns.set(it.key(), it.value());
        insertRecipe(db(), columns);
        return id;
    }

    // The recipe numbers the listing shows, in order.
    QList<qint64> listed()
    {
        QList<qint64> ids;
        browser::ListingModel* model = m_browser->model();
        for (int row = 0; row < model->rowCount(); ++row)
            ids << model->index(row, browser::ListingModel::kNumberColumn).data().toLongLong();
        return ids;
    }

    QVariant field(qint64 id, const QString& column)
    {
        return db().scalar(
            QStringLiteral("SELECT \"%1\" FROM CRecipe WHERE RecipeID = ?").arg(column), {id});
    }

    // The recipe numbers whose mark is "+", in number order.
    QList<qint64> marked()
    {
        QList<qint64> ids;
        store::Query query(db(), QStringLiteral("SELECT RecipeID FROM CRecipe WHERE DL = '+' "
                                                "ORDER BY RecipeID"));
        while (query.next())
            ids << query.value(0).toLongLong();
        return ids;
    }

    int beeps() const
    {
        int count = 0;
        for (const auto& shown : m_prompter.shown)
            count += shown.kind == QLatin1String("beep") ? 1 : 0;
        return count;
    }

    core::AppState m_state;
    classify::ClassificationLists m_lists;
    ScriptedPrompter m_prompter;
    std::unique_ptr<store::CurrentDatabase> m_current;
    std::unique_ptr<browser::RecipeBrowser> m_browser;
};
