/*
 * Checks how unit codes are classified, named and padded, and how a unit list is read from a text
 * file. The plain tests call the functions directly, the fixture tests read from a temporary
 * directory, and the last one compares units.txt in the data directory with the codes built into
 * the program.
 */
#include "units/UnitCode.h"

#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace units;

TEST(UnitCode, ClassesOfTheTable)
{
    struct Case
    {
        const char* code;
        UnitClass unitClass;
    };
    // Letter case and length both count: "ts" is Wide but "TS" is Other, and "tsp" is not cut down
    // to "ts". Trailing blanks do not: "T" and "T " class alike.
    const Case cases[] = {
        {"", UnitClass::Wide},         {" ", UnitClass::Wide},        {"  ", UnitClass::Wide},
        {"ts", UnitClass::Wide},       {"T ", UnitClass::Wide},       {"T", UnitClass::Wide},
        {"x ", UnitClass::Wide},       {"cn", UnitClass::Wide},       {"dr", UnitClass::WholeCount},
        {"pn", UnitClass::WholeCount}, {"ds", UnitClass::WholeCount}, {"kg", UnitClass::Metric},
        {"g ", UnitClass::Metric},     {"cc", UnitClass::Metric},     {"l ", UnitClass::Other},
        {"oz", UnitClass::Other},      {"st", UnitClass::Other},      {"TS", UnitClass::Other},
        {"tsp", UnitClass::Other},     {"zz", UnitClass::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unitClass(QString::fromLatin1(c.code)), c.unitClass) << c.code;
    EXPECT_EQ(unitName(u"c"), QStringLiteral("cup"));
    EXPECT_EQ(unitName(u"zz"), QString());
    EXPECT_EQ(padUnitCode(u""), QStringLiteral("  "));
    EXPECT_EQ(padUnitCode(u"g"), QStringLiteral("g "));
    EXPECT_EQ(padUnitCode(u"tbsp"), QStringLiteral("tbsp"));
}

class UnitListTest : public TempDirTest
{
};

TEST_F(UnitListTest, FirstTwoCharactersOfEachLineAfterTheBlankEntry)
{
    const QString file = path(QStringLiteral("units.txt"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The empty third line must add no entry. Byte 0xBD is malformed as UTF-8, so reading must get
    // past it.
    out.write("ts teaspoon\r\ng gram\r\n\r\nT\r\nfl fluid ounce \xBD\r\n");
    out.close();
    EXPECT_EQ(loadUnitList(file),
              (QStringList{QStringLiteral("  "), QStringLiteral("ts"), QStringLiteral("g "),
                           QStringLiteral("T "), QStringLiteral("fl")}));
}

TEST_F(UnitListTest, MissingFileLeavesTheBlankEntry)
{
    EXPECT_EQ(loadUnitList(path(QStringLiteral("none.txt"))), QStringList{QStringLiteral("  ")});
}

TEST(UnitList, ShippedFileHoldsEveryKnownCode)
{
    const QStringList shipped = loadUnitList(QStringLiteral(ZESTRA_DATA_DIR "/units.txt"));
    // List equality includes order, so both sides must change together.
    EXPECT_EQ(shipped, knownUnitCodes());
}
