#pragma once

#include "core/Progress.h"

#include "units/Conversion.h"

#include <QString>
#include <optional>

namespace core {
class Prompter;
}
namespace store {
class Connection;
}

namespace units {

inline const QString kConvertQuestion = QStringLiteral(
    "Are you sure you want to convert this recipe database\nto/from Metric/US units?");
inline const QString kConversionComplete = QStringLiteral("Conversion Complete");
// Place label of a failure during the conversion (two spaces after "Converting").
inline const QString kConvertingLabel = QStringLiteral("Converting  US/Metric Recipes");

struct DatabaseConversionResult
{
    enum class Outcome
    {
        Declined,  // the user did not answer Yes
        NoRecipes, // nothing to convert
        Completed,
        Stopped, // a recipe ended in an incomplete line; it and those after are untouched
    };
    Outcome outcome = Outcome::Declined;
    int converted = 0;               // recipes rewritten or found already in the target's units
    std::optional<qint64> stoppedAt; // RecipeID of the recipe with the incomplete line
};

struct DatabaseConversionOptions
{
    // Converted recipes are made durable in groups: each recipe is written by one
    // statement (it is either converted or untouched), and the writes are
    // committed at least this often. 0 commits after every recipe.
    int commitIntervalMs = 200;
};

// Rewrites the ingredient text of every recipe in `CRecipe` of the connection in
// the target's units, in the record order, without asking. Stops at the first
// recipe whose text ends in an incomplete line. Failures raise core::FatalError
// with the label "Converting  US/Metric Recipes"; what was committed stays.
DatabaseConversionResult convertRecipeDatabase(store::Connection& connection, UnitTarget target,
                                               core::Progress* progress = nullptr,
                                               const DatabaseConversionOptions& options = {});

// The menu command: asks first, converts, and tells "Conversion Complete" when
// every recipe was converted. The caller releases the recipe the detail form
// holds before calling.
DatabaseConversionResult ConvertMetricUS(store::Connection& connection, UnitTarget target,
                                         core::Prompter& prompter, core::Progress* progress = nullptr,
                                         const DatabaseConversionOptions& options = {});

} // namespace units
