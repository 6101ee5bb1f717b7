/*
 * Checks how packed recipe texts are turned back into readable ones. A code is two bytes with the
 * top bit of the first set, and its number is stored with 20 added. Expandbyte and ExpandPrep turn
 * a code into a word from the dictionaries, SentenceCase sets the capitals, and ExpandText does
 * both for a whole text and reports an unknown word at the end. The last tests read the
 * dictionaries from files, where the position of a line decides the number of its word.
 */
#include "legacy/Compression.h"

#include "support/TempDir.h"

#include <QFile>

#include "ByteText.h"

#include <gtest/gtest.h>

using legacy::Compression;
using legacy::Dictionaries;

namespace {

// Codes count words from 1 and prep entries from 0, so word 11 is "tomato", word 12 is "paste" and
// prep 0 is "chopped". Changing the order of a list changes the expected texts.
Dictionaries wordLists()
{
    Dictionaries d;
    d.units = {"c ", "tb", "ts"};
    d.words = {"salt",  "pepper", "onion", "garlic", "butter", "flour",
               "sugar", "milk",   "egg",   "water",  "tomato", "paste"};
    d.prep = {"chopped", "sliced", "diced"};
    return d;
}

struct Reported
{
    QString label;
    long number = 0;
    QString description;
};

// A text, the style it is cased in and what comes out.
struct TextCase
{
    const char* name;
    QByteArray text;
    // 0 capitalises sentences, 1 capitalises each word.
    int style;
    QByteArray result;
};

// A failure report that keeps what it was given.
legacy::FailureReport recorder(std::vector<Reported>& reports)
{
    // The function keeps a reference to the vector, so the vector must live at least as long as
    // the report function.
    return [&reports](const QString& label, long number, const QString& description) {
        reports.push_back({label, number, description});
    };
}

} // namespace

// The number is (b1 - 128) * 256 + b2 - 20. For 129, 0 that is 256 - 20 = 236.
TEST(Compression, ConvertIReadsTheFifteenBitNumberLessTwenty)
{
    struct Case
    {
        int b1, b2, number;
    } cases[] = {
        {128, 50, 30},      // one and a half units, in twentieths
        {128, 20, 0},       {128, 21, 1}, {129, 0, 236},
        {255, 255, 32747},  // every bit below the marker is part of the number
        {192, 0, 16364},    // bit 14 belongs to the number here
    };
    for (const Case& c : cases)
        EXPECT_EQ(Compression::ConvertI(quint8(c.b1), quint8(c.b2)), c.number)
            << c.b1 << "," << c.b2;
}

// Below the marker, bit 14 asks for a plural s and bits 13-12 choose what follows: 00 a space, 01
// a full stop, 10 a comma, 11 a carriage return. For 192, 31 the plural bit is set and 31 - 20
// gives word 11, so the result is "tomatos ".
TEST(Compression, ExpandbyteGivesWordPluralAndFollower)
{
    const Dictionaries d = wordLists();
    Compression compression(d);
    struct Case
    {
        int b1, b2;
        QByteArray text;
    } cases[] = {
        {192, 31, "tomatos "}, // word 11, plural, then a space
        {160, 21, "salt,"},    // word 1, bits 13-12 = 10
        {144, 22, "pepper."},  // bits 13-12 = 01
        {176, 23, "onion\r"},  // bits 13-12 = 11
        {128, 32, "paste "},   // the last word of the list
    };
    for (const Case& c : cases)
        EXPECT_EQ(compression.Expandbyte(quint8(c.b1), quint8(c.b2)), c.text) << c.b1 << "," << c.b2;
    EXPECT_FALSE(compression.takeFailure());
}

TEST(Compression, WordOutsideTheListLeavesAFailureAndKeepsTheRest)
{
    const Dictionaries d = wordLists();
    Compression compression(d);
    // The number is 33 - 20 = 13. The missing word gives no text, but the plural s and the space
    // are still added.
    EXPECT_EQ(compression.Expandbyte(192, 33), QByteArray("s ")); // word 13 of 12
    const auto failure = compression.takeFailure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->number, 9);
    // Taking the failure clears it, so one bad code cannot be reported again for a later text.
    EXPECT_FALSE(compression.takeFailure()); // taken once
    EXPECT_EQ(compression.Expandbyte(128, 20), QByteArray(" ")); // word 0 does not exist
    EXPECT_TRUE(compression.takeFailure());
}

// Unlike Expandbyte, this adds no following character. For 192, 22 the index is 2 and the plural
// bit is set, giving "diceds"; 128, 19 gives -1 and an empty text.
TEST(Compression, ExpandPrepCountsFromZeroAndAddsPlural)
{
    const Dictionaries d = wordLists();
    const Compression compression(d);
    EXPECT_EQ(compression.ExpandPrep(128, 20), QByteArray("chopped"));
    EXPECT_EQ(compression.ExpandPrep(192, 22), QByteArray("diceds"));
    EXPECT_EQ(compression.ExpandPrep(128, 23), QByteArray()); // beyond the list
    EXPECT_EQ(compression.ExpandPrep(128, 19), QByteArray()); // below it
}

TEST(Compression, SentenceCase)
{
    // In style 0 a full stop brings its own space and swallows one that follows. In "a.  b" the
    // second space then uses up the capital, so b stays small. Style 1 puts a space after each
    // word, the last one included.
    const TextCase cases[] = {
        {"opens with a space and a capital", "MIX WELL", 0, " Mix well"},
        {"space after a full stop is not doubled", "mix well. and stir", 0, " Mix well. And stir"},
        {"a full stop without a space gets one", "mix.stir", 0, " Mix. Stir"},
        {"a digit after a full stop takes the capital", "mix. 2 cups", 0, " Mix. 2 cups"},
        {"question and exclamation marks end sentences", "done? yes! good", 0,
         " Done? Yes! Good"},
        {"a line feed opens a sentence", "one\ntwo", 0, " One\n Two"},
        {"a carriage return alone does not", "one\rtwo", 0, " One\rtwo"},
        {"two spaces: one is skipped, one takes the capital", "a.  b", 0, " A.  b"},
        {"empty text is one space", "", 0, " "},
        {"style 1 capitalises every word", "tomato paste", 1, "Tomato Paste "},
        {"style 1 lowers the rest of a word", "TOMATO PASTE", 1, "Tomato Paste "},
        {"style 1 keeps empty words of a space run", "red  wine", 1, "Red  Wine "},
        {"style 1 of nothing is nothing", "", 1, ""},
        {"code-page letters change case too", "\xe9t\xe9. \xe0 la", 0, " \xc9t\xe9. \xc0 la"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Compression::SentenceCase(c.text, c.style), c.result) << c.name;
}

TEST(Compression, ExpandText)
{
    const Dictionaries d = wordLists();
    // Words are expanded before the casing, so a full stop or line feed that follows a code still
    // opens a new sentence. The full stop after "pepper" also brings the space at the end.
    const TextCase cases[] = {
        {"plain text marker dropped, casing still applied", "!!mix well. and stir", 0,
         " Mix well. And stir"},
        {"codes between plain bytes", "add " + bytes({160, 21}) + " " + bytes({144, 22}), 0,
         " Add salt, pepper. "},
        {"ingredient words in style 1", bytes({128, 31, 128, 32}), 1, "Tomato Paste "},
        {"a code with a carriage return follower", bytes({176, 23}) + "\nnext", 0,
         " Onion\r\n Next"},
    };
    for (const TextCase& c : cases) {
        Compression compression(d);
        std::vector<Reported> reports;
        const QByteArray out = legacy::ExpandText(compression, c.text, c.style, recorder(reports));
        EXPECT_EQ(out, c.result) << c.name;
        EXPECT_TRUE(reports.empty()) << c.name;
    }
}

TEST(Compression, ExpandTextReportsAnUnknownWordAfterTheWholeText)
{
    const Dictionaries d = wordLists();
    Compression compression(d);
    std::vector<Reported> reports;
    const QByteArray out = legacy::ExpandText(
        compression, bytes({128, 21}) + bytes({128, 200}) + bytes({128, 22}) + "end", 0,
        recorder(reports));
    // The code 128, 200 asks for word 180. Only its following space remains, which explains the
    // two spaces after "Salt", and the later words are still expanded.
    EXPECT_EQ(out, QByteArray(" Salt  pepper end"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].label, QStringLiteral("SentenceCase"));
    EXPECT_EQ(reports[0].number, 9);
    EXPECT_TRUE(reports[0].description.contains(QLatin1String("180")));

    // A code in the last byte has no second byte: it reads as 0, word -20.
    reports.clear();
    EXPECT_EQ(legacy::ExpandText(compression, "a" + bytes({128}), 0, recorder(reports)),
              QByteArray(" A "));
    EXPECT_EQ(reports.size(), 1u);
}

class LoadDictionariesTest : public TempDirTest
{
protected:
    void write(const QString& name, const QByteArray& content)
    {
        // Opening for writing empties an existing file, so a test may write the same name again.
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
};

TEST_F(LoadDictionariesTest, ReadsTheThreeListsWithTheirNumbering)
{
    // A unit is the first two characters of its line, padded with spaces: "g" gives "g " and an
    // empty line gives two spaces. Empty lines keep their place, so the units after them do not
    // move up.
    write(QStringLiteral("units.txt"), "c  cup\r\ntbtablespoon\r\ng\r\n\r\nlb pound");
    // The first line of this list is a heading and is skipped, so "salt" is word 1. The prep list
    // has no heading and starts at 0.
    write(QStringLiteral("WORDS.txt"), "heading\r\nsalt\r\npepper\r\n");
    write(QStringLiteral("prep.txt"), "chopped\nsliced\n");
    const auto d = legacy::LoadDictionaries(dir(), 2);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->units, (QList<QByteArray>{"c ", "tb", "g ", "  ", "lb"}));
    EXPECT_EQ(d->words, (QList<QByteArray>{"salt", "pepper"}));
    EXPECT_EQ(d->prep, (QList<QByteArray>{"chopped", "sliced"}));
    EXPECT_EQ(d->unitsSetting, 2);
}

TEST_F(LoadDictionariesTest, AnyMissingListFails)
{
    const QStringList names{QStringLiteral("units.txt"), QStringLiteral("WORDS.txt"),
                            QStringLiteral("prep.txt")};
    // The rounds share one folder, so each writes the two other lists again and removes only the
    // one under test.
    for (const QString& missing : names) {
        for (const QString& name : names) {
            if (name != missing)
                write(name, "x\r\n");
            else
                QFile::remove(path(name));
        }
        EXPECT_FALSE(legacy::LoadDictionaries(dir(), 1)) << missing.toStdString();
    }
}
