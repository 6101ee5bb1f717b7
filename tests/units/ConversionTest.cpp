#include "units/Conversion.h"

#include "units/IngredientText.h"
#include "units/Scaling.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace units;

namespace {

QString q(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// The values are the decimal separator, the metric switch and the capitalisation switch.
// Capitalisation is off here, so words come back from a save exactly as they went in.
NotationSettings settings(bool metric = false)
{
    return NotationSettings{QLatin1Char('.'), metric, false};
}

// One detail-form row with a base quantity, followed by the empty last row.
IngredientRows grid(double base, const char* unit)
{
    // The quantity text is left empty on purpose: the tests then show that rescaling works from
    // the base and writes the text itself.
    return {IngredientRow{QString(), QString::fromLatin1(unit), QStringLiteral("x"), base},
            IngredientRow{}};
}

} // namespace

TEST(RoundSignificant, RoundsToSignificantDigitsOrDecimals)
{
    struct Case
    {
        double value;
        int digits;
        double expected;
    };
    // With halves going to the even digit, 0.125 gives 0.12 but 0.135 gives 0.14, and 2.5 gives 2
    // but 3.5 gives 4. Size matters too: 1234 becomes 1200 while 12345 is returned as it is. The
    // negative value is rounded to two decimals, -1.23, not to two significant digits, which would
    // be -1.2.
    const Case cases[] = {
        {1.234, 2, 1.2},  {123.4, 2, 120},  {1234, 2, 1200}, {12345, 2, 12345},  {0.1234, 2, 0.12},
        {0.125, 2, 0.12}, {0.135, 2, 0.14}, {2.5, 1, 2},     {3.5, 1, 4},        {9.96, 2, 10},
        {3.3333, 1, 3},   {0.3, 2, 0.3},    {1, 2, 1},       {9999.9, 2, 10000}, {-1.234, 2, -1.23},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RoundSignificant(c.value, c.digits), c.expected, 1e-9)
            << c.value << " to " << c.digits;
}

TEST(DisplayConversion, EveryRowOfBothTables)
{
    struct Case
    {
        double quantity;
        const char* unit;
        bool metric;
        double converted;
        const char* to;
    };
    // Grams are rounded to steps of 5 before the switch to kilograms is decided: 35.1 oz is about
    // 995 g and stays in grams, while 35.2 oz is about 998 g, rounds to 1000 g and so becomes 1
    // kg. Towards US, the millilitre rows sit on both sides of two limits: 61 gives cups but 60
    // gives tb, and 21 gives tb but 20 gives ts. A result of 0, as for 0.05 fl, is still returned
    // as a conversion; dropping it is left to the code that loads or rewrites recipes.
    const Case cases[] = {
        // To metric.
        {2, "lb", true, 0.9, "kg"},
        {1, "lb", true, 0.45, "kg"},
        {8, "oz", true, 225, "g "},
        {35.1, "oz", true, 995, "g "},
        {35.2, "oz", true, 1, "kg"}, // 1000 g
        {40, "oz", true, 1.135, "kg"},
        {1, "pt", true, 570, "ml"},
        {2, "pt", true, 1140, "ml"},
        {1, "qt", true, 1.15, "l "},
        {1, "ga", true, 3.8, "l "},
        {1, "fl", true, 30, "ml"},
        {0.05, "fl", true, 0, "ml"},
        // To US.
        {100, "g ", false, 3.5, "oz"},
        {1000, "g ", false, 35, "oz"},
        {1, "kg", false, 2.2, "lb"},
        {1, "l ", false, 1.75, "pt"},
        {75, "ml", false, 0.3, "c "},
        {61, "ml", false, 0.24, "c "},
        {60, "ml", false, 4, "tb"},
        {30, "ml", false, 2, "tb"},
        {21, "ml", false, 1, "tb"},
        {20, "ml", false, 4, "ts"},
        {15, "ml", false, 3, "ts"},
        {5, "cl", false, 3, "tb"},    // 50 ml / 15 = 3.33
        {10, "cl", false, 0.4, "c "}, // 100 ml
        {1, "dl", false, 0.4, "c "},
        {2.5, "g", false, 0.09, "oz"}, // one-letter code without padding
    };
    for (const Case& c : cases) {
        const auto converted = displayConversion(c.quantity, QString::fromLatin1(c.unit), c.metric);
        // An empty result must end the test here, because the next lines dereference it. The
        // remaining cases are then not run.
        ASSERT_TRUE(converted) << c.quantity << " " << c.unit;
        EXPECT_NEAR(converted->quantity, c.converted, 1e-9) << c.quantity << " " << c.unit;
        EXPECT_EQ(converted->unit, QString::fromLatin1(c.to)) << c.quantity << " " << c.unit;
    }
    // Units of the other side, and units neither side converts, stay.
    for (const char* unit : {"c ", "ts", "tb", "ea", "  ", "g ", "ml", "kg", "l ", "zz"})
        EXPECT_FALSE(displayConversion(1, QString::fromLatin1(unit), true)) << unit;
    // An empty result means "leave the row alone". A caller can therefore tell a unit that needs
    // no conversion from one converted to the same number.
    for (const char* unit : {"c ", "ts", "oz", "lb", "pt", "qt", "ga", "fl", "mg", "cc"})
        EXPECT_FALSE(displayConversion(1, QString::fromLatin1(unit), false)) << unit;
}

TEST(StoredConversion, PintsGoToLitres)
{
    // Stored pints become litres, 0.57, where the display conversion gives 570 ml for the same
    // pint. Ounces take the same route in both: 8 oz is 225 g.
    const auto pint = storedConversion(1, u"pt", UnitTarget::Metric);
    ASSERT_TRUE(pint);
    EXPECT_NEAR(pint->quantity, 0.57, 1e-9);
    EXPECT_EQ(pint->unit, QStringLiteral("l "));
    const auto grams = storedConversion(8, u"oz", UnitTarget::Metric);
    EXPECT_NEAR(grams->quantity, 225, 1e-9);

    QString quantity = QStringLiteral("1.5");
    QString unit = QStringLiteral("lb");
    // Both strings are changed in place. 1.5 lb is about 0.68 kg, which is rounded to 0.7 and
    // written with two decimals.
    ConvertRecipeUnits(quantity, unit, UnitTarget::Metric, QLatin1Char('.'));
    EXPECT_EQ(quantity, QStringLiteral("0.70"));
    EXPECT_EQ(unit, QStringLiteral("kg"));
    quantity = QStringLiteral("abc");
    unit = QStringLiteral("lb");
    // Text that is not a number leaves quantity and unit both untouched, so the unit never changes
    // without its quantity.
    ConvertRecipeUnits(quantity, unit, UnitTarget::Metric, QLatin1Char('.'));
    EXPECT_EQ(quantity, QStringLiteral("abc"));
    EXPECT_EQ(unit, QStringLiteral("lb"));
}

TEST(NormaliseUnit, AppliesTheFirstRuleThatFits)
{
    struct Case
    {
        const char* unit;
        double quantity;
        const char* to;
        double result;
    };
    // Small quantities move down a unit and large ones move up, by fixed factors: 6 ts / 3 = 2 tb,
    // 8 tb / 16 = 0.5 c, 0.25 c * 16 = 4 tb. The limits are tested closely: 0.3335 ts still
    // becomes dashes, 0.3336 ts does not. Codes are case sensitive, as "t " follows the rules of
    // "ts" and "T " those of "tb". A one-letter code works without its padding blank.
    const Case cases[] = {
        {"ts", 6, "tb", 2},           {"t ", 6, "tb", 2},           {"ts", 5.9, "ts", 5.9},
        {"ts", 9, "tb", 3}, // one rule per call: not part of a cup
        {"tb", 8, "c ", 0.5},         {"T ", 8, "c ", 0.5},         {"oz", 16, "lb", 1},
        {"g ", 1000, "kg", 1},        {"fl", 20, "pt", 1},          {"ml", 1000, "l ", 1},
        {"ts", 0.3335, "ds", 1.0005}, {"t ", 0.3, "ds", 0.9},       {"ts", 0.3336, "ts", 0.3336},
        {"tb", 0.99, "ts", 2.97},     {"T ", 0.5, "ts", 1.5},       {"tb", 1, "tb", 1},
        {"c ", 0.25, "tb", 4},        {"c ", 0.3336, "c ", 0.3336}, {"lb", 0.5, "oz", 8},
        {"kg", 0.5, "g ", 500},       {"pt", 0.5, "fl", 10},        {"qt", 0.5, "fl", 20},
        {"l ", 0.5, "ml", 500},       {"ea", 100, "ea", 100},       {"c", 0.25, "tb", 4},
    };
    for (const Case& c : cases) {
        QString unit = QString::fromLatin1(c.unit);
        double quantity = c.quantity;
        // The base differs from the quantity so that the test can tell scaling by the same factor
        // from simply copying the new quantity into it.
        double base = c.quantity * 2;
        NormaliseUnit(unit, quantity, base);
        EXPECT_EQ(unit, QString::fromLatin1(c.to)) << c.unit << " " << c.quantity;
        EXPECT_NEAR(quantity, c.result, 1e-9) << c.unit << " " << c.quantity;
        EXPECT_NEAR(base, c.result * 2, 1e-9) << c.unit << " " << c.quantity;
    }
}

TEST(Rescaling, ScalesFromTheBaseQuantities)
{
    // 2 ts from 4 to 12 servings: 6 ts, which is 2 tb; back to 4: 2/3 tb is 2 ts.
    IngredientRows rows = grid(2, "ts");
    ASSERT_EQ(rescaleIngredients(rows, QStringLiteral("12"), 4, settings()), Rescale::Done);
    EXPECT_EQ(rows[0].unit, QStringLiteral("tb"));
    EXPECT_EQ(rows[0].quantity, QStringLiteral("2"));
    EXPECT_NEAR(*rows[0].base, 2.0 / 3, 1e-9);
    ASSERT_EQ(rescaleIngredients(rows, QStringLiteral("4"), 4, settings()), Rescale::Done);
    EXPECT_EQ(rows[0].unit, QStringLiteral("ts"));
    EXPECT_EQ(rows[0].quantity, QStringLiteral("2"));

    rows = grid(1, "c ");
    rescaleIngredients(rows, QStringLiteral("1"), 4, settings());
    EXPECT_EQ(rows[0].unit, QStringLiteral("tb"));
    EXPECT_EQ(rows[0].quantity, QStringLiteral("4"));

    struct Case
    {
        const char* unit;
        const char* servings;
        const char* to;
        const char16_t* shown;
        double base;
    };
    const Case cases[] = {
        {"T ", "1", "ts", u"½", 1.5},   // 0.5 T at a third: rule 8
        {"t ", "3", "t ", u"½", 0.5},   // same servings: stays
        {"t ", "1", "ds", u"1", 1.5},   // a third: rule 7; dashes are whole
        {"c ", "4.5", "c ", u"⅔", 0.5}, // 4.5 servings round to 4
        {"c ", "5.5", "c ", u"1", 0.5}, // and 5.5 to 6
    };
    for (const Case& c : cases) {
        rows = grid(0.5, c.unit);
        rescaleIngredients(rows, QString::fromLatin1(c.servings), 3, settings());
        EXPECT_EQ(rows[0].unit, QString::fromLatin1(c.to)) << c.unit << " " << c.servings;
        EXPECT_EQ(rows[0].quantity, q(c.shown)) << c.unit << " " << c.servings;
        EXPECT_NEAR(*rows[0].base, c.base, 1e-9) << c.unit << " " << c.servings;
    }
}

TEST(Rescaling, SkipsWhatItCannotScale)
{
    IngredientRows rows = LoadIngredientGrid(u"0~  *** Sauce ***~20~c flour~", settings());
    ASSERT_EQ(rescaleIngredients(rows, QStringLiteral("8"), 4, settings()), Rescale::Done);
    EXPECT_EQ(rows[0].quantity.trimmed(), QString()); // heading: quantity 0
    EXPECT_EQ(rows[1].quantity, QStringLiteral("2"));
    EXPECT_EQ(rows[2], IngredientRow{}); // the empty last row

    IngredientRows untouched = rows;
    EXPECT_EQ(rescaleIngredients(untouched, QStringLiteral("abc"), 4, settings()),
              Rescale::NotScalable);
    EXPECT_EQ(untouched, rows);

    // Servings that come to none would blank every quantity: the rows stay.
    for (const char* servings : {"0", "-3", "0.4"}) {
        EXPECT_EQ(rescaleIngredients(untouched, QString::fromLatin1(servings), 4, settings()),
                  Rescale::NoServingsWanted)
            << servings;
        EXPECT_EQ(untouched, rows) << servings;
    }

    // Stored servings of 0 (or less) give nothing to scale from: the rows stay as
    // they were, quantities, units and base quantities alike.
    for (double stored : {0.0, -4.0}) {
        IngredientRows shown = LoadIngredientGrid(u"30~c flour~40~eaeggs~9~tssalt~", settings());
        const IngredientRows before = shown;
        EXPECT_EQ(rescaleIngredients(shown, QStringLiteral("8"), stored, settings()),
                  Rescale::NotScalable)
            << stored;
        EXPECT_EQ(shown, before) << stored;
    }
}

TEST(Rescaling, TypedQuantitiesTakeTheServingsShown)
{
    struct Case
    {
        double typed;
        const char* servingsShown;
        double stored;
        double base;
    };
    const Case cases[] = {
        {2, "8", 4, 1},    {2, "4", 4, 2},     {3, "2", 4, 6},     {1, "4.5", 6, 1.5}, // 4 shown
        {2, "", 4, 2},     {2, "some", 4, 2},  {2, "0", 4, 2},     {2, "8", 0, 2},
        {2, "-8", 4, 2},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(typedBaseQuantity(c.typed, QString::fromLatin1(c.servingsShown), c.stored,
                                      QLatin1Char('.')),
                    c.base, 1e-12)
            << c.typed << " at " << c.servingsShown << " of " << c.stored;

    // A refused entry is not scaled away: it stays for the user to correct.
    IngredientRows rows = grid(2, "c ");
    rows[0].quantity = kErrorCell;
    rows[0].base.reset();
    ASSERT_EQ(rescaleIngredients(rows, QStringLiteral("8"), 4, settings()), Rescale::Done);
    EXPECT_EQ(rows[0].quantity, kErrorCell);
}

// Stored quantities shown in both systems and, where given, rescaled to the
// stored servings. Decimals are the shortest text of the rounded value, never
// the binary noise of the division by 20 ("82", not "82.0000000001").
TEST(FormatGridQuantities, ShowsStoredRecipesInTheUnitsSetting)
{
    struct Case
    {
        const char16_t* stored;
        bool metric;
        const char16_t* shown;
        const char* unit;
        const char16_t* scaled = nullptr; // rescaled to the stored servings
    };
    const Case cases[] = {
        {u"40~lbbeef~", true, u"0.9", "kg"},      {u"160~ozflour~", true, u"225", "g "},
        {u"800~ozflour~", true, u"1.14", "kg"},   {u"20~ptmilk~", true, u"570", "ml"},
        {u"20~flmilk~", true, u"30", "ml"},       {u"20~c flour~", true, u"1", "c "},
        {u"2000~g flour~", false, u"3½", "oz"},   {u"20~kgbeef~", false, u"2¼", "lb"},
        {u"1500~mlmilk~", false, u"⅓", "c "}, // 0.3 c in the wide intervals
        {u"600~mlmilk~", false, u"2", "tb"},      {u"300~mlmilk~", false, u"3", "ts"},
        {u"100~clmilk~", false, u"3", "tb"},      {u"20~c flour~", false, u"1", "c "},
        {u"5010~g flour~", true, u"250.5", "g "},
        // A conversion that rounds the quantity away to nothing is not made.
        {u"1~ozsaffron~", true, u"0.05", "oz"}, {u"1~flvanilla~", true, u"0.05", "fl"},
        {u"1~g saffron~", false, u"0.05", "g "}, {u"0~ozsaffron~", true, u"  ", "g "},
        // Decimals of every size.
        {u"1640~mdcheddar~", false, u"82", "md", u"82"},
        {u"1640~mdcheddar~", true, u"82", "md", u"82"},
        {u"11059~bnlemon juice~", false, u"552.95", "bn", u"550"},
        {u"11059~bnlemon juice~", true, u"552.95", "bn", u"550"},
        {u"19581~g flour~", true, u"979.05", "g ", u"980"},
        {u"19581~g flour~", false, u"35", "oz", u"2¼"}, // 35 oz scale to 2.2 lb
        {u"1640~g flour~", true, u"82", "g ", u"82"},
        {u"19581~kgflour~", true, u"979.05", "kg", u"980"},
        {u"11059~mlmilk~", true, u"552.95", "ml", u"550"},
        {u"11059~mlmilk~", false, u"2¼", "c ", u"2¼"}, // 2.2 c
        {u"11059~lbbeef~", false, u"552.95", "lb", u"550"},
        {u"11059~lbbeef~", true, u"250.8", "kg", u"250"},
        {u"1~ozsaffron~", false, u"0.05", "oz", u"0.05"},
        {u"1~bnthyme~", true, u"0.05", "bn", u"0.05"},
        {u"1~g saffron~", true, u"0.05", "g ", u"0.05"},
        {u"1~tssalt~", false, u"⅛", "ts", u"1"}, // 0.15 ds: dashes are whole
        {u"1001~c water~", false, u"50⅛", "c ", u"50"},
        {u"1001~ptwater~", false, u"50.05", "pt", u"50"},
    };
    for (const Case& c : cases) {
        const std::string name = QString(q(c.stored)).toStdString() + (c.metric ? " metric" : " us");
        IngredientRows rows = LoadIngredientGrid(c.stored, settings(c.metric));
        EXPECT_EQ(rows[0].quantity, q(c.shown)) << name;
        EXPECT_EQ(rows[0].unit, QString::fromLatin1(c.unit)) << name;
        if (c.scaled) {
            ASSERT_EQ(rescaleIngredients(rows, QStringLiteral("4"), 4, settings(c.metric)),
                      Rescale::Done);
            EXPECT_EQ(rows[0].quantity, q(c.scaled)) << name;
        }
    }

    // The locale's separator shows in the decimals.
    NotationSettings comma = settings(true);
    comma.decimalSeparator = QLatin1Char(',');
    EXPECT_EQ(LoadIngredientGrid(u"11059~bnlemon juice~", comma)[0].quantity,
              QStringLiteral("552,95"));
}

TEST(FormatGridQuantities, SavingShownMetricRowsStoresMetric)
{
    // Ounces opened in metric mode and saved are stored in grams.
    const IngredientRows rows = LoadIngredientGrid(u"160~ozflour~", settings(true));
    // 160 twentieths are 8 oz, shown as 225 g, and 225 * 20 = 4500. Saving stores what is shown,
    // so the ounces are gone afterwards.
    EXPECT_EQ(CompressIngredients(rows, settings(true)), QStringLiteral("4500~g flour~"));
    // Two pints show as 1140 ml and are saved as litres.
    const IngredientRows pints = LoadIngredientGrid(u"40~ptmilk~", settings(true));
    EXPECT_EQ(pints[0].quantity, QStringLiteral("1140"));
    // 1140 ml is too large to store and moves up to 1.14 l; 1.14 * 20 = 22.8 is stored as 23.
    EXPECT_EQ(CompressIngredients(pints, settings(true)), QStringLiteral("23~l milk~"));
}

TEST(FitStoredQuantity, MovesUpOrGivesUp)
{
    double quantity = 1140;
    QString unit = QStringLiteral("ml");
    EXPECT_TRUE(fitStoredQuantity(quantity, unit));
    EXPECT_NEAR(quantity, 1.14, 1e-9);
    EXPECT_EQ(unit, QStringLiteral("l "));

    quantity = 3000;
    unit = QStringLiteral("ts");
    // Unlike NormaliseUnit, which applies one rule per call, this goes on until the quantity fits:
    // 1000 is still too large, so tb is not the end.
    EXPECT_TRUE(fitStoredQuantity(quantity, unit)); // 1000 tb, then 62.5 c
    EXPECT_NEAR(quantity, 62.5, 1e-9);
    EXPECT_EQ(unit, QStringLiteral("c "));

    quantity = 48000;
    unit = QStringLiteral("ts");
    // On failure the arguments keep the last unit reached, here "c ", so a caller that needs the
    // original values must copy them first.
    EXPECT_FALSE(fitStoredQuantity(quantity, unit)); // 1000 c: no larger unit
    EXPECT_EQ(unit, QStringLiteral("c "));

    quantity = 1000;
    unit = QStringLiteral("c ");
    EXPECT_FALSE(fitStoredQuantity(quantity, unit));
}
