/*
 * Builds the start-up state by copying settings into plain structures, so later changes to the
 * settings do not reach an AppState already loaded.
 */
#include "core/AppState.h"

#include "core/Settings.h"

#include <QLocale>

namespace core {

QString AppState::installPath(const QString& name) const
{
    return joinPath(installFolder, name);
}

DisplaySettings loadDisplaySettings(const Settings& settings)
{
    DisplaySettings d;
    d.units = settings.intValue(keys::Units);
    d.servings = settings.intValue(keys::Servings);
    d.nutriTrace = settings.intValue(keys::NutriTrace);
    d.htmlMail = settings.intValue(keys::HTMLMail);
    d.ingredCap = settings.intValue(keys::IngredCap);
    return d;
}

AppState loadAppState(const Settings& settings)
{
    // Fields not assigned below keep their initial values, such as the single blank entry of
    // unitList.
    AppState state;
    state.installFolder = settings.value(keys::Install);
    state.handheldKind = handheldKindFromSetting(settings.value(keys::PDA));
    state.decimalSeparator = localeDecimalSeparator();
    state.pcNumber = settings.intValue(keys::LastValue);
    state.display = loadDisplaySettings(settings);
    state.recipePassword = settings.value(keys::RecipePassword);
    return state;
}

QChar localeDecimalSeparator()
{
    // Index 1 is the character after the zero: "0,1" gives a comma. A text shorter than two
    // characters falls back to a point.
    const QString tenth = QLocale().toString(0.1);
    return tenth.size() >= 2 ? tenth[1] : QLatin1Char('.');
}

} // namespace core
