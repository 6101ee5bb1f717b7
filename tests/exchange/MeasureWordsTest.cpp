#include "exchange/MeasureWords.h"

#include "Printers.h"

#include <gtest/gtest.h>

using exchange::getmeasure;

namespace {

TEST(MeasureWords, LooksWordsUpAsWrittenThenLowerCaseWithoutOnePluralS)
{
    const struct
    {
        const char* word;
        const char* code;
    } cases[] = {
        {"cups", "c "},
        {"Cup", "c "},
        {"c", "c "},
        {"C", "c "},
        {"tablespoons", "tb"},
        {"Tbs", "tb"},
        {"TBSP", "tb"},
        {"tbsp.", "tb"},
        {"T", "tb"},
        {"t", "ts"},
        {"tsp", "ts"},
        {"Teaspoons", "ts"},
        {"ts", "ts"},
        {"ds", "ds"},
        {"dashes", "  "},
        {"dozen", "  "},
        {"whole", "x "},
        {"cloves", "x "},
        {"fluid ounces", "fl"},
        {"lbs", "lb"},
        {"ounce", "oz"},
        {"L", "l "},
        {"litres", "l "},
        {"servings", "ea"},
        {"jiggers", "ds"},
        {"", "  "},
        {"ups", "  "},
        {"cc", "  "},
        {"s", "  "},
        {"pinch", "pn"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getmeasure(QString::fromLatin1(c.word)), QString::fromLatin1(c.code)) << c.word;
}

} // namespace
