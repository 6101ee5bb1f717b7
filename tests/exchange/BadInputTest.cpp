/*
 * Feeds damaged recipe files to the importer and to the readers beneath it. The fixture tests run
 * whole imports into a database and compare the reported count with the rows really added, so a
 * recipe stored but not counted, or counted but not stored, fails. The last test skips the
 * database and runs thousands of mutated samples through the readers alone. Both random sources
 * have fixed seeds, so a failure can be repeated.
 */
#include "ImportFixture.h"
#include "Printers.h"
#include "exchange/ImportDriver.h"
#include "exchange/SmartPaste.h"
#include "fuzz/ReaderFuzz.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <random>

using namespace exchange;

// Malformed, truncated and hostile input: every import finishes with a count,
// in bounded time, and never stores half a recipe.

namespace {

// A valid recipe with awkward spots. The title holds one accented letter as the UTF-8 pair C3 A9
// and another as the single byte E9, which is not valid UTF-8. One line carries two ingredients
// side by side, and "3/0" has a zero denominator.
const QByteArray kMealMaster = "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n"
                               " \r\n"
                               "      Title: Soup \xC3\xA9t\xE9\r\n"
                               " Categories: Soups, Italian\r\n"
                               "      Yield: 4 servings\r\n"
                               " \r\n"
                               "  1 1/2 c  flour                             1/2 ts salt\r\n"
                               "    3/0 c  sugar\r\n"
                               "\r\n"
                               "MMMMM-----------SAUCE-----------\r\n"
                               "      1 cn tomatoes\r\n"
                               " \r\n"
                               "  Mix well.\r\n"
                               "MMMMM\r\n";

// The counterpart in the other format, with a preparation after "--", a "===TOP===" group heading
// and a dashed line at the end.
const QByteArray kMasterCook = "* Exported from MasterCook *\r\n"
                               "\r\n  Bread\r\n\r\nRecipe By     : Me\r\n"
                               "Serving Size  : 2     Preparation Time :0:10\r\n"
                               "Categories    : Breads                          Italian\r\n\r\n"
                               "  Amount  Measure       Ingredient -- Preparation Method\r\n"
                               "--------  ------------  --------------------------------\r\n"
                               "   1 1/2  cups          flour -- sifted\r\n"
                               "                        ===TOP===\r\n\r\nBake.\r\n"
                               "             - - - - - - - - - - \r\n";

class BadInputTest : public ImportTest
{
protected:
    // Takes the bytes by value because QBuffer works on the array it is given without copying it;
    // the parameter stays alive until the import has returned.
    ImportResult importBytes(QByteArray bytes, ImportKind kind)
    {
        QBuffer file(&bytes);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        RecipeImporter importer(m_db, m_lists, {}, core::HandheldKind::Standalone);
        ImportOptions options;
        options.kind = kind;
        return importer.run(file, options);
    }

    // Imports the bytes as both kinds, so each file is also read in a format it was not written
    // for. The database keeps what earlier imports added, so the count is taken as a difference.
    // The limit of 20 seconds applies to each import separately.
    void expectWholeImport(const QByteArray& bytes, const char* name)
    {
        for (const ImportKind kind : {ImportKind::MealMaster, ImportKind::MasterCook}) {
            const qint64 before = recipeCount(m_db);
            QElapsedTimer timer;
            timer.start();
            const ImportResult result = importBytes(bytes, kind);
            EXPECT_LT(timer.elapsed(), 20000) << name;
            EXPECT_FALSE(result.failure) << name;
            EXPECT_EQ(recipeCount(m_db) - before, result.imported) << name;
        }
    }

    store::Connection m_db = makeDatabase(QStringLiteral("Bad.mdb"));
};

TEST_F(BadInputTest, HostileFilesImportWithACount)
{
    std::mt19937 random(8);
    QByteArray binary(200'000, '\0');
    for (char& c : binary)
        c = char(random());
    // Each case strains something different: size, missing structure or broken encoding. For
    // example, "header without end marker" runs on for 50,000 ingredient lines with no closing
    // line, and "truncated multi-byte sequences" has UTF-8 characters of two, three and four bytes
    // that each lack the last one. The name only labels failures.
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"binary", binary},
        {"nul bytes", QByteArray(5000, '\0') + kMealMaster + QByteArray(100, '\0') + kMasterCook},
        {"one enormous line", QByteArray(8'000'000, 'x')},
        {"100 000-character lines",
         "MMMMM----- Recipe via Meal-Master (tm) v8.05\n\n      Title: " +
             QByteArray(100'000, 't') + "\n Categories: " + QByteArray(100'000, ',') +
             "\n      Yield: " + QByteArray(100'000, '9') + "\n\n" + QByteArray(100'000, '1') +
             "\n  " + QByteArray(100'000, '/') + "\nMMMMM\n* Exported from MasterCook *\n\n" +
             QByteArray(100'000, 'T') + "\nRecipe By " + QByteArray(100'000, ':') +
             "\nServing Size  :" + QByteArray(100'000, ' ') +
             "Preparation Time :" + "\nCategories    :" + QByteArray(100'000, ',') + "\n" +
             QByteArray(100'000, '-') + "\n" + QByteArray(100'000, '=')},
        {"header without end marker", "MMMMM----- Recipe via Meal-Master (tm) v8.05\n" +
                                          QByteArray("      1 c  flour\n").repeated(50'000)},
        {"marker only", "* Exported from MasterCook *"},
        {"markers only", QByteArray("* Exported from MasterCook *\r\n").repeated(1000)},
        {"truncated multi-byte sequences", "MMMMM----- Recipe via Meal-Master (tm) v8.05\n\n      "
                                           "Title: caf\xC3\n\xE2\x82\n\xF0\x9F\x8D\nMMMMM\n"},
        {"headers only",
         QByteArray("---------- Recipe via Meal-Master (tm) v7.04\n").repeated(1000)},
    };
    for (const auto& c : cases)
        expectWholeImport(c.bytes, c.name);
}

TEST_F(BadInputTest, EveryTruncationOfARecipeImports)
{
    // Two copies in a row let a cut fall inside the first recipe, between the two or inside the
    // second. This is also why at most 2 may be imported.
    for (const QByteArray& file : {kMealMaster + kMealMaster, kMasterCook + kMasterCook}) {
        const ImportKind kind =
            file.startsWith("MMMMM") ? ImportKind::MealMaster : ImportKind::MasterCook;
        // Lengths go up in steps of 7, starting with the empty file at 0.
        for (qsizetype cut = 0; cut <= file.size(); cut += 7) {
            const qint64 before = recipeCount(m_db);
            const ImportResult result = importBytes(file.left(cut), kind);
            EXPECT_LE(result.imported, 2) << cut;
            EXPECT_EQ(recipeCount(m_db) - before, result.imported) << cut;
        }
    }
}

TEST(BadInputReaders, RandomMutationsNeverCrash)
{
    std::mt19937 random(42);
    for (const QByteArray& seed : {kMealMaster, kMasterCook}) {
        for (int round = 0; round < 3000; ++round) {
            // Cycles through one, two and three copies: rounds 0, 1 and 2 give 1, 2 and 3, and
            // round 3 gives 1 again.
            QByteArray bytes = seed.repeated(1 + round % 3);
            const int edits = 1 + int(random() % 12);
            // Makes 1 to 12 edits but stops once the removals have emptied the array, since the
            // modulo by its size below would then divide by zero.
            for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
                const qsizetype at = qsizetype(random() % quint32(bytes.size()));
                switch (random() % 4) {
                case 0:
                    bytes[at] = char(random());
                    break;
                case 1:
                    // Removes 0 to 39 bytes; a count that runs past the end just cuts the array
                    // there.
                    bytes.remove(at, qsizetype(random() % 40));
                    break;
                case 2:
                    // Copies up to 30 bytes from a random place to another, which can repeat
                    // headers or split lines.
                    bytes.insert(at, bytes.mid(qsizetype(random() % quint32(bytes.size())), 30));
                    break;
                default:
                    bytes.insert(at, "\r\n");
                    break;
                }
            }
            // The length is passed along because the mutated bytes may contain NULs.
            const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
            EXPECT_GE(readAllRecipes(data, size_t(bytes.size()), ImportKind::MealMaster), 0);
            EXPECT_GE(readAllRecipes(data, size_t(bytes.size()), ImportKind::MasterCook), 0);
            // Latin-1 turns each byte into one character, so any mutation gives usable text. A
            // size is never below zero; the point is that the call returns.
            EXPECT_GE(pasteIngredients(QString::fromLatin1(bytes), {}).size(), 0);
        }
    }
}

} // namespace
