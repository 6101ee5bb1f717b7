#include "units/IngredientText.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace units;

namespace {

QString q(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// The argument order differs from the order of the fields: capitalisation comes first here because
// more tests change it, but it is the last field of the structure.
NotationSettings settings(bool ingredCap = true, bool metric = false)
{
    return NotationSettings{QLatin1Char('.'), metric, ingredCap};
}

// These rows carry no base quantity, as saving reads the text of the quantity cell.
IngredientRow row(const char16_t* quantity, const char* unit, const char16_t* words)
{
    return IngredientRow{q(quantity), QString::fromLatin1(unit), q(words), std::nullopt};
}

// Empty text as the result means that the row was skipped.
QString compress(const IngredientRow& r, const NotationSettings& s = settings())
{
    QString text;
    CompressIngredientRow(text, r, s);
    return text;
}

} // namespace

TEST(IngredientLineReader, SplitsCompleteLines)
{
    // Nothing separates the unit from the words, so the reader depends on the code being two
    // characters wide: "c " needs its blank, and "eaeggs" splits into "ea" and "eggs". The field
    // 30 is 30 / 20 = 1.5.
    const ParsedIngredients parsed = parseIngredientText(u"30~c flour~40~eaeggs~");
    ASSERT_EQ(parsed.lines.size(), 2);
    EXPECT_TRUE(parsed.complete);
    EXPECT_EQ(parsed.lines[0].quantityField, QStringLiteral("30"));
    EXPECT_EQ(parsed.lines[0].unit, QStringLiteral("c "));
    EXPECT_EQ(parsed.lines[0].words, QStringLiteral("flour"));
    EXPECT_EQ(parsed.lines[0].quantity(), 1.5);
    EXPECT_EQ(parsed.lines[1].unit, QStringLiteral("ea"));
    EXPECT_EQ(parsed.lines[1].words, QStringLiteral("eggs"));
}

TEST(IngredientLineReader, IncompleteAndOddTexts)
{
    struct Case
    {
        const char16_t* text;
        int lines;
        bool complete;
    };
    // Complete lines before a broken part are still returned; just the flag tells that something
    // was left over. In "30~c~" the two characters after the first separator are "c~", so the
    // closing "~" is used up as part of the unit and no line remains.
    const Case cases[] = {
        {u"", 0, true},
        {u"30~c flour~40~ea", 1, false}, // trailing line without its "~"
        {u"30~c flour~40~eaeggs", 1, false},
        {u"30~c flour~40", 1, false},
        {u"30~c~", 0, false}, // no room for words after the unit code
        {u"30~c", 0, false},
        {u"~  salt to taste~", 1, true}, // blank field
        {u"0~  *** Sauce ***~", 1, true},
        {u"~~~~~~", 1, false}, // "~~" read as a unit code, then a part too short
        {u"5", 0, false},
    };
    for (const Case& c : cases) {
        const ParsedIngredients parsed = parseIngredientText(c.text);
        EXPECT_EQ(parsed.lines.size(), c.lines) << QString(q(c.text)).toStdString();
        EXPECT_EQ(parsed.complete, c.complete) << QString(q(c.text)).toStdString();
    }
    // A blank or unreadable quantity field counts as 0 and does not make the line incomplete.
    EXPECT_EQ(parseIngredientText(u"~  salt~").lines[0].quantity(), 0);
    EXPECT_EQ(parseIngredientText(u"abc~  salt~").lines[0].quantity(), 0);
}

TEST(IngredientLineReader, NeverReadsPastRandomText)
{
    // Texts made of the characters that matter to the reader, in random order.
    const QString alphabet = QStringLiteral("~~~ 0123456789abc*,");
    // The fixed seed makes a failing text come up again on the next run.
    QRandomGenerator random(42);
    for (int i = 0; i < 20000; ++i) {
        QString text;
        // Lengths run from 0 to 39, so empty texts and texts cut at any point of a line both
        // occur.
        const int length = random.bounded(40);
        for (int j = 0; j < length; ++j)
            text += alphabet[random.bounded(int(alphabet.size()))];
        const ParsedIngredients parsed = parseIngredientText(text);
        // The sum covers the three parts of each line plus its two separators. If lines overlapped
        // or a part reached beyond the end, it would exceed the length of the text. It may be
        // smaller, because an incomplete rest belongs to no line. The two calls after the check
        // have no expected result; they only have to get through the same texts.
        qsizetype consumed = 0;
        for (const IngredientLine& line : parsed.lines)
            consumed += line.quantityField.size() + line.unit.size() + line.words.size() + 2;
        ASSERT_LE(consumed, text.size()) << text.toStdString();
        (void)convertIngredientText(text, UnitTarget::Metric);
        (void)LoadIngredientGrid(text, settings());
    }
}

TEST(CompressIngredientRow, StoresGridRows)
{
    struct Case
    {
        const char16_t* quantity;
        const char* unit;
        const char16_t* words;
        const char16_t* stored; // empty: the row is skipped
    };
    const Case cases[] = {
        {u"1½", "c ", u"flour", u"30~c Flour~"},
        {u"1 1/2", "c", u"flour", u"30~c Flour~"},
        {u"⅓", "c ", u"sugar", u"7~c Sugar~"},
        {u"⅔", "c ", u"milk", u"13~c Milk~"},
        {u"⅛", "ts", u"salt", u"3~tsSalt~"},
        {u"⅞", "c ", u"water", u"18~c Water~"},
        {u"2⅓", "c ", u"oats", u"47~c Oats~"},
        {u"2 1/3", "c ", u"oats", u"47~c Oats~"},
        {u"2", "ea", u"eggs", u"40~eaEggs~"},
        {u"", "", u"salt to taste", u"0~  Salt To Taste~"},
        {u"abc", "", u"pepper", u"0~  Pepper~"},
        {u"Err", "", u"pepper", u"0~  Pepper~"},
        {u"-2", "ea", u"eggs", u"40~eaEggs~"}, // stored by its absolute value
        {u"2", "ea", u"  big   brown  eggs ", u"40~eaBig Brown Eggs~"},
        // Headings are stored exactly as typed, without quantity or unit.
        {u"2", "c ", u"***  For the Sauce ***", u"0~  ***  For the Sauce ***~"},
        {u"", "", u"***", u"0~  ***~"},
        // A quantity or a unit keeps its row whatever its words are; short,
        // indented or comma-led words are kept too.
        {u"1", "c ", u"a", u"20~c A~"},
        {u"1", "c ", u"", u"20~c ~"},
        {u"1", "c ", u"     indented", u"20~c Indented~"},
        {u"1", "c ", u"  , divided", u"20~c , Divided~"},
        {u"1", "c ", u"  ", u"20~c ~"},
        {u"½", "c ", u"\t", u"10~c ~"},
        {u"", "lb", u"\t", u"0~lb~"},
        {u"2", "  ", u"", u"40~  ~"},
        {u"", "", u"a", u"0~  A~"},
        // Only a row that holds nothing is skipped.
        {u"", "", u"", u""},
        {u"", "  ", u" \t ", u""},
        // What the stored format cannot carry.
        {u"1", "c ", u"salt ~ pepper", u"20~c Salt - Pepper~"},
        {u"1", "~", u"salt", u"20~- Salt~"},
        {u"1", "tbsp", u"oil", u"20~tbOil~"},
        {u"1140", "ml", u"milk", u"23~l Milk~"},    // 1.14 l
        {u"1500", "g ", u"flour", u"30~kgFlour~"},  // 1.5 kg
        {u"30", "ts", u"salt", u"600~tsSalt~"},     // small enough as it is
        {u"3000", "ts", u"salt", u"1250~c Salt~"},  // 62.5 c
        {u"5000", "ea", u"eggs", u"19980~eaEggs~"}, // no larger unit: 999
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compress(row(c.quantity, c.unit, c.words)), q(c.stored))
            << QString(q(c.words)).toStdString();
    }
}

TEST(CompressIngredientRow, FollowsSettings)
{
    EXPECT_EQ(compress(row(u"1", "c ", u"plain FLOUR"), settings(false)),
              QStringLiteral("20~c plain FLOUR~"));
    const NotationSettings comma{QLatin1Char(','), false, false};
    EXPECT_EQ(compress(row(u"1,5", "c ", u"flour"), comma), QStringLiteral("30~c flour~"));
    EXPECT_EQ(compress(row(u"1 1/2", "c ", u"flour"), comma), QStringLiteral("30~c flour~"));
    // With a comma as separator "1.5" is not a number, and the row is stored with quantity 0.
    // Typed fractions such as "1 1/2" need no separator and work in either setting.
    EXPECT_EQ(compress(row(u"1.5", "c ", u"flour"), comma), QStringLiteral("0~c flour~"));
}

TEST(CompressIngredients, WholeGridIncludingTheEmptyLastRow)
{
    const IngredientRows rows = {row(u"1½", "c ", u"flour"), row(u"", "", u"a"),
                                 row(u"2", "ea", u"eggs"), IngredientRow{}};
    EXPECT_EQ(CompressIngredients(rows, settings(false)),
              QStringLiteral("30~c flour~0~  a~40~eaeggs~"));
    EXPECT_EQ(CompressIngredients({IngredientRow{}}, settings()), QString());
}

TEST(QuantityErrorRow, NamesTheFirstRowThatCannotBeSaved)
{
    const IngredientRow good = row(u"1", "c ", u"flour");
    EXPECT_EQ(quantityErrorRow({good, row(u"Err", "c ", u"x"), good, IngredientRow{}}, settings()),
              2);
    EXPECT_EQ(quantityErrorRow({good, row(u"5000", "ea", u"eggs"), IngredientRow{}}, settings()),
              2);
    EXPECT_EQ(quantityErrorRow({good, row(u"1140", "ml", u"milk"), IngredientRow{}}, settings()),
              std::nullopt);
    // The last row is the empty one for typing and is not looked at.
    EXPECT_EQ(quantityErrorRow({good, row(u"Err", "", u"")}, settings()), std::nullopt);
    // A row with a quantity is stored whatever its words, so its size counts.
    EXPECT_EQ(quantityErrorRow({row(u"5000", "ea", u"x"), IngredientRow{}}, settings()), 1);
    EXPECT_EQ(quantityErrorRow({row(u"5000", "ea", u""), IngredientRow{}}, settings()), 1);
}

TEST(LoadIngredientGrid, FillsRowsAndAddsTheEmptyOne)
{
    const IngredientRows rows = LoadIngredientGrid(u"30~c flour~40~eaeggs~", settings());
    ASSERT_EQ(rows.size(), 3);
    // The comparison includes the base, which has to be filled on loading so that the row can be
    // rescaled later.
    EXPECT_EQ(rows[0],
              (IngredientRow{q(u"1½"), QStringLiteral("c "), QStringLiteral("flour"), 1.5}));
    EXPECT_EQ(rows[1], (IngredientRow{QStringLiteral("2"), QStringLiteral("ea"),
                                      QStringLiteral("eggs"), 2.0}));
    EXPECT_EQ(rows[2], IngredientRow{});

    // There is a row to type in even when the recipe has no ingredients.
    EXPECT_EQ(LoadIngredientGrid(u"", settings()), IngredientRows{IngredientRow{}});
    // The cut-off second line is dropped: one complete line plus the empty row makes 2.
    EXPECT_EQ(LoadIngredientGrid(u"30~c flour~40~ea", settings()).size(), 2);

    const IngredientRows heading = LoadIngredientGrid(u"0~  *** Sauce ***~", settings());
    EXPECT_TRUE(heading[0].isHeading());
    EXPECT_EQ(heading[0].quantity.trimmed(), QString());
}

TEST(LoadIngredientGrid, FractionsComeBackAsTheyWereTyped)
{
    // The round trip works although twentieths cannot hold thirds or eighths. 1/3 is stored as 7,
    // read back as 0.35, and 0.35 still lies in the interval shown as ⅓.
    for (const char16_t* typed :
         {u"1 1/2", u"1/3", u"2/3", u"1/8", u"7/8", u"2 1/3", u"1/4", u"3/4", u"1/2", u"5"}) {
        // The text goes through the same step as a typed cell, so the row holds "⅓" rather than
        // "1/3" when it is saved.
        const IngredientRow typedRow{afterQuantityEdit(q(typed), settings()).cell,
                                     QStringLiteral("c "), QStringLiteral("flour"), std::nullopt};
        const QString stored = CompressIngredients({typedRow, IngredientRow{}}, settings(false));
        const IngredientRows loaded = LoadIngredientGrid(stored, settings());
        EXPECT_EQ(loaded[0].quantity, typedRow.quantity) << QString(q(typed)).toStdString();
        // Saving a loaded grid unchanged gives the same text, so opening and saving a recipe
        // repeatedly does not make its quantities drift.
        EXPECT_EQ(CompressIngredients(loaded, settings(false)), stored);
    }
}

TEST(ConvertIngredientText, RewritesQuantitiesAndUnits)
{
    struct Case
    {
        const char16_t* text;
        UnitTarget target;
        const char16_t* converted;
    };
    const Case cases[] = {
        {u"20~ptmilk~", UnitTarget::Metric, u"11~l milk~"}, // 0.57 l to the nearest twentieth
        {u"20~c flour~", UnitTarget::Metric, u"20~c flour~"},
        {u"20~qtwater~", UnitTarget::Metric, u"23~l water~"},
        {u"23~l water~", UnitTarget::US, u"40~ptwater~"},
        {u"40~lbbeef~", UnitTarget::Metric, u"18~kgbeef~"},
        {u"800~ozflour~", UnitTarget::Metric, u"23~kgflour~"}, // 1135 g = 1.14 kg
        {u"2000~g flour~", UnitTarget::US, u"70~ozflour~"},
        {u"1500~mlmilk~", UnitTarget::US, u"6~c milk~"},
        {u"0~  *** Sauce ***~", UnitTarget::US, u"0~  *** Sauce ***~"},
        {u"~  salt~007~eaeggs~", UnitTarget::US, u"0~  salt~7~eaeggs~"},
        {u"", UnitTarget::Metric, u""},
        // What would round away to nothing keeps its line.
        {u"1~ozsaffron~", UnitTarget::Metric, u"1~ozsaffron~"}, // 1.4 g: 0 g
        {u"1~flvanilla~", UnitTarget::Metric, u"1~flvanilla~"},
        {u"2~g saffron~", UnitTarget::US, u"2~g saffron~"}, // 0.1 g: 0.00 oz
        {u"1~ozsaffron~20~ozflour~", UnitTarget::Metric, u"1~ozsaffron~600~g flour~"},
        // A field of more digits than a whole-number type holds, as another tool
        // may write it: read as the nearest number, the largest quantity when
        // converted.
        {u"99999999999999999999~eaeggs~", UnitTarget::Metric, u"100000000000000000000~eaeggs~"},
        {u"99999999999999999999~ptmilk~", UnitTarget::Metric, u"19980~l milk~"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convertIngredientText(c.text, c.target), q(c.converted))
            << QString(q(c.text)).toStdString();
    EXPECT_EQ(convertIngredientText(u"20~ptmilk~40~eaeggs", UnitTarget::Metric), std::nullopt);
}
