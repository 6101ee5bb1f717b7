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

QChar localeDecimalSeparator()
{
    const QString tenth = QLocale().toString(0.1);
    return tenth.size() >= 2 ? tenth[1] : QLatin1Char('.');
}

} // namespace core
