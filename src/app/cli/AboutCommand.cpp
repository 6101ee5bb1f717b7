// zestra-cli about: what the About box says, with the build and the versions
// of the libraries the program runs on.

#include "cli/CommandTable.h"
#include "core/ProgramVersion.h"
#include "core/Settings.h"
#include "shell/About.h"
#include "store/Connection.h"
#include "store/DbError.h"
#include "store/OpenForReading.h"
#include "store/RecipeDatabase.h"

#include <QJsonObject>
#include <QtGlobal>

#include <curl/curl.h>
#include <sodium.h>
#include <sqlite3.h>

namespace cli {
namespace {

// Asks each library for its version at run time, so these are the versions actually loaded. The Qt
// version here can differ from the one in build(), which is fixed when the program is compiled.
QJsonObject libraries()
{
    return {{QStringLiteral("qt"), QString::fromLatin1(qVersion())},
            {QStringLiteral("sqlite"), QString::fromLatin1(sqlite3_libversion())},
            {QStringLiteral("libsodium"), QString::fromLatin1(sodium_version_string())},
            {QStringLiteral("libcurl"),
             QString::fromLatin1(curl_version_info(CURLVERSION_NOW)->version)}};
}

// Holds values fixed at compile time. ZESTRA_PAGES stands in an ordinary expression, not in an
// #if, so the build has to define it or this does not compile.
QJsonObject build()
{
    return {{QStringLiteral("compiler"), QStringLiteral("GCC " __VERSION__)},
            {QStringLiteral("qt"), QStringLiteral(QT_VERSION_STR)},
            {QStringLiteral("windows"), ZESTRA_PAGES == 1}};
}

// A database that fails with a DbError does not stop the command: the reason is kept as text and
// printed with the rest, and the exit code becomes 1. Other exceptions pass on to run() in
// cli.cpp.
int runAbout(const Args& args, core::Settings& settings)
{
    const core::HandheldKind kind = core::handheldKindFromSetting(settings.value(core::keys::PDA));
    const QString path = databasePath(args, settings);
    // Stays empty until the count succeeds, which tells a database with 0 recipes (exit 0) from
    // one that could not be read (exit 1).
    std::optional<qint64> count;
    QString failure;
    try {
        // Read only: counting changes nothing in the file.
        store::Connection db = store::openForReading(
            path, store::passwordFor(path, settings.value(core::keys::RecipePassword)));
        count = store::recipeCount(db);
    } catch (const store::DbError& error) {
        failure = error.description();
    }
    // Title and version are wanted even without a count; the 0 only fills the call, and the text
    // branch prints the recipe line only when there is a count.
    const shell::AboutText text = shell::aboutText(kind, count.value_or(0));

    if (args.has(QStringLiteral("json"))) {
        QJsonObject document{{QStringLiteral("title"), text.title},
                             {QStringLiteral("version"), core::programVersion().text()},
                             {QStringLiteral("database"), path},
                             {QStringLiteral("build"), build()},
                             {QStringLiteral("libraries"), libraries()}};
        // The key is there in both cases, with null for "not counted", so a reader of the JSON
        // need not test for its presence.
        document.insert(QStringLiteral("recipes"), count ? QJsonValue(*count) : QJsonValue());
        if (!failure.isEmpty())
            document.insert(QStringLiteral("databaseError"), failure);
        printJson(document);
    } else {
        out() << text.title << "\n" << text.version << "\n";
        if (count)
            out() << text.recipeCount << " (" << path << ")\n";
        else
            out() << "The database " << path << " could not be opened: " << failure << "\n";
        const QJsonObject b = build();
        out() << "Built with " << b[QStringLiteral("compiler")].toString() << " and Qt "
              << b[QStringLiteral("qt")].toString() << "\n";
        const QJsonObject libs = libraries();
        // QJsonObject keeps its keys sorted, so the lines come as libcurl, libsodium, qt, sqlite
        // and not in the order libraries() writes them.
        for (auto it = libs.begin(); it != libs.end(); ++it)
            out() << it.key() << " " << it.value().toString() << "\n";
    }
    return count ? 0 : 1;
}

const Registration registered{{
    .name = QStringLiteral("about"),
    .summary = QStringLiteral("Prints the version, the recipe count and the library versions"),
    .forms = {QStringLiteral("[--db PATH] [--json]")},
    .options = {dbOption(), jsonOption()},
    .run = runAbout,
}};

} // namespace
} // namespace cli
