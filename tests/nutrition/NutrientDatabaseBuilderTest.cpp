/*
 * Builds the nutrient database from text sources, reads it back through SQL and runs recipe
 * analysis on it. The small fixtures write a few records into a temporary folder, call
 * buildNutritionDatabase there, and check what a good build holds and what a refused one leaves
 * behind. The two large fixtures build from the data folder once per suite and give each test its
 * own copy in an install folder, where NutriDLL runs against it. One of them builds from
 * ABBREV.txt alone and keeps that file's order and names, while the other also takes the sources
 * found beside it. Each database is opened with the password it was built with.
 */
#include "nutrition/NutrientDatabaseBuilder.h"

#include "NutritionFixture.h"
#include "nutrition/NutriDLL.h"
#include "nutrition/FoodList.h"
#include "nutrition/NutrientTable.h"
#include "store/Connection.h"
#include "store/DbError.h"

#include <QDir>
#include <QSet>
#include <memory>

using namespace nutrition;

namespace {

// ZESTRA_DATA_DIR must expand to a quoted string literal, because it is joined to the rest of the
// path at compile time.
QString abbrevPath()
{
    return QStringLiteral(ZESTRA_DATA_DIR "/nutrition/ABBREV.txt");
}

TEST(NutrientDatabaseBuilder, SplitsFieldsAndUnwrapsText)
{
    // Carets separate the fields and tildes wrap text. The sample mixes wrapped text, a bare
    // number, nothing between two carets, and an empty pair of tildes, so five carets must give
    // six fields.
    const QStringList fields =
        splitAbbrevLine(QStringLiteral("~01001~^~BUTTER,WITH SALT~^15.87^^~~^~1 cup,  (8 fl oz)~"));
    ASSERT_EQ(fields.size(), 6);
    EXPECT_EQ(fields[0], QStringLiteral("01001"));
    EXPECT_EQ(fields[1], QStringLiteral("BUTTER,WITH SALT"));
    EXPECT_EQ(fields[2], QStringLiteral("15.87"));
    // Nothing between carets and an empty ~~ both come back as null strings, not merely empty
    // ones; isNull() would be false for an empty string that is not null.
    EXPECT_TRUE(fields[3].isNull());
    EXPECT_TRUE(fields[4].isNull());
    // The comma and the double space inside the text survive, so unwrapping takes off the tildes
    // without trimming or simplifying what they hold.
    EXPECT_EQ(fields[5], QStringLiteral("1 cup,  (8 fl oz)"));
}

class BuilderTest : public TempDirTest
{
protected:
    // Each call overwrites the same ABBREV.txt and builds to the same target, so a second call in
    // one test is a rebuild over an existing database. Lines are joined with CRLF, which puts no
    // line end after the last one unless the list ends with an empty string.
    QString build(const QStringList& lines)
    {
        const QString source = path(QStringLiteral("ABBREV.txt"));
        nutrition::testing::writeFile(source, lines.join(QStringLiteral("\r\n")).toLatin1());
        buildNutritionDatabase(source, target(), QStringLiteral("pw"));
        return target();
    }
    QString target() const { return path(QStringLiteral("nutrition.mdb")); }

    // Only the number and the description are set; the other fields keep the defaults of Food, so
    // a test can spoil one field and know that the rest of the line is acceptable.
    static QString line(int ndb, const char* desc)
    {
        nutrition::testing::Food food;
        food.ndb = ndb;
        food.desc = QString::fromLatin1(desc);
        return nutrition::testing::abbrevLine(food);
    }
};

TEST_F(BuilderTest, BadLinesAreRefusedAndLeaveTheOldDatabase)
{
    build({line(1, "OLD FOOD")});
    // The whole file is kept as bytes, so the later comparisons notice a change of any kind and
    // not only changed records.
    const QByteArray before = nutrition::testing::readFile(target());

    // Cutting at the last caret drops the final field together with its separator, which leaves
    // the line exactly one field short.
    QString shortLine = line(2, "SHORT");
    shortLine = shortLine.left(shortLine.lastIndexOf(QLatin1Char('^')));
    // Swaps the digits of 100 for capital letter Os. This relies on the default record holding a
    // field of exactly 100; without one the replace would change nothing, the line would stay
    // valid and the case would report that it was accepted.
    QString badNumber = line(3, "BAD");
    badNumber.replace(QStringLiteral("^100^"), QStringLiteral("^1OO^"));
    const struct
    {
        QStringList lines;
        // Counted from 1, as the error reports it. The bad line comes last in each case, after
        // good ones, so the builder has already read acceptable records when it has to give up.
        int badLine;
    } cases[] = {
        {{line(1, "A"), shortLine}, 2},
        {{line(1, "A"), line(2, "B"), badNumber}, 3},
        {{line(1, "A"), line(2, "")}, 2},
    };
    for (const auto& c : cases) {
        try {
            build(c.lines);
            ADD_FAILURE() << "accepted a bad line " << c.badLine;
        } catch (const AbbrevFormatError& error) {
            // A wrong line number is reported without stopping the loop, so the remaining cases
            // still run and are checked against the same saved bytes.
            EXPECT_EQ(error.line(), c.badLine) << error.what();
        }
        EXPECT_EQ(nutrition::testing::readFile(target()), before);
        // The two files are ABBREV.txt and the old nutrition.mdb. A third would mean that a failed
        // build left its work file behind.
        EXPECT_EQ(QDir(dir()).entryList(QDir::Files).size(), 2); // no leftover temporary file
    }
    // A source that does not exist has no line to blame, so a std::runtime_error is enough here
    // and no line number is checked.
    EXPECT_THROW(
        buildNutritionDatabase(path(QStringLiteral("none.txt")), target(), QStringLiteral("pw")),
        std::runtime_error);
}

TEST_F(BuilderTest, RebuildingReplacesTheDatabase)
{
    build({line(1, "OLD FOOD")});
    // The empty last entry makes the text end with CRLF. That trailing line end must not be taken
    // for a third, malformed record.
    build({line(7, "NEW FOOD"), line(8, "OTHER FOOD"), QString()});
    store::Connection connection = store::Connection::open(target(), QStringLiteral("pw"));
    // Joining all descriptions in one value shows both that the new foods are there in order and
    // that OLD FOOD is gone, so the build replaces the table and does not append to it.
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT group_concat(SHRT_DESC) FROM Nutrition"))
                  .toString(),
              QStringLiteral("NEW FOOD,OTHER FOOD"));
}

// A small table built from all three sources.
class SourcesBuildTest : public BuilderTest
{
protected:
    // Writes the three sources and returns their paths without building. In ABBREV.txt the order
    // is 1057, 1144, 1123, 9999, so the egg comes after the eggnog, and a list naming the egg
    // first gives an order that cannot come from that file. The food list is left to the caller,
    // because it is what the tests vary.
    NutrientSources write(const QByteArray& foodList)
    {
        nutrition::testing::Food egg;
        egg.ndb = 1123;
        egg.desc = QStringLiteral("EGG,WHOLE,RAW,FRESH");
        // The egg is the one food here given a refuse percentage, which makes the adjustment of
        // its weights visible in the built rows.
        egg.refuse = QStringLiteral("12");
        nutrition::testing::Food eggnog;
        eggnog.ndb = 1057;
        eggnog.desc = QStringLiteral("EGGNOG");
        nutrition::testing::Food substitute;
        substitute.ndb = 1144;
        substitute.desc = QStringLiteral("EGG SUBSTITUTE,LIQUID");
        nutrition::testing::Food bare;
        bare.ndb = 9999;
        bare.desc = QStringLiteral("NO MEASURES");
        bare.g1 = QString();
        bare.d1 = QString();
        NutrientSources sources;
        sources.abbrev = path(QStringLiteral("ABBREV.txt"));
        nutrition::testing::writeFile(
            sources.abbrev,
            QStringList{nutrition::testing::abbrevLine(eggnog),
                        nutrition::testing::abbrevLine(substitute),
                        nutrition::testing::abbrevLine(egg), nutrition::testing::abbrevLine(bare)}
                .join(QStringLiteral("\r\n"))
                .toLatin1());
        sources.weights = path(QStringLiteral("WEIGHT.txt"));
        // In the lines below, the fields run: food number, sequence, amount, unit, grams. The egg
        // gets one volume measure and two counted ones, so a count has to be chosen by name; the
        // eggnog gets a cup only, and 1144 and 9999 have no line at all.
        nutrition::testing::writeFile(sources.weights, "~01123~^1^1^~cup (4.86 large eggs)~^243^^\r\n"
                                                       "~01123~^2^1^~large~^50^^\r\n"
                                                       "~01123~^3^1^~medium~^44^^\r\n"
                                                       "~01057~^1^1^~cup~^254^^\r\n");
        sources.foodList = path(QStringLiteral("foods.txt"));
        nutrition::testing::writeFile(sources.foodList, foodList);
        return sources;
    }

    // Returns one string per record in rowid order, which is the order of insertion, with the
    // values joined by bars. A null value turns into an empty string, so an absent measure shows
    // up as two adjacent bars.
    QStringList rows(const QString& columns)
    {
        store::Connection connection = store::Connection::open(target(), QStringLiteral("pw"));
        store::Query query(connection,
                           QStringLiteral("SELECT %1 FROM Nutrition ORDER BY rowid").arg(columns));
        QStringList found;
        while (query.next()) {
            QStringList values;
            // The number of values comes from the commas in the column text: "NDB_NO, SHRT_DESC,
            // SHRT_FOLD" has two commas, so three values are read.
            for (int i = 0; i < columns.count(QLatin1Char(',')) + 1; ++i)
                values << query.value(i).toString();
            found << values.join(QLatin1Char('|'));
        }
        return found;
    }
};

TEST_F(SourcesBuildTest, ListedFoodsFirstUnderTheirNamesWithAVolumeAndACount)
{
    // Each entry holds a food number, the name to store and an optional setting. The bracketed
    // line is accepted without adding a food, and an entry may leave its last part empty, as the
    // eggnog does.
    const NutrientSources sources = write("01123 | EGGS,WHOLE,RAW | count=large\n"
                                          "[keep order]\n"
                                          "01057 | DRINK,EGGNOG |\n");
    // The return value counts the records written: two from the list and the two that it does not
    // name.
    EXPECT_EQ(buildNutritionDatabase(sources, target(), QStringLiteral("pw")), 4);
    // Listed foods come first in list order, then the others in the order of ABBREV.txt. SHRT_FOLD
    // is the lower-case form of the stored name, so for a renamed food it follows the new name:
    // "eggs,whole,raw" and not "egg,whole,raw,fresh".
    EXPECT_EQ(rows(QStringLiteral("NDB_NO, SHRT_DESC, SHRT_FOLD")),
              (QStringList{"1123|EGGS,WHOLE,RAW|eggs,whole,raw", "1057|DRINK,EGGNOG|drink,eggnog",
                           "1144|EGG SUBSTITUTE,LIQUID|egg substitute,liquid",
                           "9999|NO MEASURES|no measures"}));
    // Grams from the weights are raised to include the refuse: with 12 percent, 243 / 0.88 =
    // 276.14 for the cup and 50 / 0.88 = 56.82 for the large egg. Eggnog has no refuse and keeps
    // 254. Without a count= setting the second measure stays empty, and the two foods with no line
    // in the weights come out as 1 oz of 28.35 g.
    EXPECT_EQ(rows(QStringLiteral("GMWT_1, GMWT_DESC1, GMWT_2, GMWT_DESC2, REFUSE_PCT")),
              (QStringList{"276.14|1 cup (4.86 large eggs)|56.82|xx1 large|12",
                           "254|1 cup|||0", "28.35|1 oz|||0", "28.35|1 oz|||0"}));

    // The same table again: a build is reproducible to the byte of its rows.
    const QStringList first = rows(QStringLiteral("*"));
    buildNutritionDatabase(sources, target(), QStringLiteral("pw"));
    EXPECT_EQ(rows(QStringLiteral("*")), first);
}

TEST_F(SourcesBuildTest, AListThatNamesAMissingFoodOrMeasureIsRefused)
{
    build({line(1, "OLD FOOD")});
    const QByteArray before = nutrition::testing::readFile(target());
    // The first list names a food number that ABBREV.txt lacks. The second asks for a count that
    // the weights do not give for the egg, which has cup, large and medium.
    for (const QByteArray& list : {QByteArray("01123 | EGGS |\n02000 | NOT THERE |\n"),
                                   QByteArray("01123 | EGGS | count=jumbo\n")}) {
        try {
            buildNutritionDatabase(write(list), target(), QStringLiteral("pw"));
            ADD_FAILURE() << "accepted " << list.toStdString();
        } catch (const AbbrevFormatError& error) {
            // The faulty entry is the last line of each list and each line ends with a newline, so
            // the newline count is also the number of the bad line: 2 for the first list and 1 for
            // the second.
            EXPECT_EQ(error.line(), list.count('\n'));
        }
        EXPECT_EQ(nutrition::testing::readFile(target()), before);
    }
}

TEST_F(SourcesBuildTest, SourcesBesideTheFileAreUsedWhenThere)
{
    const QString abbrev = path(QStringLiteral("ABBREV.txt"));
    // Nothing has been written yet, so the path is empty: an optional source that is absent is
    // reported that way and is not an error.
    EXPECT_TRUE(sourcesBeside(abbrev).weights.isEmpty());
    write("01123 | EGGS |\n");
    // The same call now finds both files, by their fixed names in the folder of the abbreviated
    // file.
    const NutrientSources found = sourcesBeside(abbrev);
    EXPECT_EQ(found.weights, path(QStringLiteral("WEIGHT.txt")));
    EXPECT_EQ(found.foodList, path(QStringLiteral("foods.txt")));
}

// The whole USDA table, built once for the tests below.
class FullTableTest : public nutrition::testing::InstallFolderTest
{
protected:
    // Building several thousand records for every test would be slow, so it happens once. Only the
    // path of ABBREV.txt is passed here, so no food list renames or reorders the records.
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<QTemporaryDir>();
        s_count =
            buildNutritionDatabase(abbrevPath(), s_dir->filePath(QStringLiteral("full.mdb")),
                                   core::Settings().defaultValue(core::keys::NutritionPassword));
    }
    // Deletes the temporary folder and its database when the suite ends instead of leaving that to
    // the destruction of statics at program exit.
    static void TearDownTestSuite() { s_dir.reset(); }

    // Each test works on its own copy, so nothing it does to the file reaches the next test.
    // QFile::copy does not overwrite, so the install folder must not yet hold a nutrition.mdb.
    void SetUp() override
    {
        InstallFolderTest::SetUp();
        ASSERT_TRUE(QFile::copy(s_dir->filePath(QStringLiteral("full.mdb")),
                                path(QStringLiteral("nutrition.mdb"))));
    }

    store::Connection open() const
    {
        return store::Connection::open(path(QStringLiteral("nutrition.mdb")), password());
    }

    static std::unique_ptr<QTemporaryDir> s_dir;
    static int s_count;
};

std::unique_ptr<QTemporaryDir> FullTableTest::s_dir;
int FullTableTest::s_count = 0;

TEST_F(FullTableTest, RecordsKeepTheFileOrderAndTheirFields)
{
    EXPECT_EQ(s_count, 7413);
    store::Connection connection = open();
    // The first record is 6425 although 1001 is also in the table, so the file is not sorted by
    // food number and the rowid is what preserves its order.
    EXPECT_EQ(
        connection.scalar(QStringLiteral("SELECT NDB_NO FROM Nutrition ORDER BY rowid LIMIT 1"))
            .toInt(),
        6425);
    store::Query butter(connection, QStringLiteral("SELECT * FROM Nutrition WHERE NDB_NO = 1001"));
    ASSERT_TRUE(butter.next());
    EXPECT_EQ(butter.value(QStringLiteral("SHRT_DESC")).toString(),
              QStringLiteral("BUTTER,WITH SALT"));
    EXPECT_DOUBLE_EQ(butter.value(QStringLiteral("energ_kcal")).toDouble(), 717);
    EXPECT_DOUBLE_EQ(butter.value(QStringLiteral("protein")).toDouble(), 0.85);
    EXPECT_DOUBLE_EQ(butter.value(QStringLiteral("tot_lipid")).toDouble(), 81.11);
    EXPECT_DOUBLE_EQ(butter.value(QStringLiteral("FA_Sat")).toDouble(), 51.368);
    EXPECT_DOUBLE_EQ(butter.value(QStringLiteral("carbohydrt")).toDouble(), 0.06);
    EXPECT_DOUBLE_EQ(butter.value(QStringLiteral("Fiber_td")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(butter.value(QStringLiteral("sodium")).toDouble(), 576);
    EXPECT_DOUBLE_EQ(butter.value(QStringLiteral("cholestrl")).toDouble(), 215);
    EXPECT_DOUBLE_EQ(butter.value(QStringLiteral("GMWT_1")).toDouble(), 227);
    EXPECT_EQ(butter.value(QStringLiteral("GMWT_DESC1")).toString(), QStringLiteral("1 cup"));
    EXPECT_DOUBLE_EQ(butter.value(QStringLiteral("GMWT_2")).toDouble(), 14.2);
    EXPECT_EQ(butter.value(QStringLiteral("GMWT_DESC2")).toString(), QStringLiteral("1 tbsp"));
    EXPECT_DOUBLE_EQ(butter.value(QStringLiteral("REFUSE_PCT")).toDouble(), 0);

    // Empty fields stay empty (03049: no saturated fat, fibre or cholesterol; no
    // second measure for 04674).
    store::Query empty(connection, QStringLiteral("SELECT FA_Sat, Fiber_td, cholestrl, sodium "
                                                  "FROM Nutrition WHERE NDB_NO = 3049"));
    ASSERT_TRUE(empty.next());
    // Null means that no value was recorded and must stay distinct from a measured zero, such as
    // the fibre of butter above.
    EXPECT_TRUE(empty.value(0).isNull());
    EXPECT_TRUE(empty.value(1).isNull());
    EXPECT_TRUE(empty.value(2).isNull());
    EXPECT_DOUBLE_EQ(empty.value(3).toDouble(), 357);
    store::Query noSecond(connection, QStringLiteral("SELECT GMWT_2, GMWT_DESC2 FROM Nutrition "
                                                     "WHERE NDB_NO = 4674"));
    ASSERT_TRUE(noSecond.next());
    EXPECT_TRUE(noSecond.value(0).isNull());
    EXPECT_TRUE(noSecond.value(1).isNull());

    // The file opens only with the nutrient database password.
    try {
        store::Connection::open(path(QStringLiteral("nutrition.mdb")), QStringLiteral("other"));
        ADD_FAILURE() << "opened with a wrong password";
    } catch (const store::DbError& error) {
        EXPECT_EQ(error.number(), store::dberr::WrongPassword);
    }
}

TEST_F(FullTableTest, PrefixLookUpsUseTheIndexAndFindWhatAScanFinds)
{
    store::Connection connection = open();
    QString plan;
    // The two bound values are the ends of a range: the prefix itself, and the prefix with its
    // last letter moved on by one, from r to s. A range of this kind can be answered from an
    // ordered index.
    store::Query explain(connection, QStringLiteral("EXPLAIN QUERY PLAN ") + prefixSearchSql(),
                         {QStringLiteral("butter"), QStringLiteral("buttes")});
    // Column 3 of SQLite's query plan holds the readable description of a step. The steps are
    // gathered into one text because the number of rows is up to SQLite.
    while (explain.next())
        plan += explain.value(3).toString() + QLatin1Char('\n');
    EXPECT_TRUE(plan.contains(QStringLiteral("USING INDEX")) &&
                plan.contains(QStringLiteral("ShrtFold")))
        << plan.toStdString();

    // Every description's first one, two and three characters, plus a few
    // prefixes with spaces, apostrophes, digits and signs, against a plain scan.
    QStringList descriptions;
    store::Query all(connection, QStringLiteral("SELECT SHRT_DESC FROM Nutrition ORDER BY rowid"));
    while (all.next())
        descriptions << all.value(0).toString();
    // The empty prefix must match every food and zzzz is there for a search without a hit. The
    // percent sign and the underscore are wildcards in LIKE but must count as plain characters
    // here, and "Butter,W" checks that case is ignored. Being a set, it drops the many repeated
    // beginnings added below.
    QSet<QString> prefixes = {QString(),
                              QStringLiteral("confectioner "),
                              QStringLiteral("100%"),
                              QStringLiteral("Butter,W"),
                              QStringLiteral("campbell's"),
                              QStringLiteral("zzzz"),
                              QStringLiteral("b_tter")};
    for (const QString& desc : descriptions)
        for (int n = 1; n <= 3; ++n)
            prefixes << desc.left(n).toLower();

    const NutrientTable table(connection);
    // Stops the test if the table does not report its folded index, since the comparisons below
    // are meant to exercise look-ups through it.
    ASSERT_TRUE(table.hasFoldedIndex());
    // The scan walks the descriptions in rowid order and whole lists are compared, so a look-up
    // has to return the same foods in the same order, not merely the same set.
    for (const QString& prefix : prefixes) {
        QStringList scanned;
        for (const QString& desc : descriptions) {
            if (desc.startsWith(prefix, Qt::CaseInsensitive))
                scanned << desc;
        }
        QStringList found;
        for (const Candidate& candidate : table.startingWith(prefix))
            found << candidate.shrtDesc;
        ASSERT_EQ(found, scanned) << prefix.toStdString();
    }
}

TEST_F(FullTableTest, WholeRecipe)
{
    // Two servings. Each line's record, its grams and why:
    //   0  1 c butter         BUTTER,WITH SALT (first of the equal best)  "1 cup" 227 g
    //   1  1/2 c molasses     MOLASSES                                    337.16 x 0.5 = 168.58 g
    //   2  2 eggs             EGG,WHOLE,RAW,FRESH (hints Fresh and Raw)   no count, fillet or
    //                         steak in "1 cup,  (4.86 large eggs)" / "1 extra large": 0 g
    //   3  1/4 t salt         SALT,TABLE  "1 cup" 292 x 0.022222223 x 0.25 = 1.6222 g
    //   4  1 c milk           MILK,FILLED,FLUID,... (first "MILK" record)  "1 cup" 244 g
    //   5  heading
    //   6  1 tb sugar         SUGARS,BROWN: both "1 cup,  packed" (220 g) and "1 cup,
    //                         unpacked" (145 g) name a cup; no comma in "sugar": the
    //                         first, 220 x 0.0666667 = 14.6667 g
    //   7  zzzq               no match
    // Per 100 g (energy, protein, fat, saturated, carbohydrate, fibre, sodium,
    // cholesterol) from the file:
    //   butter   717  0.85 81.11 51.368  0.06 0   576 215
    //   molasses 290  0     0.10  0.018 74.73 0    37   0
    //   salt       0  0     0     0      0    0 38758   0
    //   milk      63  3.33  3.46  0.768  4.74 0    57   2
    //   sugar    380  0.12  0     0     98.09 0    28   0
    const double butter = 227, molasses = 168.58, salt = 292 * 0.022222223 * 0.25, milk = 244,
                 sugar = 220 * 0.0666667;
    // Each sum is a value per 100 g times the grams of its line; dividing by 200 covers both the
    // 100 g basis and the two servings. The eggs weigh 0 g and so appear in no sum. Salt counts
    // only towards sodium: 38758 x 1.6222 / 200 is about 314 of the 1070.91.
    const double expected[8] = {
        (717 * butter + 290 * molasses + 63 * milk + 380 * sugar) / 200,              // 1162.96
        (0.85 * butter + 3.33 * milk + 0.12 * sugar) / 200,                           // 5.036
        (81.11 * butter + 0.1 * molasses + 3.46 * milk) / 200,                        // 96.365
        (51.368 * butter + 0.018 * molasses + 0.768 * milk) / 200,                    // 59.255
        (0.06 * butter + 74.73 * molasses + 4.74 * milk + 98.09 * sugar) / 200,       // 76.034
        0,                                                                            // 0
        (576 * butter + 37 * molasses + 38758 * salt + 57 * milk + 28 * sugar) / 200, // 1070.91
        (215 * butter + 2 * milk) / 200,                                              // 246.465
    };

    NutriDLL dll;
    NutrientTotals totals{};
    LineStatusList lines{};
    // Each recipe line is a quantity, a tilde, a unit padded to two characters, the ingredient and
    // a closing tilde. Quantities are in twentieths: 20 is 1, 10 is 1/2, 40 is 2 and 5 is 1/4.
    // Thus "40~eaeggs~" means 2 eggs and "20~tbsugar~" 1 tablespoon of sugar. The heading has
    // quantity 0 and a blank unit.
    const QString text = QStringLiteral("20~c butter~10~c molasses~40~eaeggs~5~t salt~20~c milk~"
                                        "0~  *** Topping ***~20~tbsugar~20~eazzzq~");
    EXPECT_EQ(dll.Analyse_Nutrients(text, totals, 2, lines, QStringLiteral("Bake")),
              status::SomeUnmatched);
    // Holds the zero-based positions of the unmatched lines, with -1 in the unused places. The
    // heading at 5 is not listed, and neither are the eggs, which found a record but no usable
    // weight.
    const LineStatusList unmatched = {7, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_EQ(lines, unmatched);
    // The tolerance is relative above 1 and absolute below it: about 0.116 for the energy of
    // 1162.96, but 0.0001 for the fibre, where a purely relative one would be zero.
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(totals[size_t(i)], expected[i], 1e-4 * std::max(1.0, expected[i])) << i;
    // The log carries the title, then one line per ingredient with its position in the recipe. The
    // heading is left out but still uses up its number, so 4 is followed by 6.
    EXPECT_EQ(nutrition::testing::readFile(path(QStringLiteral("nutri.txt"))),
              QByteArray("*** Bake\r\n"
                         "0 BUTTER,WITH SALT\r\n"
                         "1 MOLASSES\r\n"
                         "2 EGG,WHOLE,RAW,FRESH\r\n"
                         "3 SALT,TABLE\r\n"
                         "4 MILK,FILLED,FLUID,W/BLEND OF HYDR VEG OILS\r\n"
                         "6 SUGARS,BROWN\r\n"
                         "7 zzzq  could not be matched\r\n"
                         "\r\n"
                         "\r\n"));
}

} // namespace

// The table the installer builds from data/: the foods recipes use most are
// found under the words recipes use, in their everyday form, and weighed.
class ShippedTableTest : public nutrition::testing::InstallFolderTest
{
protected:
    // Unlike the suite above, this one passes every source found beside ABBREV.txt, so the weights
    // and the food list shape the names, the order and the measures being tested.
    static void SetUpTestSuite()
    {
        s_shipped = std::make_unique<QTemporaryDir>();
        buildNutritionDatabase(sourcesBeside(abbrevPath()),
                               s_shipped->filePath(QStringLiteral("nutrition.mdb")),
                               core::Settings().defaultValue(core::keys::NutritionPassword));
    }
    static void TearDownTestSuite() { s_shipped.reset(); }

    void SetUp() override
    {
        InstallFolderTest::SetUp();
        ASSERT_TRUE(QFile::copy(s_shipped->filePath(QStringLiteral("nutrition.mdb")),
                                path(QStringLiteral("nutrition.mdb"))));
    }

    static std::unique_ptr<QTemporaryDir> s_shipped;
};

std::unique_ptr<QTemporaryDir> ShippedTableTest::s_shipped;

TEST_F(ShippedTableTest, EverydayLinesFindTheirFoodAndWeigh)
{
    // Lines use the same form as in the recipe test, with 20 standing for one. A tablespoon is
    // taken as 1/15 of a cup, so olive oil at 216 g a cup gives 14.4 g. Two eggs written as 40
    // must give 100 g, twice the single large egg, and different wordings such as "sugar" and
    // "white sugar" must reach the same record.
    const struct
    {
        const char* line;
        int ndb;
        double grams;
    } cases[] = {
        {"20~c all-purpose flour~", 20081, 125},
        {"20~c flour~", 20081, 125},
        {"20~c bread flour~", 20083, 137},
        {"20~c whole wheat flour~", 20080, 120},
        {"20~tsbaking soda~", 18372, 4.6},
        {"20~tsbaking powder~", 18369, 4.6},
        {"20~c chocolate chips~", 19080, 168},
        {"20~c sugar~", 19335, 200},
        {"20~c brown sugar~", 19334, 220},
        {"20~c firmly packed brown sugar~", 19334, 220},
        {"40~eaeggs~", 1123, 100},
        {"20~lgegg~", 1123, 50},
        {"20~  egg yolk~", 1125, 17},
        {"20~c butter~", 1001, 227},
        {"20~stbutter~", 1001, 113},
        {"20~c milk~", 1077, 244},
        {"20~tbolive oil~", 4053, 216 / 15.0},
        {"20~tbvegetable oil~", 4044, 218 / 15.0},
        {"40~x garlic cloves~", 11215, 6},
        {"20~mdonion~", 11282, 110},
        {"20~c chopped onion~", 11282, 160},
        {"20~tsground cinnamon~", 2010, 2.6},
        {"20~tsblack pepper~", 2030, 2.1},
        {"20~tsPepper~", 2030, 2.1},
        {"20~  green pepper~", 11333, 119},
        {"20~tssalt~", 2047, 6.5},
        {"20~lbground beef~", 23572, 454.4},
        {"20~c white sugar~", 19335, 200},
        {"20~tbwhite vinegar~", 2053, 238 / 15.0},
        {"20~c dry white wine~", 14106, 235.2},
        {"20~  lemon~", 9150, 58},
        {"20~tblemon juice~", 9152, 244 / 15.0},
        {"20~c sour cream~", 1056, 230},
        {"20~c cheddar cheese~", 1009, 132},
        {"20~pkdry yeast~", 18375, 7},
        {"20~  bay leaf~", 2004, 0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Declared before the analyser that receives its address, so it is destroyed after it.
        std::vector<LineExplanation> lines;
        NutrientTotals totals{};
        LineStatusList unmatched{};
        NutriDLL dll;
        // Has to come before the analysis, which then fills the list with the record, measure and
        // grams chosen for the line.
        dll.explainTo(&lines);
        ASSERT_EQ(dll.Analyse_Nutrients(QString::fromLatin1(c.line), totals, 1, unmatched, {}),
                  status::AllMatched);
        // Checked with ASSERT because the lines after it read element 0, which must exist.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].ndbNo.toInt(), c.ndb) << lines[0].shrtDesc.toStdString();
        // Allows 2 percent plus 0.01 g. The fixed part matters for light foods: the bay leaf of
        // 0.2 g gets 0.014 g of room, while a pound of beef gets about 9.1 g.
        EXPECT_NEAR(lines[0].grams, c.grams, 0.02 * c.grams + 0.01)
            << lines[0].measure.toStdString();
    }
}
