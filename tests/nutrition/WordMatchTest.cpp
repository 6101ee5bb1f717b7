#include "nutrition/WordMatch.h"

#include <gtest/gtest.h>

using namespace nutrition;

namespace {

QString show(const WordList& list)
{
    return QLatin1Char('[') + list.join(QLatin1Char('|')) + QLatin1Char(']');
}

TEST(WordMatch, removeExtraSpacesKeepsTheFirstSpaceOfEveryRun)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"butter", "butter"},
        {"red   peppers,  chopped", "red peppers, chopped"},
        {" leading and trailing ", " leading and trailing "},
        {"   ", " "},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(removeExtraSpaces(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(WordMatch, ParseStringGivesMainPhraseThenWordsAfterTheComma)
{
    const struct
    {
        const char* in;
        WordList out;
    } cases[] = {
        {"Butter, softened", {"Butter", "softened"}},
        {"onion, sliced in rings", {"onion", "sliced", "rings"}},
        {"cream cheese", {"cream cheese"}},
        // Entry 1 is kept untrimmed and may be empty; short words are dropped.
        {" flour ,  all-purpose,to taste", {" flour ", "all-purpose", "taste"}},
        {",ab", {""}},
        {"BUTTER,WITH SALT", {"BUTTER", "WITH", "SALT"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(ParseString(QString::fromLatin1(c.in))), show(c.out)) << c.in;
}

TEST(WordMatch, FirstWordPicksTheKeyAndExtendsTheParts)
{
    const struct
    {
        const char* line;
        const char* key;
        WordList parts; // after ParseString and FirstWord
    } cases[] = {
        {"Red peppers, chopped", "peppers", {"Red peppers", "chopped", "peppers", "Red"}},
        {"cream cheese", "cream", {"cream cheese", "cheese", "cream"}},
        {"Butter, softened", "Butter", {"Butter", "softened", "softened"}},
        // A single qualifier: the whole line with its appended space.
        {"fresh", "fresh ", {"fresh"}},
        // A qualifier followed by a short word keeps the whole line too.
        {"hot ox tail", "hot ox tail ", {"hot ox tail", "tail"}},
        {"all-purpose flour", "all-purpose", {"all-purpose flour", "flour", "all-purpose"}},
        // A leading space: the first word is empty and the line is the key.
        {" eggs", " eggs ", {" eggs"}},
        // A comma in the first position belongs to the first word.
        {",salt pepper", ",salt", {"", "salt", "pepper", "pepper", ",salt"}},
        {"Green Onions, sliced", "Onions", {"Green Onions", "sliced", "Onions", "Green"}},
    };
    for (const auto& c : cases) {
        QString line = QString::fromLatin1(c.line);
        WordList parts = ParseString(line);
        EXPECT_EQ(FirstWord(line, parts), QString::fromLatin1(c.key)) << c.line;
        EXPECT_EQ(line, QString::fromLatin1(c.line) + QLatin1Char(' ')) << c.line;
        EXPECT_EQ(show(parts), show(c.parts)) << c.line;
    }
}

TEST(WordMatch, PluralRuleRemovesAnyTrailingS)
{
    EXPECT_EQ(losePlural(QStringLiteral("peppers")), QStringLiteral("pepper"));
    EXPECT_EQ(losePlural(QStringLiteral("glass")), QStringLiteral("glas"));
    EXPECT_EQ(losePlural(QStringLiteral("MOLASSES")), QStringLiteral("MOLASSE"));
    EXPECT_EQ(losePlural(QStringLiteral("fresh ")), QStringLiteral("fresh "));
    EXPECT_EQ(losePlural(QString()), QString());
    // Judged on the trimmed text; a word without a plural stays as it stands.
    EXPECT_EQ(losePluralTrimmed(QStringLiteral(" eggs ")), QStringLiteral("egg"));
    EXPECT_EQ(losePluralTrimmed(QStringLiteral(" ")), QStringLiteral(" "));
}

TEST(WordMatch, HintWords)
{
    const struct
    {
        WordList in;
        const char* firstDescription;
        WordList out;
    } cases[] = {
        // One entry that is not the first description: the raw food is meant.
        {{"Carrots"}, "CARROTS,RAW", {"Carrots", "Fresh", "Raw"}},
        {{"Carrot"}, "Carrot", {"Carrot"}},
        {{"Carrots", "sliced"}, "CARROTS,RAW", {"Carrots", "sliced", "Raw", "Fresh"}},
        {{"Peppers"}, "PEPPER,BLACK", {"Peppers", "Black"}},
        {{"Pepper", " red "}, "PEPPERS,SWEET", {"Pepper", " red ", "Sweet"}},
        {{"Pepper", "hot"}, "PEPPERS,SWEET", {"Pepper", "hot"}},
        // "Bell" is a preparation word and also adds "Sweet" (twice here).
        {{"Pepper", "Bell"}, "PEPPERS", {"Pepper", "Bell", "Sweet", "Raw", "Fresh", "Sweet"}},
        {{"Green Peppers", "diced"},
         "PEPPERS",
         {"Green Peppers", "diced", "Sweet", "Raw", "Fresh"}},
        {{"Green Onions", "sliced", "Onions", "Green"}, "ONIONS,RAW", {"Onion Green"}},
        {{"Tomatoes", "fresh", "Raw"}, "TOMATOES", {"Tomatoes", "fresh", "Raw", "raw", "Fresh"}},
        // Only the entries that were there before the walk are visited.
        {{"Beans", "cut"}, "BEANS", {"Beans", "cut", "Raw", "Fresh"}},
    };
    for (const auto& c : cases) {
        WordList list = c.in;
        addHintWords(list, QString::fromLatin1(c.firstDescription));
        EXPECT_EQ(show(list), show(c.out)) << show(c.in).toStdString();
    }
}

TEST(WordMatch, ScoringCountsMainPhraseSecondWordAndContainedWords)
{
    const struct
    {
        WordList list;
        const char* description;
        int score;
    } cases[] = {
        {{"butter", "softened", "softened"}, "BUTTER,WITH SALT", 2},
        {{"flour", "all-purpose"}, "FLOUR,RYE", 2},
        {{"flour", "all-purpose"}, "FLOUR,WHEAT,ALL-PURPOSE", 3},
        // The second word must equal the description's second part exactly.
        {{"Onions", "RAW"}, "ONIONS,RAW", 4},
        {{"Onions", "raw"}, "ONIONS,RAW", 3},
        {{"Onion Green"}, "ONION GREENS,RAW", 2},
        {{"Onion Green"}, "ONIONS,RAW", 0},
        // An empty entry is never counted as contained.
        {{"salt", ""}, "SALT,TABLE", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scoreDescription(c.list, QString::fromLatin1(c.description)), c.score)
            << c.description;
}

TEST(WordMatch, ChoiceTakesHighestScoreEarliestOnTies)
{
    const WordList list = {"butter", "unsalted"};
    EXPECT_EQ(chooseCandidate(list, {"BUTTER,WITH SALT", "BUTTER,WITHOUT SALT"}), 0);
    EXPECT_EQ(chooseCandidate(list, {"MARGARINE", "BUTTER,WITH SALT", "BUTTER,UNSALTED"}), 2);
    EXPECT_EQ(chooseCandidate(list, {"MARGARINE", "SPREAD"}), 0);
}

} // namespace
