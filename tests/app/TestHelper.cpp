// zestra-test-helper: small programs over the library code, for the tests that
// run a second program beside the one under test or kill one at random moments.
//
//   hold-write DB PASSWORD   takes the write lock of DB, changes recipe 1's title
//                            ("held"), prints "holding" and waits for a line on
//                            standard input: "commit" commits, anything else rolls back
//   hold-read DB PASSWORD    reads DB with a statement left open (a reader in
//                            the middle of a listing), prints "reading", waits for a line
//   settings N               writes the settings N times (LastValue and MainLeft
//                            both k at the k-th write), printing "step k" after each
//   lists FOLDER N           saves the category list of FOLDER N times through the
//                            list editor, "Killtest" added at odd k and deleted at
//                            even k, printing "step k" after each
//   import mm|mxp FILE DB MS imports FILE into DB as zestra-cli does, committing at
//                            least every MS milliseconds, "step k" after the k-th recipe
//   convert DB MS            converts DB to metric units, committing at least every MS
//                            milliseconds, "step k" at the k-th recipe

#include "classify/ClassificationLists.h"
#include "classify/ListEditor.h"
#include "core/AppState.h"
#include "core/Progress.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "exchange/ImportDriver.h"
#include "store/Connection.h"
#include "store/Query.h"
#include "store/Transaction.h"
#include "units/DatabaseConversion.h"
#include "units/QuantityNotation.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

namespace {

class SilentPrompter final : public core::Prompter
{
public:
    void inform(const QString&, const QString&, core::Icon) override {}
    bool confirm(const QString&, const QString&, core::Icon) override { return true; }
    core::Reply ask(const QString&, const QString&, core::Icon) override { return core::Reply::Yes; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override
    {
        return {};
    }
    std::optional<QString> openFileName(const QString&, const QString&, const QString&) override
    {
        return {};
    }
    std::optional<QString> saveFileName(const QString&, const QString&, const QString&,
                                        const QString&, bool, const QString&) override
    {
        return {};
    }
    void beep() override {}
};

void say(const char* text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

void step(int k)
{
    std::printf("step %d\n", k);
    std::fflush(stdout);
}

std::string waitForLine()
{
    std::string line;
    std::getline(std::cin, line);
    return line;
}

int holdWrite(const QString& path, const QString& password)
{
    store::Connection db = store::Connection::open(path, password);
    store::Transaction transaction(db);
    db.execute(QStringLiteral("UPDATE CRecipe SET Title = 'held' WHERE RecipeID = 1"));
    say("holding");
    if (waitForLine() == "commit") {
        transaction.commit();
        say("committed");
    }
    return 0;
}

int holdRead(const QString& path, const QString& password)
{
    store::Connection db = store::Connection::open(path, password);
    store::Query rows(db, QStringLiteral("SELECT Title FROM CRecipe"));
    if (!rows.next())
        return 1;
    say("reading");
    waitForLine();
    return 0;
}

int writeSettings(int count)
{
    for (int k = 1; k <= count; ++k) {
        core::Settings settings;
        settings.setValue(core::keys::LastValue, QString::number(k));
        settings.setValue(core::keys::MainLeft, QString::number(k));
        settings.sync();
        step(k);
    }
    return 0;
}

int saveLists(const QString& folder, int count)
{
    SilentPrompter prompter;
    classify::ClassificationLists lists;
    for (int k = 1; k <= count; ++k) {
        classify::ListEditor editor(classify::ListKind::Category, prompter);
        editor.activate(folder);
        if (k % 2 == 1)
            editor.addEntry(QStringLiteral("Killtest"));
        else
            editor.deleteEntry(QStringLiteral("Killtest"), nullptr);
        editor.save(folder, lists, {});
        step(k);
    }
    return 0;
}

int import(const QString& kind, const QString& file, const QString& database, int intervalMs)
{
    const core::Settings settings;
    const core::AppState app = core::loadAppState(settings);
    classify::ClassificationLists lists;
    lists.load(app.installFolder);
    store::Connection db =
        store::Connection::open(database, settings.value(core::keys::RecipePassword));
    exchange::ImportOptions options;
    options.kind = kind == QLatin1String("mm") ? exchange::ImportKind::MealMaster
                                               : exchange::ImportKind::MasterCook;
    options.commitIntervalMs = intervalMs;
    exchange::ImportProgress progress;
    progress.saved = step;
    const exchange::ImportResult result =
        exchange::importRecipeFile(file, db, lists, units::NotationSettings::from(app),
                                   app.handheldKind, options, progress);
    return result.failure ? 1 : 0;
}

class StepLines : public core::Progress
{
public:
    void start(int) override {}
    void advance(int value) override { step(value); }
    void finish() override {}
};

int convert(const QString& database, int intervalMs)
{
    const core::Settings settings;
    store::Connection db =
        store::Connection::open(database, settings.value(core::keys::RecipePassword));
    StepLines lines;
    units::DatabaseConversionOptions options;
    options.commitIntervalMs = intervalMs;
    units::convertRecipeDatabase(db, units::UnitTarget::Metric, &lines, options);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(core::kSettingsName);
    const QStringList words = QCoreApplication::arguments().mid(1);
    const QString mode = words.value(0);
    try {
        if (mode == QLatin1String("hold-write") && words.size() == 3)
            return holdWrite(words[1], words[2]);
        if (mode == QLatin1String("hold-read") && words.size() == 3)
            return holdRead(words[1], words[2]);
        if (mode == QLatin1String("settings") && words.size() == 2)
            return writeSettings(words[1].toInt());
        if (mode == QLatin1String("lists") && words.size() == 3)
            return saveLists(words[1], words[2].toInt());
        if (mode == QLatin1String("import") && words.size() == 5)
            return import(words[1], words[2], words[3], words[4].toInt());
        if (mode == QLatin1String("convert") && words.size() == 3)
            return convert(words[1], words[2].toInt());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zestra-test-helper: %s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: zestra-test-helper hold-write|hold-read DB PASSWORD | settings N "
                         "| lists FOLDER N | import mm|mxp FILE DB MS | convert DB MS\n");
    return 2;
}
