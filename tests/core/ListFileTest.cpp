/*
 * Checks the reader for list files, which hold one "name,number" entry per line. parseListText
 * works on decoded text and drops lines that are no entry; decodeText turns bytes into text,
 * trying UTF-8 before Windows-1252; readListFile joins the two for a file on disk. None of them
 * reports an error: bad lines and absent files simply give fewer entries or none.
 */
#include "core/ListFile.h"

#include "core/TextFile.h"
#include "support/TempDir.h"

#include <QFile>

using namespace core;

namespace {

class ListFileTest : public TempDirTest
{
protected:
    // Uses EXPECT because ASSERT does not compile in a function that returns a value. The file is
    // closed on return, so readListFile sees all the bytes.
    QString write(const QByteArray& bytes)
    {
        const QString file = path(QStringLiteral("category.txt"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return file;
    }
};

TEST(ListFile, LinesThatAreNoEntryAreSkipped)
{
    struct Case
    {
        const char* name;
        const char* text;
        EntryList expected;
    };
    // Everything after the first comma must be a number, blanks aside: "7x" and "1,2" both fail
    // and their lines are dropped. Good lines around a bad one are kept, in file order.
    const Case cases[] = {
        {"plain", "Soups,1\nDesserts,7\n", {{"Soups", 1}, {"Desserts", 7}}},
        {"CR LF and no final line end", "Soups,1\r\nDesserts,7", {{"Soups", 1}, {"Desserts", 7}}},
        {"lone CR", "Soups,1\rDesserts,7\r", {{"Soups", 1}, {"Desserts", 7}}},
        {"no comma", "Soups,1\nJust a title\nDesserts,7", {{"Soups", 1}, {"Desserts", 7}}},
        {"blank lines", "\n\nSoups,1\n   \n\r\nDesserts,7\n\n", {{"Soups", 1}, {"Desserts", 7}}},
        {"blanks around name and number",
         "  Soups ,  1  \nDesserts,7 \t\r\n",
         {{"Soups", 1}, {"Desserts", 7}}},
        {"missing number", "Soups,\nDesserts,7", {{"Desserts", 7}}},
        {"number not numeric", "Soups,one\nPies,7x\nDesserts,7", {{"Desserts", 7}}},
        {"empty name", ",3\nDesserts,7", {{"Desserts", 7}}},
        {"only the first comma separates", "Soups,1,2\nDesserts,7", {{"Desserts", 7}}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseListText(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(ListFile, DecodesUtf8AndFallsBackToWindows1252)
{
    // "Crème brûlée" in both encodings; € is 0x80 in Windows-1252.
    const QString expected = QStringLiteral("Cr\u00e8me br\u00fbl\u00e9e \u20ac");
    EXPECT_EQ(core::decodeText(expected.toUtf8()), expected);
    // A leading byte order mark is removed and must not end up in the first name.
    EXPECT_EQ(core::decodeText(QByteArray("\xEF\xBB\xBF") + expected.toUtf8()), expected);
    // 0xE8 would open a longer UTF-8 sequence, but the m after it cannot continue one, so the
    // bytes are read as Windows-1252. The literal is split after \xE9 because the following e is a
    // hex digit.
    EXPECT_EQ(core::decodeText(QByteArray("Cr\xE8me br\xFBl\xE9"
                                          "e \x80")),
              expected);
}

TEST_F(ListFileTest, ReadsAWindows1252FileWithCrLf)
{
    const QString file = write(QByteArray("Cr\xEApes,4\r\nSoups,1\r\nP\xE2tisserie,12\r\n"));
    const EntryList expected = {{QStringLiteral("Cr\u00eapes"), 4},
                                {QStringLiteral("Soups"), 1},
                                {QStringLiteral("P\u00e2tisserie"), 12}};
    // Order and numbers stay as in the file; sorting is not done at this level.
    EXPECT_EQ(readListFile(file), expected);
}

TEST_F(ListFileTest, MissingFileGivesNoEntries)
{
    EXPECT_TRUE(readListFile(path(QStringLiteral("absent.txt"))).isEmpty());
    EXPECT_TRUE(readListFile(dir()).isEmpty()); // a folder is no list file
}

} // namespace
