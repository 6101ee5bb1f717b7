/*
 * Checks how the bytes of a recipe file become text and how text becomes bytes again. decodeLine,
 * fromWindows1252 and toWindows1252 work on one piece of text, while LineReader cuts a byte array
 * or a device into lines and decodes each by itself, so one file may mix encodings. The last two
 * tests are about reading in blocks, where a CR and its LF can arrive separately.
 */
#include "exchange/TextCodec.h"

#include "Printers.h"
#include "exchange/LineReader.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace exchange;

namespace {

struct DecodeCase
{
    const char* name;
    // A QByteArray and not a plain C string, so that a case can hold a zero byte by giving its
    // length.
    QByteArray bytes;
    QString expected;
};

// One invalid sequence sends the whole line to Windows-1252. Overlong forms, surrogates and values
// above U+10FFFF count as invalid: "\xC0\xAF" becomes two characters and not a slash.
TEST(TextCodec, DecodesEachLineAsUtf8WhenValidElseWindows1252)
{
    // Some literals are split after an escape because the next character is a hex digit: "\xB0"
    // followed directly by "F" would be read as one longer escape.
    const DecodeCase cases[] = {
        {"ascii", "1 c  flour", QStringLiteral("1 c  flour")},
        {"utf8 degree",
         "350\xC2\xB0"
         "F",
         QStringLiteral("350\u00b0F")},
        {"utf8 fraction", "\xC2\xBD c", QStringLiteral("\u00bd c")},
        {"latin1 degree",
         "350\xB0"
         "F",
         QStringLiteral("350\u00b0F")},
        {"cp1252 quotes",
         "\x93hot\x94 \x80"
         "5",
         QStringLiteral("\u201chot\u201d \u20ac5")},
        {"cp1252 unassigned byte",
         "a\x81"
         "b",
         QStringLiteral("a\u0081b")},
        {"truncated utf8", "caf\xC3", QStringLiteral("caf\u00c3")},
        {"overlong slash", "\xC0\xAF", QStringLiteral("\u00c0\u00af")},
        {"utf8 surrogate", "\xED\xA0\x80", QStringLiteral("\u00ed\u00a0\u20ac")},
        {"above U+10FFFF", "\xF4\x90\x80\x80", QStringLiteral("\u00f4\u0090\u20ac\u20ac")},
        {"four-byte utf8", "\xF0\x9F\x8D\x95", QString::fromUtf8("\xF0\x9F\x8D\x95")},
        {"nul byte kept", QByteArray("a\0b", 3), QString(QStringLiteral("a")) + QChar(0) + "b"},
        // The program's fraction bytes in a code-page line are the fractions.
        {"cp1252 fractions", "1\xB2 \xB3 \xB1 \xB9 \xBC \xBD \xBE c",
         QStringLiteral("1\u2153 \u2154 \u215b \u215e \u00bc \u00bd \u00be c")},
        {"cp1252 third beside accents", "\xB2 of the cr\xE8me",
         QStringLiteral("\u2153 of the cr\u00e8me")},
        // Written as UTF-8, the same characters mean what they say.
        {"utf8 superscripts", "m\xC2\xB2 \xC2\xB1 \xC2\xB9", QStringLiteral("m\u00b2 \u00b1 \u00b9")},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(decodeLine(c.bytes), c.expected) << c.name;
}

TEST(TextCodec, EncodesWindows1252WithQuestionMarks)
{
    EXPECT_EQ(toWindows1252(QStringLiteral("\u00bd c \u20ac \u00e9")),
              QByteArray("\xBD c \x80 \xE9"));
    // One "?" per character, a character outside the basic plane included.
    EXPECT_EQ(toWindows1252(QString::fromUtf8("\u2153 \xF0\x9F\x8D\x95 \u4e2d")),
              QByteArray("? ? ?"));
    EXPECT_EQ(toWindows1252(QStringLiteral("\u201cx\u201d")), QByteArray("\x93x\x94"));
    // Every byte decodes and encodes back to itself.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // This includes bytes without an assigned character, such as 0x81, and the fraction bytes.
    // fromWindows1252 must therefore not read 0xB2 as a third, as decodeLine does, because
    // toWindows1252 would turn the third into "?".
    EXPECT_EQ(toWindows1252(fromWindows1252(all)), all);
}

// Asks atEnd before each read, so empty input gives no lines and a final line end gives no extra
// empty one.
QStringList readAll(LineReader& reader)
{
    QStringList lines;
    while (!reader.atEnd())
        lines << reader.readLine();
    return lines;
}

// CR LF counts as one line end. In "a\r\n\r\n\n\rb" there are four of them, CR LF twice, then LF,
// then CR, which leaves three empty lines between "a" and "b".
TEST(LineReader, AcceptsEveryLineEndStyle)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {"crlf", "a\r\nb\r\n", {"a", "b"}},
        {"lf", "a\nb\n", {"a", "b"}},
        {"lone cr", "a\rb\r", {"a", "b"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"blank lines", "a\r\n\r\n\n\rb", {"a", "", "", "", "b"}},
        {"no final line end", "a\r\nlast", {"a", "last"}},
        {"empty file", "", {}},
        {"only a line end", "\r\n", {""}},
        {"byte-order mark", "\xEF\xBB\xBFtitle\n", {"title"}},
        {"per-line code page",
         "caf\xC3\xA9\ncaf\xE9\n",
         {QStringLiteral("caf\u00e9"), QStringLiteral("caf\u00e9")}},
    };
    for (const Case& c : cases) {
        LineReader reader(c.bytes);
        EXPECT_EQ(readAll(reader), c.lines) << c.name;
    }
}

TEST(LineReader, StreamsLinesAcrossBlockBoundaries)
{
    // Lines of every length around the reader's block size, with CR LF pairs
    // that straddle a block boundary, and one line longer than several blocks.
    QByteArray bytes;
    QStringList expected;
    for (int i = 0; i < 3000; ++i) {
        // Lengths run from 100 to 399. As 37 and 300 share no factor, 300 lines in a row have 300
        // different lengths, and the line ends fall at ever-changing places in the blocks.
        const QByteArray line(100 + (i * 37) % 300, char('a' + i % 26));
        bytes += line + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
        expected << QString::fromLatin1(line);
    }
    const QByteArray longLine(1'000'000, 'x');
    bytes += longLine + "\r\n";
    expected << QString::fromLatin1(longLine);
    // Zero to three extra bytes in front move all line ends against the block boundaries, so a CR
    // LF pair missed by one shift can be split by another.
    for (int pad = 0; pad < 4; ++pad) {
        QByteArray shifted = QByteArray(pad, 'p') + bytes;
        QStringList shiftedExpected = expected;
        shiftedExpected.first().prepend(QString(pad, QLatin1Char('p')));
        // QBuffer reads from the array it is given and keeps no copy, so `shifted` has to outlive
        // the reader.
        QBuffer device(&shifted);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        LineReader reader(device);
        EXPECT_EQ(readAll(reader), shiftedExpected) << "shift " << pad;
    }
}

TEST(LineReader, CrLfSplitExactlyAtTheBlockEnd)
{
    // Moves the line end byte by byte across 256 KiB. With a first line of 256 * 1024 - 1 bytes,
    // the CR is the last byte within that size and the LF the first one beyond it.
    for (qsizetype firstLine = 256 * 1024 - 3; firstLine <= 256 * 1024 + 1; ++firstLine) {
        QByteArray bytes = QByteArray(firstLine, 'a') + "\r\nb\rc";
        QBuffer device(&bytes);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        LineReader reader(device);
        const QStringList lines = readAll(reader);
        // A pair taken for two line ends would add an empty line and give four.
        ASSERT_EQ(lines.size(), 3) << firstLine;
        EXPECT_EQ(lines[0].size(), firstLine);
        EXPECT_EQ(lines[1], "b");
        EXPECT_EQ(lines[2], "c");
    }
}

} // namespace
