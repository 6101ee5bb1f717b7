#include "nutrition/IngredientTables.h"

#include <gtest/gtest.h>

using namespace nutrition;

namespace {

QString repeated(const QString& line, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

TEST(IngredientTables, ReadsQuantityUnitAndWords)
{
    IngredientTables tables;
    tables.load(QStringLiteral("30~c flour~40~eaeggs~0~  *** Filling ***~7~T sugar~"));
    EXPECT_FLOAT_EQ(tables.quantity[0], 1.5f);
    EXPECT_EQ(tables.unit[0], QStringLiteral("c "));
    EXPECT_EQ(tables.words[0], QStringLiteral("flour"));
    EXPECT_FLOAT_EQ(tables.quantity[1], 2);
    EXPECT_EQ(tables.unit[1], QStringLiteral("ea"));
    EXPECT_EQ(tables.words[1], QStringLiteral("eggs"));
    EXPECT_EQ(tables.quantity[2], 0);
    EXPECT_EQ(tables.words[2], QStringLiteral("*** Filling ***"));
    EXPECT_FLOAT_EQ(tables.quantity[3], 0.35f);
    EXPECT_EQ(tables.unit[3], QStringLiteral("T "));
    // Entries after the last line are blank.
    EXPECT_EQ(tables.quantity[4], 0);
    EXPECT_EQ(tables.unit[4], QStringLiteral("  "));
    EXPECT_TRUE(tables.words[4].isEmpty());
}

TEST(IngredientTables, QuantityFields)
{
    const QByteArray huge(400, '9'); // beyond the range of a number
    const struct
    {
        const char* field;
        float quantity;
    } cases[] = {
        {"30", 1.5f},
        {"7", 0.35f},
        {"1", 0.05f},
        {"19980", 999},
        {" 20 ", 1},
        {"30.5", 1.525f},
        // The leading number counts; without one (the empty field among them)
        // the quantity is 0 and the line is not analysed.
        {"40abc", 2},
        {"", 0},
        {"abc", 0},
        {"nan", 0},
        {"inf", 0},
        {"-", 0},
        {huge.constData(), 0},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(quantityFromField(QString::fromLatin1(c.field)), c.quantity) << c.field;
}

TEST(IngredientTables, IncompleteAndMalformedText)
{
    IngredientTables tables;
    // A trailing part without its closing "~" is not a line.
    tables.load(QStringLiteral("20~c flour~40~eaeggs"));
    EXPECT_EQ(tables.words[0], QStringLiteral("flour"));
    EXPECT_EQ(tables.quantity[1], 0);
    EXPECT_TRUE(tables.words[1].isEmpty());

    // Text without any "~" reads nothing.
    tables.load(QStringLiteral("2 cups flour"));
    EXPECT_EQ(tables.quantity[0], 0);
    EXPECT_TRUE(tables.words[0].isEmpty());

    // A text ending right after the quantity's "~".
    tables.load(QStringLiteral("20~"));
    EXPECT_EQ(tables.quantity[0], 0);
    EXPECT_TRUE(tables.words[0].isEmpty());

    // Reloading clears the previous lines.
    tables.load(QString());
    EXPECT_EQ(tables.quantity[1], 0);
}

TEST(IngredientTables, StopsAtTheEndOfTheTables)
{
    IngredientTables tables;
    tables.load(repeated(QStringLiteral("20~c flour~"), 500));
    EXPECT_EQ(tables.words[kIngredientEntries - 1], QStringLiteral("flour"));
    EXPECT_FLOAT_EQ(tables.quantity[kIngredientEntries - 1], 1);
    // A shorter text leaves every later entry blank, the last one included.
    tables.load(QStringLiteral("20~c flour~"));
    EXPECT_TRUE(tables.words[kIngredientEntries - 1].isEmpty());
    EXPECT_EQ(tables.quantity[kIngredientEntries - 1], 0);
}

} // namespace
