/*
 * Gives the commands their streams, the program's state and the database they work on. The helpers
 * build on each other: recipeOrSay opens through openDatabase, which gets its path from
 * databasePath, and then reads the recipe with a freshly loaded state. JSON goes to out(), while
 * messages and progress go to err(), so the output can be read by a script on its own. A database
 * that cannot be used ends in an exception, a missing recipe in an empty optional.
 */
#include "cli/CliSupport.h"

#include "browser/Messages.h"
#include "core/Settings.h"
#include "editor/RecipeView.h"
#include "store/Connection.h"
#include "store/CurrentDatabase.h"
#include "store/DbError.h"
#include "store/RecipeDatabase.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace cli {

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err()
{
    // QTextStream buffers even over stderr, so text that must show at once needs a flush, as in
    // say() and advance().
    static QTextStream stream(stderr);
    return stream;
}

std::optional<qint64> recipeNumber(const QString& word)
{
    // The whole word has to be a decimal number: "12" gives 12, "12a" gives nothing. The sign and
    // the existence of the recipe are not checked, so "-5" gives -5.
    bool ok = false;
    const qint64 id = word.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

std::unique_ptr<ProgramState> loadState(const core::Settings& settings)
{
    auto state = std::make_unique<ProgramState>();
    state->app = core::loadAppState(settings);
    // Without an install folder the lists stay empty and the state is still returned.
    if (!state->app.installFolder.isEmpty())
        state->lists.load(state->app.installFolder);
    return state;
}

QString databasePath(const Args& args, const core::Settings& settings)
{
    return args.has(QStringLiteral("db"))
               ? args.option(QStringLiteral("db"))
               : store::forceMdbExtension(settings.value(core::keys::DefaultDatabase));
}

store::Connection openDatabase(const Args& args, const core::Settings& settings)
{
    const QString path = databasePath(args, settings);
    store::Connection db = store::Connection::open(
        path, store::passwordFor(path, settings.value(core::keys::RecipePassword)));
    // A file can open and still hold no recipes; throwing here means that callers only ever
    // receive a recipe database.
    if (!store::IsRecipeDatabase(db))
        throw store::DbError(0, store::kInvalidDatabaseText);
    return db;
}

std::optional<editor::RecipeView> loadRecipe(store::Connection& database, qint64 id,
                                             const ProgramState& state)
{
    return editor::loadRecipeView(database, id, editor::ViewContext::from(state.app, state.lists));
}

std::optional<editor::RecipeView> recipeOrSay(const Args& args, const core::Settings& settings,
                                              qint64 id)
{
    store::Connection database = openDatabase(args, settings);
    // The state is a temporary that lives until loadRecipe returns.
    std::optional<editor::RecipeView> recipe = loadRecipe(database, id, *loadState(settings));
    if (!recipe)
        err() << browser::text::kRecipeNotFound << "\n";
    return recipe;
}

std::optional<store::Connection> picturesFor(const QString& databasePath, const ProgramState& state)
{
    if (store::isMyRecipesPath(databasePath) || state.app.installFolder.isEmpty())
        return std::nullopt;
    return store::openPicturesDatabase(state.app.installFolder);
}

void printJson(const QJsonValue& value)
{
    // A value that is neither array nor object prints as {}, because toObject() then gives an
    // empty object.
    const QJsonDocument doc =
        value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    out() << doc.toJson(QJsonDocument::Indented);
}

QByteArray readStandardInput()
{
    QFile input;
    // An input that cannot be opened and one that is empty both give an empty array.
    return input.open(stdin, QIODevice::ReadOnly) ? input.readAll() : QByteArray();
}

namespace {

void say(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    err() << text << "\n";
    err().flush();
}

} // namespace

ConsolePrompter::ConsolePrompter()
    : core::UnattendedPrompter([](const QString& text, const QString&, core::Icon) { say(text); },
                               core::Reply::Cancel)
{
}

void ProgressLines::start(int maximum)
{
    m_maximum = maximum;
}

void ProgressLines::advance(int value)
{
    // After start(12), advance(3) prints "3/12"; start() itself prints nothing.
    err() << value << '/' << m_maximum << '\n' << Qt::flush;
}

} // namespace cli
