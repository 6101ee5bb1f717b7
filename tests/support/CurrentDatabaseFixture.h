#pragma once

// A folder of recipe databases and the program's current database, for the
// tests of switching databases (the store's outcomes and the dialogs around them).

#include "core/AppState.h"
#include "store/CurrentDatabase.h"
#include "store/RecipeDatabase.h"
#include "support/RecipeRows.h"
#include "support/TempDir.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace current_database_test {

using namespace store;

const QString kPassword = QStringLiteral("quince");
const QString kInvalid = QStringLiteral("This is not a valid Saporia Recipe Database!");
const QString kReserved =
    QStringLiteral(" This name is reserved for the main Saporia database. Nothing created.");
const QString kProgramFile = QStringLiteral(
    "This name belongs to a file the program keeps in its install folder. Nothing created.");
const QString kFilter = QStringLiteral("Recipe Databases (*.mdb)");

class CurrentDatabaseFixture : public TempDirTest
{
protected:
    // The settings store lives in a temporary folder for the whole program, set
    // before the first store is made.
    static void SetUpTestSuite()
    {
        s_config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", s_config->path().toUtf8());
    }
    static void TearDownTestSuite() { s_config.reset(); }

    void SetUp() override
    {
        m_app.installFolder = dir() + QLatin1Char('/');
        m_app.handheldKind = HandheldKind::PocketPC;
        m_app.recipePassword = kPassword;
    }

    // A recipe database holding `recipes` recipes.
    QString recipeDatabase(const QString& name, int recipes = 0)
    {
        const QString file = path(name);
        CreateDatabaseFile(file, kPassword);
        CreateRecipeTable(file, m_app.handheldKind, kPassword);
        Connection connection = Connection::open(file, passwordFor(file, kPassword));
        for (int i = 1; i <= recipes; ++i)
            insertRecipe(connection,
                         {{QStringLiteral("RecipeID"), i},
                          {QStringLiteral("Title"), QStringLiteral("Recipe %1").arg(i)}});
        return file;
    }

    // A database without `CRecipe`.
    QString otherDatabase(const QString& name)
    {
        const QString file = path(name);
        createDatabaseFile(file, kPassword);
        Connection connection = Connection::open(file, kPassword);
        connection.execute(QStringLiteral("CREATE TABLE Other (x INTEGER)"));
        return file;
    }

    static int recipeCount(const QString& file)
    {
        Connection connection = Connection::open(file, passwordFor(file, kPassword));
        return connection.scalar(QStringLiteral("SELECT count(*) FROM CRecipe")).toInt();
    }

    void expectCurrent(const QString& file, bool inMyRecipes, const char* caption)
    {
        EXPECT_TRUE(m_current.isOpen());
        EXPECT_EQ(m_current.path(), file);
        EXPECT_EQ(m_current.InMyRecipes(), inMyRecipes);
        EXPECT_EQ(m_current.openedWithPassword(), !inMyRecipes);
        EXPECT_EQ(m_current.caption(), QString::fromUtf8(caption));
        EXPECT_TRUE(IsRecipeDatabase(m_current.connection()));
    }

    // No scratch folder of a creation is left behind.
    QStringList hiddenEntries() const
    {
        return QDir(dir())
            .entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot)
            .filter(QStringLiteral(".zestra"));
    }

    static inline std::unique_ptr<QTemporaryDir> s_config;
    core::AppState m_app;
    store::CurrentDatabase m_current{m_app};
};

} // namespace current_database_test
