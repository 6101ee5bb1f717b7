#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace nutrition {

// One household measure of a food as the weight table lists it: "1 cup, chopped"
// weighs 160 g, "3 cloves" 9 g. The grams are those of the edible portion.
struct HouseholdWeight
{
    int seq = 0;
    double amount = 1;
    QString desc;
    double grams = 0;
};

// Every household measure of every food, by NDB number, in the table's order.
using WeightTable = QHash<int, std::vector<HouseholdWeight>>;

// Reads the weight table of the USDA release (WEIGHT.txt: NDB_No, Seq, Amount,
// Msre_Desc, Gm_Wgt, ...). Throws AbbrevFormatError for a line it cannot read.
WeightTable readWeightTable(const QString& path);

// A household measure as stored in the nutrient table: a description and its grams.
struct StoredMeasure
{
    QString desc;
    double grams = 0;
};

// The two measures stored for a food, the first one a volume where the food has
// one, the second a count written "xx<n> <piece>" for countable foods.
struct MeasurePair
{
    std::optional<StoredMeasure> first;
    std::optional<StoredMeasure> second;
};

// What the reviewed food list asks of a food's measures: a description prefix of
// the weight table's entry to take as the volume or the count, optionally with its
// grams given outright ("clove@3"); "-" asks for no count.
struct MeasureRequest
{
    QString volume;
    QString count;
};

// Chooses the two household measures of one food from its weight-table entries.
// The volume is a cup, else a tablespoon, a teaspoon or a fluid ounce, written for
// one unit with the measure words spelt out ("1 tablespoon", not "1 tbsp"). The
// count prefers a medium piece, then a whole piece of no stated size (a clove, a
// slice, a stick, a can, ...), then a large one, then a small one. A food without a count keeps a
// second volume or weight; a food with no usable entry gets "1 oz", so that weights
// in ounces and grams still apply. `refusePct` turns the edible grams into grams as
// purchased, which the analysis reduces by the refuse again.
MeasurePair chooseMeasures(const std::vector<HouseholdWeight>& weights, double refusePct,
                           const MeasureRequest& request = {});

} // namespace nutrition
