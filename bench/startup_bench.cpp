// Times opening a database of 100 000 recipes, building the title-ordered
// keyset, fetching the first screen of the listing, and the program's start-up
// to the shown main window (offscreen), and prints the figures.

#include "BenchSupport.h"
#include "RecipeGenerator.h"
#include "browser/ListingModel.h"
#include "core/HandlerGuard.h"
#include "core/Settings.h"
#include "shell/MainWindow.h"
#include "shell/ProgramHost.h"
#include "shell/QtPrompter.h"
#include "shell/Startup.h"
#include "store/Connection.h"
#include "store/RecipeDatabase.h"
#include "store/RecordSet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using bench::median;
using bench::ms;

int main(int argc, char* argv[])
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    // Set well ahead of the QApplication, which is constructed only further down because its
    // construction is part of the measured start-up.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString path = bench::generateReportedDatabase(dir.path(), count);
    const QString password = bench::kBenchPassword;
    QElapsedTimer timer;

    std::vector<double> keyset;
    std::vector<double> firstScreen;
    const int runs = bench::runsOf(5);
    for (int run = 0; run < runs; ++run) {
        // Counts in the last run only; the first of the two runs under callgrind just warms the
        // caches.
        bench::CountedStep opening("open and keyset", run == runs - 1);
        timer.restart();
        // Connection and record set live for one pass of the loop, so each run opens the database
        // anew.
        store::Connection db = store::Connection::open(path, password);
        store::RecordSet rs(db, store::Select{store::kRecipeTable,
                                              {QStringLiteral("Title"), QStringLiteral("RecipeID"),
                                               QStringLiteral("Category")},
                                              {}, {}, QStringLiteral("Title")});
        // The time is stored before stop(), which keeps writing the dump out of it.
        keyset.push_back(ms(timer));
        // Must come before the next counted step begins. Collection is a toggle, so a second
        // active step would switch it off instead of on.
        opening.stop();
        if (rs.recordCount() != count)
            std::printf("unexpected count %d\n", rs.recordCount());

        bench::CountedStep screen("first screen", run == runs - 1);
        timer.restart();
        // The cache is given the size of the screen that is read next, 40 rows.
        rs.setCacheSize(40);
        QString last;
        // Record positions count from 1 here, unlike the rows of the listing model.
        for (int row = 1; row <= 40; ++row) {
            rs.moveTo(row);
            last = rs.field(0).toString() + rs.field(1).toString() + rs.field(2).toString();
        }
        firstScreen.push_back(ms(timer));
        screen.stop();
    }
    std::printf("open + title-ordered keyset of %d rows: %.1f ms (median of %d)\n", count,
                median(keyset), runs);
    std::printf("first screen of 40 rows: %.2f ms (median of %d)\n", median(firstScreen), runs);

    // Start-up of the program to the shown main window, splash included.
    QElapsedTimer startup;
    // Started before the QApplication, so that Qt's own initialisation counts as start-up time.
    startup.start();
    bench::CountedStep counted("start-up");
    QApplication app(argc, argv);
    core::Settings settings;
    // Points the program at the temporary folder, where the generator has put Recipes.mdb. The
    // value "3" is the setting for use without a handheld.
    settings.setValue(core::keys::Install, dir.path() + QLatin1Char('/'));
    settings.setValue(core::keys::PDA, QStringLiteral("3"));
    shell::QtPrompter prompter;
    core::HandlerGuard guard(prompter, core::endProcessNow);
    shell::ProgramHost host(settings, prompter, guard);
    shell::Startup sequence(settings, prompter, host);
    const auto outcome = sequence.run();
    // Handles the events still waiting after run(), such as the first painting of the window,
    // before the clock is read.
    QApplication::processEvents();
    const double startupMs = ms(startup);
    counted.stop();
    // The window pointer may be null when the sequence ends early, so it is tested here and again
    // for the row count.
    const bool shown = host.mainWindow() && host.mainWindow()->isVisible();
    std::printf("start-up to the shown main window: %.0f ms (%s, %d rows listed)\n", startupMs,
                outcome == shell::Startup::Outcome::Run && shown ? "shown" : "NOT shown",
                host.mainWindow() ? host.mainWindow()->listing()->model()->rowCount() : 0);
    return 0;
}
