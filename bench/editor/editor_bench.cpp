// Times opening a recipe in the detail form (load and fill, offscreen) and
// saving recipes through the save sequence, on 100 000 generated recipes, and
// prints the figures.

#include "BenchSupport.h"
#include "RecipeGenerator.h"
#include "classify/ClassificationLists.h"
#include "core/AppState.h"
#include "core/HandlerGuard.h"
#include "core/Prompter.h"
#include "editor/DetailForm.h"
#include "editor/RecipeCompress.h"
#include "editor/RecipeView.h"
#include "store/CurrentDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

using bench::ms;

namespace {

void report(const char* what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times)
        sum += t;
    std::printf("%-44s mean %6.2f ms  median %6.2f ms  95%% %6.2f ms  max %6.2f ms  (%zu runs)\n",
                what, sum / double(times.size()), times[times.size() / 2],
                times[times.size() * 95 / 100], times.back(), times.size());
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The offscreen platform warns about every raise(); the figures are what counts.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtWarningMsg && type != QtInfoMsg && type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = 300;

    QTemporaryDir dir;
    core::AppState app;
    app.installFolder = QStringLiteral(ZESTRA_SOURCE_DATA_DIR);
    app.handheldKind = core::HandheldKind::Palm;

    app.recipePassword = bench::kBenchPassword;
    const QString path = bench::generateReportedDatabase(dir.path(), count);
    QElapsedTimer timer;

    classify::ClassificationLists lists;
    lists.load(app.installFolder);
    store::CurrentDatabase database(app);
    database.openDefault(path);
    auto prompter = bench::silentPrompter();
    core::HandlerGuard guard(prompter, core::endProcessNow);
    editor::DetailForm form(editor::FormServices{database, lists, app, prompter, guard, nullptr});

    std::mt19937 random(7);
    std::vector<qint64> ids;
    for (int i = 0; i < runs; ++i)
        ids.push_back(1 + qint64(random() % unsigned(count)));

    // Loading only, the view object that printing and export read.
    const editor::ViewContext context = editor::ViewContext::from(app, lists);
    std::vector<double> times;
    for (qint64 id : ids) {
        timer.restart();
        const auto view = editor::loadRecipeView(database.connection(), id, context);
        times.push_back(ms(timer));
        if (!view)
            return 1;
    }
    report("loadRecipeView", times);

    // The detail form: load and fill, hidden as batches do, then shown.
    times.clear();
    for (qint64 id : ids) {
        timer.restart();
        form.ShowRecipeDetail(id, false);
        times.push_back(ms(timer));
    }
    report("ShowRecipeDetail (load + fill, hidden)", times);
    times.clear();
    for (qint64 id : ids) {
        timer.restart();
        form.ShowRecipeDetail(id, true);
        application.processEvents();
        times.push_back(ms(timer));
    }
    report("ShowRecipeDetail (load + fill, shown)", times);

    // Update through the form: checks, save sequence in one transaction, hide.
    times.clear();
    for (qint64 id : ids) {
        form.ShowRecipeDetail(id, true);
        timer.restart();
        if (!form.Update_Click())
            return 1;
        times.push_back(ms(timer));
    }
    report("Update (form, save sequence, hide)", times);

    // New recipes through the save sequence, each with the next number.
    const editor::SaveContext save{lists, units::NotationSettings::from(app), app.handheldKind,
                                   false};
    const auto draftView = editor::loadRecipeView(database.connection(), ids.front(), context);
    editor::RecipeDraft draft = editor::draftFromView(*draftView);
    draft.recipeId.clear();
    times.clear();
    for (int i = 0; i < runs; ++i) {
        timer.restart();
        editor::saveNewRecipe(database.connection(), draft, save, editor::RecordKind::Typed);
        times.push_back(ms(timer));
    }
    report("saveNewRecipe (next free number)", times);
    return 0;
}
