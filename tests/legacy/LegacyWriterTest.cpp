#include "legacy/LegacyWriter.h"

#include "core/ErrorReport.h"
#include "legacy/IngredientRecord.h"

#include <gtest/gtest.h>

using legacy::Dictionaries;
using legacy::LegacyEncoder;

namespace {

Dictionaries wordLists()
{
    Dictionaries d;
    d.units = {"c  cup", "tbtablespoon", "x  piece"};
    for (QByteArray& unit : d.units)
        unit = unit.left(2);
    d.words = {"flour", "sugar", "onion", "stir", "the", "sauce"};
    d.prep = {"chopped", "sifted"};
    return d;
}

QString unpackIngredients(const Dictionaries& d, const QByteArray& packed)
{
    legacy::Compression compression(d);
    return legacy::buildIngredientText(packed, compression, QLatin1Char('.'), {});
}

} // namespace

TEST(LegacyWriter, IngredientLinesComeBackAsWritten)
{
    const Dictionaries d = wordLists();
    const LegacyEncoder encoder(d);
    const QString lines[] = {
        "30~c Flour~",                          // a packed word
        "30~c Flour Sugar~",                    // packed words
        "20~tbSugar, sifted~",                  // packed word and phrase code
        "20~tbSugars, chopped~",                // plural word code
        "20~tbbrown sugar, sifted~",            // lower case: plain words
        "10~x Onion, chopped, not too fine~",   // a phrase with a comma: plain phrase
        "10~x Onion, 1~",                       // a one-letter phrase
        "10~x A~",                              // a one-letter word
        "10~x Flour, 00~",                      // a phrase that reads as "none"
        "0~  FOR THE TOPPING~",                 // a heading
        "0~  ~",                                // nothing at all
        "15~c Crème fraîche~",                  // code-page letters inside
        "15~c Éclair~",                         // ... and first
        "15~c ,leading comma~",
        "19980~c Flour~",                       // the largest stored quantity
    };
    for (const QString& line : lines)
        EXPECT_EQ(unpackIngredients(d, encoder.packIngredients(line)), line) << line.toStdString();
}

TEST(LegacyWriter, DirectionsComeBackSentenceCased)
{
    const Dictionaries d = wordLists();
    const LegacyEncoder encoder(d);
    const QString texts[] = {
        "Stir the sauce. Stir the flour, then stir.\r\nThe end",
        "stirring the sauces", // a longer word and a plural of a listed word
        "Bake at 350°F.",      // a code-page byte: kept as plain text
        "!!marked",
        "",
    };
    for (const QString& text : texts) {
        legacy::Compression compression(d);
        const QByteArray packed = encoder.packText(text);
        EXPECT_EQ(legacy::ExpandText(compression, packed, 0, {}),
                  legacy::Compression::SentenceCase(*legacy::toCodePage(text), 0))
            << text.toStdString();
    }
    // Listed words followed by a space, a full stop, a comma or a carriage
    // return are packed into two bytes each.
    EXPECT_EQ(encoder.packText(QStringLiteral("stir the sauce.")).size(), 6);
}

TEST(LegacyWriter, WhatTheFormatCannotHoldIsRefused)
{
    const Dictionaries d = wordLists();
    const LegacyEncoder encoder(d);
    const QString lines[] = {
        "10~c " + QString(230, QLatin1Char('w')) + "~", // longer than a record holds
        "10~c Half ⅓ cup~",                               // outside the code page
        "10~kgFlour~",                                    // a unit the list lacks
        "700000~c Flour~",                                // a quantity beyond the number code
    };
    for (const QString& line : lines)
        EXPECT_THROW(encoder.packIngredients(line), core::NumberedError) << line.toStdString();
    EXPECT_THROW(encoder.packText(QString(70000, QLatin1Char('x'))), core::NumberedError);
}

TEST(LegacyWriter, WordListsFitTheRecipes)
{
    legacy::PlainRecipe recipe;
    recipe.ingredients = QStringLiteral("10~c Flour, sifted~20~qqFlour, sifted~5~x Egg~");
    recipe.directions = QStringLiteral("Stir the flour. Stir again; an ox.");
    const Dictionaries d = legacy::buildDictionaries({recipe});
    EXPECT_TRUE(d.units.contains("c ")) << "every unit the program knows";
    EXPECT_TRUE(d.units.contains("qq")) << "and those the recipes use";
    EXPECT_EQ(d.words.mid(0, 2), (QList<QByteArray>{"flour", "stir"})); // most used first
    EXPECT_FALSE(d.words.contains("egg"));                               // used once
    EXPECT_FALSE(d.words.contains("an"));                                // too short
    EXPECT_EQ(d.prep, QList<QByteArray>{"sifted"});
}
