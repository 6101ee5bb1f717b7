#include "nutrition/NutriDLL.h"

#include "NutritionFixture.h"
#include "nutrition/NutrientTable.h"
#include "store/Catalog.h"
#include "store/Connection.h"

#include <cmath>

using namespace nutrition;
using nutrition::testing::Food;

namespace {

struct Result
{
    qint16 status = -100;
    NutrientTotals totals{};
    LineStatusList lines{};
};

// Nutrients of the foods whose totals the tests add up by hand.
const std::array<QString, 8> kAllPurpose = {"364",   "10.33", "0.98", "0.155",
                                            "76.31", "2.7",   "2",    "0"};
const std::array<QString, 8> kButter = {"717",  "0.85", "81.11", "51.368",
                                        "0.06", "0",    "576",   "215"};
const std::array<QString, 8> kMolasses = {"290", "0", "0.1", "0.018", "74.73", "0", "37", "0"};

// A dozen foods, one or two for each matching rule, then fifty-five cheeses of
// which the fifty-third is the one a line asks for.
std::vector<Food> fixtureFoods()
{
    std::vector<Food> foods = {
        {1001, "BUTTER,WITH SALT", kButter, "227", "1 cup", "14.2", "1 tbsp", "0"},
        {1145, "BUTTER,WITHOUT SALT", kButter, "227", "1 cup", "14.2", "1 tbsp", "0"},
        {20011, "FLOUR,RYE", {}, "128", "1 cup", "", "", "0"},
        {20081, "FLOUR,WHEAT,ALL-PURPOSE", kAllPurpose, "125", "1 cup", "", "", "0"},
        {11282, "ONIONS,RAW", {}, "160", "1 cup, chopped", "115", "1 cup, sliced", "10"},
        {11291, "ONION GREENS,RAW", {}, "100", "1 cup, chopped", "15", "1 tbsp", "4"},
        {19304, "MOLASSES", kMolasses, "337", "1 cup", "20", "1 tbsp", "0"},
        {19336, "CONFECTIONER SUGAR,POWDERED", {}, "120", "1 cup", "", "", "0"},
        {19079, "CONFECTIONER'S COATING,YOGURT", {}, "170", "1 cup", "", "", "0"},
        {8001, "100% BRAN CEREAL", {}, "66", "1 cup", "", "", "0"},
        {13001, "OX,RAW", {}, "100", "1 cup", "", "", "0"},
        {13002, "TAIL,BEEF", {}, "100", "1 cup", "", "", "0"},
        {2047,
         "SALT,TABLE",
         {"0", "", "", "", "", "", "38758", ""},
         "6",
         "1 teaspoon",
         "",
         "",
         "0"},
    };
    for (Food& food : foods) {
        if (food.nutrients[0].isNull())
            food.nutrients = Food().nutrients;
    }
    for (int i = 1; i <= 55; ++i) {
        const QString desc =
            i == 53 ? QStringLiteral("CHEESE,GOUDA") : QStringLiteral("CHEESE,KIND %1").arg(i);
        foods.push_back({1500 + i, desc, Food().nutrients, "28", "1 oz", "", "", "0"});
    }
    return foods;
}

class NutriDLLTest : public nutrition::testing::InstallFolderTest
{
protected:
    Result analyse(const QString& text, float servings = 1, const QString& name = {})
    {
        Result result;
        result.totals.fill(0);
        result.lines.fill(42);
        NutriDLL dll;
        result.status = dll.Analyse_Nutrients(text, result.totals, servings, result.lines, name);
        EXPECT_EQ(dll.cnnObj(), nullptr);
        return result;
    }

    QString tracePath() const { return path(QStringLiteral("nutri.txt")); }

    // The trace lines of one single-line analysis, without the heading and the
    // two closing lines.
    QString choiceFor(const QString& words)
    {
        QFile::remove(tracePath());
        analyse(QStringLiteral("20~c ") + words + QLatin1Char('~'), 1, QStringLiteral("x"));
        QStringList lines = QString::fromLatin1(nutrition::testing::readFile(tracePath()))
                                .split(QStringLiteral("\r\n"));
        return lines.mid(1, lines.size() - 4).join(QLatin1Char('|'));
    }

    static QString lines(int count, const QString& line)
    {
        QString text;
        for (int i = 0; i < count; ++i)
            text += line;
        return text;
    }
};

TEST_F(NutriDLLTest, MatchingRules)
{
    buildTable(fixtureFoods());
    const struct
    {
        const char* words;
        const char* trace;
    } cases[] = {
        // Both butters score 2; the earlier record wins.
        {"butter, softened", "0 BUTTER,WITH SALT"},
        // Nothing under "all-purpose"; found through the second word and scored
        // with "flour", "all-purpose".
        {"all-purpose flour", "0 FLOUR,WHEAT,ALL-PURPOSE"},
        {"flour", "0 FLOUR,RYE"},
        // A one-word line without candidates: no second search.
        {"zzzz", "0 zzzz  could not be matched"},
        // Runs of spaces are reduced in the words the trace shows.
        {"zz   zz", "0 zz zz  could not be matched"},
        {"Green Onions, sliced", "0 ONION GREENS,RAW"},
        {"onions, sliced", "0 ONIONS,RAW"},
        // The plural rule takes the s off molasses; the search still finds it.
        {"molasses", "0 MOLASSES"},
        // The apostrophe is searched as a space (and the s went as a plural).
        {"Confectioner's sugar", "0 CONFECTIONER SUGAR,POWDERED"},
        // Percent signs and underscores are data, not patterns.
        {"100% bran", "0 100% BRAN CEREAL"},
        {"100_ bran", "0 100_ bran  could not be matched"},
        {"butte%", "0 butte%  could not be matched"},
        {"b_tter", "0 b_tter  could not be matched"},
        // A two-letter second word never matches; the third word is tried.
        {"zzz ox tails", "0 TAIL,BEEF"},
        {"zzz ox", "0 zzz ox  could not be matched"},
        // Fifty-five candidates are all scored.
        {"cheese, gouda", "0 CHEESE,GOUDA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(choiceFor(QString::fromLatin1(c.words)), QString::fromLatin1(c.trace)) << c.words;
}

TEST_F(NutriDLLTest, ExplainsEveryAnalysedLine)
{
    buildTable(fixtureFoods());
    std::vector<LineExplanation> lines;
    NutrientTotals totals{};
    LineStatusList unmatched{};
    NutriDLL dll;
    dll.explainTo(&lines);
    const QString text = QStringLiteral("20~c butter, melted~0~  *** Glaze ***~10~tbmolasses~"
                                        "20~pkmolasses~20~eazzzq~20~lbbutter~20~pnsalt~");
    ASSERT_EQ(dll.Analyse_Nutrients(text, totals, 1, unmatched, {}), status::SomeUnmatched);
    const struct
    {
        int line;
        const char* unit;
        bool matched;
        int ndb;
        double grams;
        const char* measure;
    } expected[] = {
        {0, "c ", true, 1001, 227, "1 cup = 227 g"},
        // "1 tbsp" names no measure word: the cup weighs the tablespoon.
        {2, "tb", true, 19304, 337 * 0.0666667 * 0.5, "1 cup = 337 g"},
        {3, "pk", true, 19304, 227.2, "a package counted as 227.2 g"},
        {4, "ea", false, 0, 0, ""},
        {5, "lb", true, 1001, 454.4, "28.4 g to the ounce"},
        {6, "pn", true, 2047, 0, "no weight for this unit"},
    };
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].line, expected[i].line);
        EXPECT_EQ(lines[i].unit, QString::fromLatin1(expected[i].unit));
        EXPECT_EQ(lines[i].matched, expected[i].matched);
        EXPECT_EQ(lines[i].ndbNo.toInt(), expected[i].ndb);
        EXPECT_NEAR(lines[i].grams, expected[i].grams, 0.01);
        EXPECT_EQ(lines[i].measure, QString::fromLatin1(expected[i].measure));
    }
    EXPECT_EQ(lines[3].words, QStringLiteral("zzzq "));

    // A refuse is named; a later call starts a fresh explanation.
    dll.Analyse_Nutrients(QStringLiteral("20~c onions~"), totals, 1, unmatched, {});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].measure, QStringLiteral("1 cup, chopped = 160 g, less 10 % refuse"));
}

TEST_F(NutriDLLTest, TotalsPerServing)
{
    buildTable(fixtureFoods());
    // Four servings of:
    //   1.5 c all-purpose flour: 1.5 x 125 g ("1 cup")                   = 187.5 g
    //   2 T butter: one cup is 0.0666667 tablespoons' worth of "1 cup"
    //     227 g x 0.0666667 = 15.1333 g a tablespoon ("1 tbsp" is no
    //     measure word), x 2                                              = 30.2667 g
    //   a heading line, which adds nothing
    //   0.5 c molasses: 0.5 x 337 g                                       = 168.5 g
    const QString text = QStringLiteral(
        "30~c all-purpose flour~40~T butter, softened~0~  *** Glaze ***~10~c molasses~");
    const Result result = analyse(text, 4);
    EXPECT_EQ(result.status, status::AllMatched);
    EXPECT_EQ(result.lines[0], -1);

    const double flour = 187.5, butter = 227 * 0.0666667 * 2, molasses = 168.5;
    // Per serving: (value per 100 g x grams / 100) / 4, field by field.
    const double expected[8] = {
        (364 * flour + 717 * butter + 290 * molasses) / 400,        // about 347.04 kcal
        (10.33 * flour + 0.85 * butter + 0 * molasses) / 400,       // about 4.907 g
        (0.98 * flour + 81.11 * butter + 0.1 * molasses) / 400,     // about 6.639 g
        (0.155 * flour + 51.368 * butter + 0.018 * molasses) / 400, // about 3.967 g
        (76.31 * flour + 0.06 * butter + 74.73 * molasses) / 400,   // about 67.255 g
        (2.7 * flour + 0 * butter + 0 * molasses) / 400,            // about 1.266 g
        (2 * flour + 576 * butter + 37 * molasses) / 400,           // about 60.108 mg
        (0 * flour + 215 * butter + 0 * molasses) / 400,            // about 16.268 mg
    };
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(result.totals[size_t(i)], expected[i], 1e-4 * std::max(1.0, expected[i])) << i;

    // The totals are only added to; a servings value of 0 counts as one serving.
    const Result one = analyse(text, 1);
    const Result none = analyse(text, 0);
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(one.totals[size_t(i)], 4 * expected[i], 1e-4 * std::max(1.0, expected[i]));
        EXPECT_EQ(none.totals[size_t(i)], one.totals[size_t(i)]);
    }
}

TEST_F(NutriDLLTest, EmptyFieldsAddNothingAndTotalsAreOnlyAddedTo)
{
    buildTable(fixtureFoods());
    NutrientTotals totals;
    totals.fill(1);
    LineStatusList lines{};
    NutriDLL dll;
    // 1 t salt: 6 g; only energy (0) and sodium (38758 mg per 100 g) are filled.
    EXPECT_EQ(dll.Analyse_Nutrients(QStringLiteral("20~t salt~"), totals, 1, lines, {}), 0);
    const NutrientTotals expected = {1, 1, 1, 1, 1, 1, 1 + 38758 * 0.06, 1};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(totals[size_t(i)], expected[size_t(i)], 1e-3) << i;
}

TEST_F(NutriDLLTest, LinesWithoutWeightOrWithoutWordsAreNotListed)
{
    buildTable(fixtureFoods());
    // A heading, a zero quantity, empty words, a unit that weighs nothing and a
    // quantity field that is no number: nothing is added and nothing listed.
    const Result result =
        analyse(QStringLiteral("0~  *** Dough ***~0~c butter~20~c ~20~pnbutter~abc~c butter~"));
    EXPECT_EQ(result.status, status::AllMatched);
    EXPECT_EQ(result.lines[0], -1);
    for (const double total : result.totals)
        EXPECT_EQ(total, 0);

    const Result empty = analyse(QString());
    EXPECT_EQ(empty.status, status::AllMatched);
}

TEST_F(NutriDLLTest, UnmatchedLineList)
{
    buildTable(fixtureFoods());
    const QString hit = QStringLiteral("20~c butter~");
    const QString miss = QStringLiteral("20~c zzzz~");

    const Result two = analyse(hit + hit + hit + miss + hit + hit + hit + miss + hit);
    EXPECT_EQ(two.status, status::SomeUnmatched);
    const LineStatusList expectTwo = {3, 7, -1, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_EQ(two.lines, expectTwo);

    const Result ten = analyse(lines(10, miss) + hit);
    const LineStatusList expectTen = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(ten.lines, expectTen);

    // The first nine, then the last one; no -1.
    const Result twelve = analyse(lines(12, miss));
    const LineStatusList expectTwelve = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11};
    EXPECT_EQ(twelve.lines, expectTwelve);
}

TEST_F(NutriDLLTest, OnlyTheFirstHundredLinesAreAnalysed)
{
    buildTable(fixtureFoods());
    const QString miss = QStringLiteral("20~c zzzz~");
    for (const int count : {105, 500}) {
        const Result result = analyse(lines(count, miss));
        EXPECT_EQ(result.status, status::SomeUnmatched);
        EXPECT_EQ(result.lines[9], 99) << count;
    }
    // The hundred-and-first line is read but never analysed.
    const Result hundredOne = analyse(lines(100, QStringLiteral("20~c butter~")) + miss);
    EXPECT_EQ(hundredOne.status, status::AllMatched);
}

TEST_F(NutriDLLTest, HugeWordsAreHandled)
{
    buildTable(fixtureFoods());
    const QString word(10000, QLatin1Char('q'));
    const Result result = analyse(QStringLiteral("20~c ") + word + QStringLiteral(" ") + word +
                                  QStringLiteral(", ") + word + QStringLiteral("~20~c butter~"));
    EXPECT_EQ(result.status, status::SomeUnmatched);
    EXPECT_EQ(result.lines[0], 0);
    EXPECT_GT(result.totals[0], 0);
}

TEST_F(NutriDLLTest, TraceLines)
{
    buildTable(fixtureFoods());
    const QString text =
        QStringLiteral("20~c butter, melted~0~  *** Sauce ***~10~eazzzz~30~c all-purpose flour~");
    analyse(text, 2, QStringLiteral("Supper"));
    analyse(text, 2, QStringLiteral("Supper"));
    const QByteArray block = "*** Supper\r\n"
                             "0 BUTTER,WITH SALT\r\n"
                             "2 zzzz  could not be matched\r\n"
                             "3 FLOUR,WHEAT,ALL-PURPOSE\r\n"
                             "\r\n"
                             "\r\n";
    EXPECT_EQ(nutrition::testing::readFile(tracePath()), block + block);

    // No recipe name: no trace.
    QFile::remove(tracePath());
    analyse(text, 2);
    EXPECT_FALSE(QFile::exists(tracePath()));

    // An empty text with a name: the heading and the two empty lines.
    analyse(QString(), 1, QStringLiteral("Nothing"));
    EXPECT_EQ(nutrition::testing::readFile(tracePath()), QByteArray("*** Nothing\r\n\r\n\r\n"));
}

TEST_F(NutriDLLTest, MissingDatabase)
{
    NutriDLL dll;
    NutrientTotals totals;
    totals.fill(5);
    LineStatusList lines;
    lines.fill(42);
    const qint16 result =
        dll.Analyse_Nutrients(QStringLiteral("20~c zzzz~"), totals, 1, lines, QStringLiteral("R"));
    EXPECT_EQ(result, status::DatabaseMissing);
    NutrientTotals untouchedTotals;
    untouchedTotals.fill(5);
    LineStatusList untouchedLines;
    untouchedLines.fill(42);
    EXPECT_EQ(totals, untouchedTotals);
    EXPECT_EQ(lines, untouchedLines);
    // The heading only: no closing lines when the database is missing.
    EXPECT_EQ(nutrition::testing::readFile(tracePath()), QByteArray("*** R\r\n"));

    // Without an install folder nothing is looked up and no trace is written.
    setSetting(core::keys::Install, QString());
    EXPECT_EQ(
        dll.Analyse_Nutrients(QStringLiteral("20~c zzzz~"), totals, 1, lines, QStringLiteral("R")),
        status::DatabaseMissing);
}

TEST_F(NutriDLLTest, DatabaseFailuresGiveTheirOwnStatus)
{
    const QString text = QStringLiteral("20~c butter~");
    const QString db = path(QStringLiteral("nutrition.mdb"));

    nutrition::testing::writeFile(db, QByteArray(4096, 'x'));
    EXPECT_EQ(analyse(text).status, status::DatabaseFailure) << "damaged file";

    QFile::remove(db);
    buildTable(fixtureFoods());
    setSetting(core::keys::NutritionPassword, QStringLiteral("wrong"));
    EXPECT_EQ(analyse(text).status, status::DatabaseFailure) << "wrong password";
    setSetting(core::keys::NutritionPassword, password());
    EXPECT_EQ(analyse(text).status, status::AllMatched);

    // A table without one of the nutrient fields.
    QFile::remove(db);
    {
        store::createDatabaseFile(db, password());
        store::Connection connection = store::Connection::open(db, password());
        store::TableDef table = nutritionTableDef();
        table.columns.erase(table.columns.begin() + 12); // Fiber_td
        store::Catalog(connection).createTable(table);
        connection.execute(QStringLiteral("INSERT INTO Nutrition (NDB_NO, SHRT_DESC, GMWT_1, "
                                          "GMWT_DESC1, SHRT_FOLD) VALUES (1, 'BUTTER', 227, "
                                          "'1 cup', 'butter')"));
    }
    const Result missingField = analyse(QStringLiteral("20~c zzzz~") + text);
    EXPECT_EQ(missingField.status, status::DatabaseFailure) << "missing field";
    EXPECT_EQ(missingField.lines[0], 0); // the line before the failure was listed
}

TEST_F(NutriDLLTest, TableWithoutTheFoldedDescriptionIsSearchedToo)
{
    // A nutrient table made elsewhere, with the fields the analysis reads only.
    const QString db = path(QStringLiteral("nutrition.mdb"));
    store::createDatabaseFile(db, password());
    store::Connection connection = store::Connection::open(db, password());
    store::TableDef table = nutritionTableDef();
    table.columns.pop_back();
    table.indexes.pop_back();
    store::Catalog(connection).createTable(table);
    for (const auto& [ndb, desc] : {std::pair{1, "MARGARINE"}, std::pair{2, "BUTTER,WITH SALT"},
                                    std::pair{3, "Butter,whipped"}})
        connection.execute(QStringLiteral("INSERT INTO Nutrition (NDB_NO, SHRT_DESC, GMWT_1, "
                                          "GMWT_DESC1, REFUSE_PCT, energ_kcal) "
                                          "VALUES (?, ?, 100, '1 cup', 0, 700)"),
                           {ndb, QString::fromLatin1(desc)});
    EXPECT_FALSE(NutrientTable(connection).hasFoldedIndex());
    connection.close();

    EXPECT_EQ(choiceFor(QStringLiteral("butter")), QStringLiteral("0 BUTTER,WITH SALT"));
    EXPECT_EQ(choiceFor(QStringLiteral("Butter, whipped")), QStringLiteral("0 Butter,whipped"));
    const Result result = analyse(QStringLiteral("20~c butter~"));
    EXPECT_NEAR(result.totals[0], 700, 1e-6);
}

} // namespace
