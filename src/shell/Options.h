#pragma once

#include "core/AppState.h"
#include "core/HandheldKind.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace core {
class Settings;
}

namespace shell {

// What the Options dialog shows and edits, as plain values.
struct OptionsValues
{
    bool metric = false;                        // "Metric units", else "US units"
    bool asPerRecipe = true;                    // "As per Recipe"
    QString servingsText = QStringLiteral("4"); // the "Servings" box
    bool nutriTrace = false;
    bool htmlMail = true;
    bool ingredCap = true;
    core::HandheldKind kind = core::HandheldKind::PocketPC; // shown, never changed
    int pcNumber = 0; // 0: the PC buttons are hidden
};

// The largest default servings the dialog takes.
inline constexpr int kMaxDefaultServings = 999;

// The dialog's values from the settings: metric when `Units` is 2, "As per
// Recipe" when `Servings` is 0 (the box then keeps "4"), each switch on when
// its setting is not 0, the PC number from `LastValue`.
OptionsValues readOptions(const core::Settings& settings);

// Why the values cannot be applied (servings that are not a whole number from
// 1 to 999 while "As per Recipe" is clear); nothing when they can.
std::optional<QString> checkOptions(const OptionsValues& values);

// The display settings the values give; the values must have passed the check.
core::DisplaySettings displayFrom(const OptionsValues& values);

// The settings "&Apply" writes, in the order it writes them: Units, Servings,
// NutriTrace, HTMLMail, IngredCap.
std::vector<std::pair<QString, QString>> optionWrites(const core::DisplaySettings& display);

// Apply: the program state takes the display settings at once and the store
// gets them in that order.
void applyOptions(core::Settings& settings, core::AppState& state,
                  const core::DisplaySettings& display);

// A PC button: the PC number (1 to 3) taken and stored in `LastValue` at once.
void storePcNumber(core::Settings& settings, core::AppState& state, int pcNumber);

} // namespace shell
