/*
 * Each function builds one dialog on the stack and blocks in exec() until the user closes it, so
 * nothing is kept here between calls. What a dialog shows is taken from the settings, the state or
 * the database at the moment it opens. The update check gathers the most: it reads the log-in
 * first, reports a problem with it, then hands everything to its window.
 */
#include "shell/ToolCommands.h"

#include "core/AppState.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "shell/AboutBox.h"
#include "shell/OptionsDialog.h"
#include "shell/UpdateLink.h"
#include "shell/WebPages.h"
#include "store/RecipeDatabase.h"
#include "tools/ConversionTables.h"
#include "tools/ConversionWindow.h"
#include "tools/UpdateWindow.h"

namespace shell {

void showOptions(QWidget* parent, core::Settings& settings, core::AppState& state,
                 core::Prompter& prompter, const std::function<void()>& applied)
{
    OptionsDialog dialog(settings, state, prompter, parent);
    // Capturing by reference holds because exec() returns before the caller's function object can
    // go away.
    QObject::connect(&dialog, &OptionsDialog::applied, &dialog, [&applied] {
        // Calling an empty std::function would throw, so a caller may pass none.
        if (applied)
            applied();
    });
    dialog.exec();
}

void showAbout(QWidget* parent, const core::AppState& state, const store::Connection& database,
               core::Prompter& prompter)
{
    AboutBox box(aboutText(state.handheldKind, store::recipeCount(database)), prompter, parent);
    box.exec();
}

void showConversionTables(QWidget* parent, const core::AppState& state)
{
    tools::ConversionWindow window(state.installPath(tools::kConversionFile), parent);
    window.exec();
}

void showUpdateCheck(QWidget* parent, core::Settings& settings, const core::AppState& state,
                     core::Prompter& prompter, core::HandlerGuard* guard)
{
    QString failure;
    const UpdateArea area = loadUpdateArea(settings, &failure);
    // An unreadable password does not end the check: after the warning the window still opens.
    if (!failure.isEmpty())
        prompter.inform(QStringLiteral("The update area's password could not be read: ") + failure,
                        {}, core::Icon::Warning);
    // The values are matched by position, so their order must follow the members of UpdateSetup.
    tools::UpdateSetup setup{area.base,
                             area.user,
                             area.password,
                             state.handheldKind,
                             downloadPage(settings.value(core::keys::WebSite), state.handheldKind),
                             versionFileFetch()};
    tools::UpdateWindow window(std::move(setup), prompter, parent, guard);
    window.exec();
}

} // namespace shell
