/*
 * Converts between the stored settings, the values the Options dialog edits and the display
 * settings the program runs with. The way in is readOptions; the way out is checkOptions,
 * displayFrom and then applyOptions, in that order, because displayFrom does not test the servings
 * text again. The PC number takes its own path through storePcNumber.
 */
#include "shell/Options.h"

#include "core/Settings.h"

namespace shell {

namespace {

const QString kBadServings =
    QStringLiteral("Please enter the default servings as a whole number from 1 to %1, or tick "
                   "\"As per Recipe\".");

// Any value other than 0 becomes "1", matching the != 0 tests in readOptions.
QString flag(int value)
{
    return value != 0 ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

OptionsValues readOptions(const core::Settings& settings)
{
    using namespace core::keys;
    OptionsValues values;
    values.metric = settings.intValue(Units) == 2;
    const int servings = settings.intValue(Servings);
    values.asPerRecipe = servings == 0;
    // With 0 the box keeps its default text, ready for when "As per Recipe" is cleared.
    if (servings > 0)
        values.servingsText = QString::number(servings);
    values.nutriTrace = settings.intValue(NutriTrace) != 0;
    values.htmlMail = settings.intValue(HTMLMail) != 0;
    values.ingredCap = settings.intValue(IngredCap) != 0;
    values.kind = core::handheldKindFromSetting(settings.value(PDA));
    values.pcNumber = settings.intValue(LastValue);
    return values;
}

std::optional<QString> checkOptions(const OptionsValues& values)
{
    // The text is not looked at in this case, so leftover text in the box cannot block Apply.
    if (values.asPerRecipe)
        return std::nullopt;
    bool whole = false;
    const int servings = values.servingsText.trimmed().toInt(&whole);
    // " 12 " passes after trimming; an empty box, "2.5", "0" and "1000" are refused.
    if (!whole || servings < 1 || servings > kMaxDefaultServings)
        return kBadServings.arg(kMaxDefaultServings);
    return std::nullopt;
}

core::DisplaySettings displayFrom(const OptionsValues& values)
{
    core::DisplaySettings display;
    display.units = values.metric ? 2 : 1;
    display.servings = values.asPerRecipe ? 0 : values.servingsText.trimmed().toInt();
    display.nutriTrace = values.nutriTrace ? 1 : 0;
    display.htmlMail = values.htmlMail ? 1 : 0;
    display.ingredCap = values.ingredCap ? 1 : 0;
    return display;
}

std::vector<std::pair<QString, QString>> optionWrites(const core::DisplaySettings& display)
{
    using namespace core::keys;
    // Only 2 means metric; any other value is stored as 1.
    return {{Units, display.units == 2 ? QStringLiteral("2") : QStringLiteral("1")},
            {Servings, QString::number(std::max(display.servings, 0))},
            {NutriTrace, flag(display.nutriTrace)},
            {HTMLMail, flag(display.htmlMail)},
            {IngredCap, flag(display.ingredCap)}};
}

void applyOptions(core::Settings& settings, core::AppState& state,
                  const core::DisplaySettings& display)
{
    // Set before the writes, so the running program has the new values first.
    state.display = display;
    for (const auto& [key, value] : optionWrites(display))
        settings.setValue(key, value);
    settings.sync();
}

void storePcNumber(core::Settings& settings, core::AppState& state, int pcNumber)
{
    state.pcNumber = pcNumber;
    settings.setValue(core::keys::LastValue, QString::number(pcNumber));
    settings.sync();
}

} // namespace shell
