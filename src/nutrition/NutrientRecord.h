#pragma once

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace nutrition {

// Number of nutrient totals, always in the order energy (kcal), protein (g),
// total fat (g), saturated fat (g), carbohydrate (g), fibre (g), sodium (mg),
// cholesterol (mg).
inline constexpr int kNutrientCount = 8;

// One record of the nutrient table as the analysis reads it. Empty fields stay
// empty (std::nullopt); what an empty field means is decided by the reader.
struct NutrientRecord
{
    QVariant ndbNo;
    QString shrtDesc;
    std::optional<double> gmwt1;
    std::optional<QString> gmwtDesc1;
    std::optional<double> gmwt2;
    std::optional<QString> gmwtDesc2;
    std::optional<double> refusePct;
    std::array<std::optional<double>, kNutrientCount> nutrients{}; // per 100 g
};

} // namespace nutrition
