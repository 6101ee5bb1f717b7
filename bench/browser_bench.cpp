// Times the recipe browser on 100 000 generated recipes and prints the figures:
// listing a category and the whole database to the first screen (logic alone
// and in the main window, offscreen), building the word index, word searches
// through the index and by scanning, select-all of about 10 000 listed recipes,
// a random selection of 4000, scrolling, and the memory an open listing takes.

#include "BenchSupport.h"
#include "RecipeGenerator.h"
#include "browser/ListingModel.h"
#include "browser/Marks.h"
#include "browser/RecipeBrowser.h"
#include "store/SearchIndex.h"
#include "classify/ClassificationLists.h"
#include "core/AppState.h"
#include "core/HandlerGuard.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "shell/MainWindow.h"
#include "store/Connection.h"
#include "store/CurrentDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>
#include <vector>

using bench::ms;

namespace {

// Median time of `runs` runs of `step`, in milliseconds (of processor time with
// ZX_CPU=1); `prepare` runs untimed before each. Under callgrind the last run's
// instructions are counted as `name`.
double medianMs(const char* name, int runs, const std::function<void()>& step,
                const std::function<void()>& prepare = {})
{
    std::vector<double> times;
    // Callgrind cuts the requested runs to 2, so the last index, which the counter below tests,
    // has to come from the reduced number.
    runs = bench::runsOf(runs);
    for (int run = 0; run < runs; ++run) {
        if (prepare)
            prepare();
        // Made after `prepare` has returned, so resetting marks or repeating a search stays out of
        // the figure.
        QElapsedTimer timer;
        timer.start();
        const double processorBefore = bench::processorMs();
        {
            // The counter is armed on the last run only, and the inner scope ends it before the
            // time is stored. Earlier runs create it disarmed, and it then does nothing.
            bench::CountedStep counted(name, run == runs - 1);
            step();
        }
        // Both clocks are read in each run, and ZX_CPU only decides which difference is kept.
        times.push_back(bench::timesProcessor() ? bench::processorMs() - processorBefore
                                                : ms(timer));
    }
    // With 7 runs the median is element 3, the fourth smallest. With the 2 runs under callgrind it
    // is element 1, the slower one. An even number of runs is not averaged.
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Memory the process holds in RAM, taken from the second field of statm, which counts resident
// pages. With 4096-byte pages, 25600 pages give 25600 * 4096 / 1048576 = 100 MB. An unreadable
// file or a missing field gives 0.
double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1048576.0 : 0;
}

// Reads the first screen of the listing the way the grid does: 40 rows, every column.
void readFirstScreen(browser::ListingModel* model)
{
    // Collecting the cells in a string makes each one go through the conversion to text as well as
    // the lookup.
    QString sink;
    // The smaller of 40 and the row count keeps a short or empty listing from being read past its
    // end.
    for (int row = 0; row < std::min(40, model->rowCount()); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            sink += model->index(row, column).data().toString();
}

// Category and style get the same 26 entries. "Kind 5" therefore has item number 5 and stands at
// position 4 counted from zero, the pair of values main() passes to pickCategory().
classify::ClassificationLists benchLists()
{
    // The generator files recipes under codes 21 to 46: item numbers 1 to 26.
    classify::ClassificationLists lists;
    core::EntryList entries;
    for (int item = 1; item <= 26; ++item)
        entries << core::ListEntry{QStringLiteral("Kind %1").arg(item), item};
    lists.setEntries(classify::ListKind::Category, entries);
    lists.setEntries(classify::ListKind::Style, entries);
    return lists;
}

} // namespace

int main(int argc, char* argv[])
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    // The environment has to be set before the QApplication exists: Qt picks its platform plugin
    // while constructing it. The configuration folder is moved so that a run neither reads nor
    // changes the user's own settings.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString path = bench::generateReportedDatabase(dir.path(), count);
    const QString password = bench::kBenchPassword;
    QElapsedTimer timer;

    core::AppState state;
    state.installFolder = dir.path() + QLatin1Char('/');
    state.handheldKind = core::HandheldKind::Standalone;
    store::CurrentDatabase current(state);
    current.openDefault(path);
    const classify::ClassificationLists lists = benchLists();
    auto prompter = bench::silentPrompter();
    prompter.setInputAnswer(QStringLiteral("4000")); // the random selection's count
    browser::RecipeBrowser browser(prompter);
    // The browser gets the addresses of locals declared above it. Locals are destroyed in reverse
    // order, so these three outlive the browser.
    browser.setDatabase(&current);
    browser.setAppState(&state);
    browser.setLists(&lists);
    browser::ListingModel* model = browser.model();
    const int runs = 7;

    std::printf("\n-- listing (logic: query, keyset, first 40 rows) --\n");
    // Read before anything is listed, as the base that the later reading is compared with.
    const double emptyMb = residentMegabytes();
    browser.pickCategory(QStringLiteral("Kind 5"), 4);
    const double category = medianMs("category listing", runs, [&] {
        browser.ShowRecipes();
        readFirstScreen(model);
    });
    std::printf("category listing (%d rows): %.1f ms\n", model->rowCount(), category);
    // Drops the picked category, so that the same ShowRecipes() call now lists the whole database.
    browser.reset();
    const double whole = medianMs("whole listing", runs, [&] {
        browser.ShowRecipes();
        readFirstScreen(model);
    });
    std::printf("whole database by title (%d rows): %.1f ms\n", model->rowCount(), whole);
    // Taken while the whole listing is still open. The difference covers everything the process
    // grew by since the first reading, the category runs included.
    const double listingMb = residentMegabytes();
    std::printf("memory of the open listing: %.1f MB above the empty one\n", listingMb - emptyMb);

    // A fixed seed repeats the same jumps in each execution of the program. The generator carries
    // on between the timed runs, so those runs visit different rows.
    QRandomGenerator random(3);
    const double scroll = medianMs("scroll", runs, [&] {
        for (int page = 0; page < 50; ++page) {
            // The bound leaves room for the 30 rows read below. With 100000 rows the highest `top`
            // is 99959 and the last row read is 99988.
            const int top = int(random.bounded(quint32(model->rowCount() - 40)));
            for (int row = top; row < top + 30; ++row)
                model->index(row, 2).data();
        }
    });
    std::printf("50 jumps to a random screen of 30 rows: %.1f ms\n", scroll);

    std::printf("\n-- word index (built once per database and field) --\n");
    for (store::SearchField field :
         {store::SearchField::Title, store::SearchField::Ingredients,
          store::SearchField::Directions}) {
        // Each index is timed once, without medianMs(), because the work is done only the first
        // time. This figure is elapsed time even with ZX_CPU=1.
        timer.restart();
        {
            bench::CountedStep counted("word index");
            store::ensureSearchIndex(current.connection(), field);
        }
        std::printf("index of %s: %.0f ms\n", qPrintable(store::searchColumn(field)), ms(timer));
    }
    // Measured after the loop, so that the size includes all three indexes.
    const qint64 bytes = QFile(path).size();
    std::printf("database file with the three indexes: %.0f MB\n", double(bytes) / 1048576.0);

    std::printf("\n-- word search (query, keyset, first 40 rows) --\n");
    struct Search
    {
        const char* what;
        store::SearchField field;
        // Serves both as the text searched for and as the name of the step's callgrind dump.
        const char* text;
    };
    const Search searches[] = {
        {"title, one word", store::SearchField::Title, "chicken"},
        {"title, two words", store::SearchField::Title, "spicy soup"},
        {"ingredients, two words", store::SearchField::Ingredients, "flour sugar"},
        {"ingredients, two words (~10%)", store::SearchField::Ingredients, "cinnamon vanilla"},
        {"directions, two words", store::SearchField::Directions, "oven golden"},
        {"title, non-ASCII word", store::SearchField::Title, "CRÈME"},
        {"title, two-letter word (scan)", store::SearchField::Title, "pi"},
        {"ingredients, two-letter word (scan)", store::SearchField::Ingredients, "tb"},
        {"directions, one-letter word (scan)", store::SearchField::Directions, "z"},
    };
    for (const Search& s : searches) {
        browser.setSearchMode(s.field);
        // The words are UTF-8 literals, and decoding them with fromUtf8() keeps the accented
        // letter of "CRÈME" intact.
        const double t = medianMs(s.text, runs, [&] {
            browser.wordSearch(QString::fromUtf8(s.text));
            readFirstScreen(model);
        });
        std::printf("%-38s %-18s %6d rows %7.1f ms\n", s.what, s.text, model->rowCount(), t);
    }

    std::printf("\n-- marks --\n");
    // The table above ends in a search of the directions, so field and words are set again before
    // the marks are measured.
    browser.setSearchMode(store::SearchField::Ingredients);
    browser.wordSearch(QStringLiteral("cinnamon vanilla"));
    const int listed = model->rowCount();
    // Before each run the marks are cleared and the search is repeated, untimed. Without that,
    // each run after the first would select recipes that are already marked.
    const double selectAll = medianMs(
        "select all", runs, [&] { browser.selectAllDisplayed(); },
        [&] {
            browser::clearAllMarks(current.connection(), nullptr);
            browser.wordSearch(QStringLiteral("cinnamon vanilla"));
        });
    std::printf("select all displayed (%d listed, rebuild included): %.1f ms\n", listed, selectAll);
    // The reverse arrangement: everything listed is marked again before each run, so that there is
    // something to clear.
    const double deselect = medianMs(
        "deselect all", runs, [&] { browser.deselectAll(); }, [&] { browser.selectAllDisplayed(); });
    std::printf("de-select all (%d marked, rebuild included): %.1f ms\n", listed, deselect);
    QRandomGenerator seeded(11);
    browser.setRandomGenerator(&seeded);
    // The count comes from the prompter's prepared answer, 4000. Nothing is reset in between, so
    // each run starts from the marks the previous one left.
    const double randomSelect =
        medianMs("random selection", runs, [&] { browser.SelectMarkedPalm(); });
    std::printf("random selection of 4000 (rebuild included): %.1f ms\n", randomSelect);

    std::printf("\n-- the main window, offscreen (rebuild, first screen painted) --\n");
    core::Settings settings;
    core::HandlerGuard guard(prompter, core::endProcessNow);
    shell::MainWindow window(settings, prompter, guard);
    window.load(state, current);
    window.setLists(lists);
    window.resize(900, 700);
    // Showing the window and handling its events here keeps the first layout and painting out of
    // the figures below.
    window.show();
    QApplication::processEvents();
    // repaint() paints at once, whereas update() would only queue the painting and let it fall
    // outside the timed step.
    auto paint = [&] {
        window.ShowRecipes();
        window.listing()->viewport()->repaint();
    };
    auto repaint = [&] { window.listing()->viewport()->repaint(); };
    // The window has a browser of its own, so the category is picked again here.
    window.recipeBrowser().pickCategory(QStringLiteral("Kind 5"), 4);
    std::printf("category listing: %.1f ms (painting alone %.1f ms)\n",
                medianMs("window category listing", runs, paint),
                medianMs("window category painting", runs, repaint));
    window.recipeBrowser().reset();
    std::printf("whole database by title: %.1f ms (painting alone %.1f ms)\n",
                medianMs("window whole listing", runs, paint),
                medianMs("window whole painting", runs, repaint));
    return 0;
}
