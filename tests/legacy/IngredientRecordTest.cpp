/*
 * Checks how packed ingredient records become text lines of the form quantity~unit and name~,
 * using records put together byte by byte. A record is two length bytes, two bytes of quantity,
 * two of unit, then the words and the preparation. Most tests send a whole value through build and
 * compare the text; the last one calls decodeIngredientRecord itself to follow the read position.
 */
#include "legacy/IngredientRecord.h"

#include "core/ErrorReport.h"

#include "ByteText.h"

#include <gtest/gtest.h>

using legacy::Compression;
using legacy::Dictionaries;

namespace {

// Words and units are numbered from 1 and phrases from 0: unit 1 is cups and word 1 is salt, but
// phrase 0 is chopped. Reordering a list changes what the byte codes below mean.
Dictionaries wordLists(int unitsSetting = 1)
{
    Dictionaries d;
    d.units = {"c ", "pt", "g ", "lb"};
    d.words = {"salt", "pepper", "onion"};
    d.prep = {"chopped", "sliced"};
    d.unitsSetting = unitsSetting;
    return d;
}

// A record from its parts: L and W are counted from them.
QByteArray record(const QByteArray& quantity, const QByteArray& unit, const QByteArray& words,
                  const QByteArray& prep)
{
    const QByteArray body = quantity + unit + words + prep;
    // Both lengths are stored with 20 added, and the first leaves out the two length bytes
    // themselves, so a record takes L + 2 bytes.
    return bytes({int(body.size()) + 20, int(words.size()) + 20}) + body;
}

QString build(const QByteArray& value, int unitsSetting = 1)
{
    const Dictionaries d = wordLists(unitsSetting);
    Compression compression(d);
    return legacy::buildIngredientText(value, compression, QLatin1Char('.'), {});
}

// A two-byte number is (first - 128) * 256 + second - 20: 128, 50 gives 30, and 135, 228 gives 7 *
// 256 + 208 = 2000.
const QByteArray kOneAndAHalf = bytes({128, 50}); // 30 twentieths
const QByteArray kCup = bytes({128, 21});         // unit 1

} // namespace

TEST(IngredientRecord, WorkedExample)
{
    // L = 11, W = 5: the bytes 31 and 25.
    const QByteArray value = bytes({31, 25, 128, 50, 128, 21}) + "Flour" + "00";
    EXPECT_EQ(build(value), QStringLiteral("30~c Flour~"));
}

// In word and phrase codes the first byte also carries flags on top of 128: 160 adds 32 for a
// following comma, 192 adds 64 for a plural. A preparation of 00 means none.
TEST(IngredientRecord, Lines)
{
    struct Case
    {
        const char* name;
        QByteArray value;
        QString line;
    } cases[] = {
        {"no quantity gives the field 0", record("  ", kCup, "Flour", "00"), "0~c Flour~"},
        {"packed words lose the comma that follows a word; phrase code joined",
         record(kOneAndAHalf, kCup, bytes({160, 21}), bytes({128, 20})), "30~c Salt, chopped~"},
        {"packed words are capitalised word by word",
         record(kOneAndAHalf, kCup, bytes({128, 22, 128, 23}), "00"), "30~c Pepper Onion~"},
        {"plural phrase code", record(kOneAndAHalf, kCup, "Onion", bytes({192, 21})),
         "30~c Onion, sliceds~"},
        {"plain words stay as written, a plain phrase is joined",
         record(kOneAndAHalf, kCup, "ONION", "finely diced"), "30~c ONION, finely diced~"},
        {"plain words lose commas and outer spaces",
         record(kOneAndAHalf, kCup, " red, ripe ", "00"), "30~c red ripe~"},
        {"an empty preparation counts as none", record(kOneAndAHalf, kCup, "Sugar", ""),
         "30~c Sugar~"},
        {"a one-byte preparation counts as none", record(kOneAndAHalf, kCup, "Sugar", "x"),
         "30~c Sugar~"},
        {"a phrase the list lacks adds nothing",
         record(kOneAndAHalf, kCup, "Sugar", bytes({128, 90})), "30~c Sugar~"},
        {"a unit the list lacks is two spaces", record(kOneAndAHalf, bytes({128, 99}), "Egg", "00"),
         "30~  Egg~"},
        {"W = 1: plain words with commas, trimmed, last two bytes unused",
         bytes({44, 21}) + "  " + bytes({128, 20}) + "  Salt, to taste  " + "zz",
         "0~  Salt, to taste~"},
        {"W = L: the whole body is the words",
         [] {
             // The first four bytes are spaces and belong to the words here, not to quantity and
             // unit, so the line gets 0 and a blank unit.
             const QByteArray body = "    FOR THE SAUCE, ETC";
             return bytes({int(body.size()) + 20, int(body.size()) + 20}) + body;
         }(),
         "0~  FOR THE SAUCE ETC~"},
        {"records follow one another",
         record(kOneAndAHalf, kCup, "Flour", "00") + record("  ", bytes({128, 20}), "Salt", "00"),
         "30~c Flour~0~  Salt~"},
        {"an empty value is no lines", QByteArray(), ""},
        {"code-page text", record(kOneAndAHalf, kCup, "Cr\xe8me fra\xee" "che", "00"),
         QStringLiteral("30~c Crème fraîche~")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(build(c.value), c.line) << c.name;
}

TEST(IngredientRecord, UnitsFollowTheVersion4Setting)
{
    const QByteArray pint = record(bytes({128, 40}), bytes({128, 22}), "Milk", "00");
    const QByteArray grams = record(bytes({135, 228}), bytes({128, 23}), "Flour", "00"); // 100 g
    const QByteArray cups = record(kOneAndAHalf, kCup, "Water", "00");
    struct Case
    {
        QByteArray value;
        int setting;
        QString line;
    } cases[] = {
        {pint, 2, "11~l Milk~"},    // 0.57 l stored, 11.4 twentieths
        {pint, 1, "20~ptMilk~"},   // already US
        {grams, 1, "70~ozFlour~"}, // 3.5 oz
        {grams, 2, "2000~g Flour~"},
        {cups, 1, "30~c Water~"},   // cups are never converted
        {cups, 2, "30~c Water~"},
        {pint, 0, "20~ptMilk~"},   // any other setting counts as US
    };
    for (const Case& c : cases)
        EXPECT_EQ(build(c.value, c.setting), c.line) << c.setting << " " << c.line.toStdString();
}

TEST(IngredientRecord, DamagedRecordsThrow)
{
    // The lengths show the damage once 20 is taken off: 23 is L = 3, too short for quantity and
    // unit; 30, 29 is L = 10 with W = 9, though only 6 bytes remain after them; 25 is L = 5, where
    // W = 1 needs at least 6. A later bad record throws away the good lines before it.
    struct Case
    {
        const char* name;
        QByteArray value;
    } cases[] = {
        {"one byte", bytes({31})},
        {"length below four", bytes({23, 20, 32, 32, 128})},
        {"lengths below the offset", bytes({5, 5, 32, 32, 128, 20})},
        {"runs past the end", bytes({31, 25, 128, 50, 128, 21}) + "Flo"},
        {"words longer than the body allows", bytes({30, 29}) + "  " + kCup + "Flour4"},
        {"W = 1 with no room for words", bytes({25, 21}) + "  " + kCup + "x"},
        {"a good record then a damaged one",
         record(kOneAndAHalf, kCup, "Flour", "00") + bytes({40, 20})},
    };
    for (const Case& c : cases)
        EXPECT_THROW(build(c.value), core::NumberedError) << c.name;
}

TEST(IngredientRecord, DecodeMovesToTheNextRecord)
{
    const Dictionaries d = wordLists();
    Compression compression(d);
    const QByteArray value = record(kOneAndAHalf, kCup, "Flour", "00") + record("  ", kCup, "", "00");
    qsizetype pos = 0;
    const auto first = legacy::decodeIngredientRecord(value, pos, compression, {});
    // The first record has a body of 2 + 2 + 5 + 2 = 11 bytes plus its two length bytes.
    EXPECT_EQ(pos, 13);
    EXPECT_EQ(first.twentieths, 30);
    EXPECT_EQ(first.unitNumber, 1);
    const auto second = legacy::decodeIngredientRecord(value, pos, compression, {});
    EXPECT_EQ(pos, value.size());
    EXPECT_FALSE(second.twentieths);
    EXPECT_EQ(second.words, QByteArray());
}
