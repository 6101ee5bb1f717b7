#pragma once

#include "classify/ClassificationLists.h"
#include "core/AppState.h"
#include "core/Progress.h"
#include "core/UnattendedPrompter.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <map>
#include <memory>
#include <optional>

class QJsonValue;

namespace core {
class Settings;
}
namespace editor {
struct RecipeView;
}
namespace store {
class Connection;
}

// What every zestra-cli command shares: the output streams, its words, the
// program's state and the recipe database it works on.
namespace cli {

QTextStream& out();
QTextStream& err();

// A command's words after reading: options (--name [value]) and positionals.
struct Args
{
    QStringList positional;
    std::map<QString, QString> options;

    bool has(const QString& name) const { return options.count(name) > 0; }
    QString option(const QString& name, const QString& fallback = {}) const
    {
        const auto found = options.find(name);
        return found == options.end() ? fallback : found->second;
    }
};

// The recipe number a word gives; nothing when it is not a number.
std::optional<qint64> recipeNumber(const QString& word);

// The program's state as the windows have it after start-up: the settings'
// values and the install folder's category and style lists.
struct ProgramState
{
    core::AppState app;
    classify::ClassificationLists lists;
};
std::unique_ptr<ProgramState> loadState(const core::Settings& settings);

// The database a command works on: --db as given, else the default database of
// the settings with the ".mdb" extension forced, as the program opens it.
QString databasePath(const Args& args, const core::Settings& settings);

// Opens that database; refuses a database without recipes.
store::Connection openDatabase(const Args& args, const core::Settings& settings);

// Recipe `id` as the detail form shows it; nothing when there is no such recipe.
std::optional<editor::RecipeView> loadRecipe(store::Connection& database, qint64 id,
                                             const ProgramState& state);

// The same for the command's database; says so and gives nothing when there is
// no such recipe.
std::optional<editor::RecipeView> recipeOrSay(const Args& args, const core::Settings& settings,
                                              qint64 id);

// The pictures database of the install folder for the recipes of `databasePath`;
// nothing for MyRecipes, whose recipes have no pictures, or without an install
// folder. A file that cannot be opened throws.
std::optional<store::Connection> picturesFor(const QString& databasePath, const ProgramState& state);

void printJson(const QJsonValue& value);
QByteArray readStandardInput();

// Messages go to the error stream; questions are answered No: the command line
// states up front what it wants.
class ConsolePrompter final : public core::UnattendedPrompter
{
public:
    ConsolePrompter();
};

// With --progress, how far a long command has got: a line "N/M" on the error
// stream at each step, written out at once (for a script, or a watching user).
class ProgressLines : public core::Progress
{
public:
    void start(int maximum) override;
    void advance(int value) override;
    void finish() override {}

private:
    int m_maximum = 0;
};

} // namespace cli
