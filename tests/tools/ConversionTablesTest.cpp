/*
 * Builds the conversion database from `conversion.txt` and checks its tables, its numbers and its
 * failures. `built()` puts the database in the test's own temporary folder, `readConversionTable`
 * returns the cells as text, and `amount` and `measure` turn that text into numbers that can be
 * compared. The numeric checks recompute one column from another instead of repeating expected
 * values. Broken sources go through `writeSource`, which must run before the build that reads
 * them.
 */
#include "store/DbError.h"
#include "tools/ConversionTables.h"
#include "support/SqliteShell.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <map>

using namespace tools;

namespace {

// The macro has to be a string literal, since it is joined to the file name at compile time.
const QString kSource = QStringLiteral(ZESTRA_DATA_DIR "/conversion.txt");

class ConversionTablesTest : public TempDirTest
{
protected:
    // The first call in a test builds the file and later calls return the same path. Each test has
    // a fixture and folder of its own, so no test sees another's database.
    QString built()
    {
        const QString file = path(kConversionFile);
        // Needed because `buildConversionDatabase` returns false for a file that already exists,
        // which would fail the expectation on a second call.
        if (!QFileInfo::exists(file)) {
            EXPECT_TRUE(buildConversionDatabase(kSource, file));
        }
        return file;
    }

    // Opening for writing truncates, so each call replaces the previous source. The text is
    // flushed when `file` goes out of scope, before the caller starts a build.
    void writeSource(const QByteArray& text)
    {
        QFile file(path(QStringLiteral("source.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
};

// "3½" -> 3.5, "⅔" -> 0.667, "17.6" -> 17.6.
double amount(const QString& text)
{
    static const std::map<QChar, double> fractions = {
        {QChar(0xBC), 0.25}, {QChar(0xBD), 0.5},       {QChar(0xBE), 0.75},
        {QChar(0x2153), 1.0 / 3}, {QChar(0x2154), 2.0 / 3}, {QChar(0x215B), 0.125}};
    double value = 0;
    QString digits = text;
    // Only the last character can be a fraction: "3½" gives 0.5 and leaves "3", while "½" alone
    // leaves nothing and counts as 0.5. The empty check must come first, as `back()` needs a
    // character.
    if (!digits.isEmpty() && fractions.count(digits.back())) {
        value = fractions.at(digits.back());
        digits.chop(1);
    }
    return value + (digits.isEmpty() ? 0 : digits.toDouble());
}

// The sum of "number unit" pairs at the start of a measure, in the unit of
// `units` whose factor is 1 ("2 lb 3¼ oz" -> 35.25 oz); NaN when the text
// does not begin with one.
double measure(const QString& text, const std::map<QString, double>& units)
{
    QStringList names;
    for (const auto& [name, factor] : units)
        names << QRegularExpression::escape(name);
    // Longest names first, so that "British pint" wins over "pint".
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    // The anchor makes each pair start where the last one ended. The closing `\b` demands a whole
    // unit name: "2 pints" does not match when the map knows only "pint".
    const QRegularExpression pair(QStringLiteral("^\\s*([0-9.]*[\u00BC\u00BD\u00BE\u2153\u2154\u215B]?)\\s+(%1)\\b")
                                      .arg(names.join(QLatin1Char('|'))));
    double total = 0;
    int pairs = 0;
    QString rest = text;
    for (;;) {
        const QRegularExpressionMatch m = pair.match(rest);
        // The number part of the pattern may be empty, so a unit with no number before it can
        // match; that ends the sum as well.
        if (!m.hasMatch() || m.captured(1).isEmpty())
            break;
        // `at` cannot miss, because the pattern is made of the map's own keys. For "2 lb 3¼ oz"
        // the passes add 2 × 16 and 3.25 × 1.
        total += amount(m.captured(1)) * units.at(m.captured(2));
        rest = rest.mid(m.capturedEnd());
        ++pairs;
    }
    // Counting pairs keeps a real "0 g", which is 0, apart from text without a measure.
    return pairs > 0 ? total : std::nan("");
}

} // namespace

TEST_F(ConversionTablesTest, TheInstalledFileHoldsTheFiveTablesAndTheShellReadsThem)
{
    const QString file = built();
    expectOpensInTheShell(file);
    for (const ConversionTableInfo& info : conversionTables()) {
        SCOPED_TRACE(info.table().toStdString());
        const TableRows content = readConversionTable(file, info.table());
        EXPECT_EQ(content.columns.size(), qsizetype(info.widthsTwips.size()));
        EXPECT_GE(content.rows.size(), 12u);
        EXPECT_LE(content.rows.size(), 40u);
        for (const QStringList& row : content.rows) {
            EXPECT_EQ(row.size(), content.columns.size());
            EXPECT_FALSE(row[0].trimmed().isEmpty());
        }
        // The shell counts the rows independently of the program's own reader, so rows the reader
        // dropped would show up here.
        EXPECT_EQ(shellSql(file, QStringLiteral("SELECT count(*) FROM %1;").arg(info.table())),
                  QString::number(content.rows.size()));
    }
    EXPECT_EQ(shellSql(file, QStringLiteral("SELECT Celsius FROM Conversion_Heat WHERE "
                                            "\"Gas Mark\" = '4';")),
              QStringLiteral("175 °C"));
    // The file is never replaced once it is there.
    EXPECT_FALSE(buildConversionDatabase(kSource, file));
}

TEST_F(ConversionTablesTest, EveryNumberOfTheTablesIsRight)
{
    const QString file = built();
    const std::map<QString, double> grams = {{QStringLiteral("g"), 1}, {QStringLiteral("kg"), 1000}};
    const std::map<QString, double> ounces = {{QStringLiteral("oz"), 1}, {QStringLiteral("lb"), 16}};
    for (const QStringList& row : readConversionTable(file, QStringLiteral("Conversion_Weight")).rows) {
        SCOPED_TRACE(row.join(QStringLiteral(" = ")).toStdString());
        const double metric = measure(row[0], grams);
        const double us = measure(row[1], ounces) * 28.349523;
        ASSERT_FALSE(std::isnan(metric) || std::isnan(us));
        // The ratio allows for kitchen rounding: 100 g against 3½ oz (99.2 g) gives 1.008 and
        // passes.
        EXPECT_NEAR(metric / us, 1.0, 0.02);
    }
    const std::map<QString, double> millilitres = {{QStringLiteral("ml"), 1}, {QStringLiteral("l"), 1000}};
    // Factors are in US fluid ounces. The British pint is given as its millilitres divided by
    // 29.5735, so the multiplication below restores 568.261 ml.
    const std::map<QString, double> fluidOunces = {
        {QStringLiteral("tsp"), 1.0 / 6},   {QStringLiteral("tbsp"), 0.5},
        {QStringLiteral("fl oz"), 1},       {QStringLiteral("cup"), 8},
        {QStringLiteral("cups"), 8},        {QStringLiteral("pint"), 16},
        {QStringLiteral("quart"), 32},      {QStringLiteral("gallon"), 128},
        {QStringLiteral("British pint"), 568.261 / 29.5735}};
    for (const QStringList& row : readConversionTable(file, QStringLiteral("Conversion_Volume")).rows) {
        SCOPED_TRACE(row.join(QStringLiteral(" = ")).toStdString());
        const double metric = measure(row[0], millilitres);
        const double us = measure(row[1], fluidOunces) * 29.5735;
        ASSERT_FALSE(std::isnan(metric) || std::isnan(us));
        EXPECT_NEAR(metric / us, 1.0, 0.03);
    }
    // Both sides of an equivalent measure in US teaspoons, where both are US measures.
    const std::map<QString, double> teaspoons = {
        {QStringLiteral("tsp"), 1},   {QStringLiteral("tbsp"), 3},   {QStringLiteral("fl oz"), 6},
        {QStringLiteral("cup"), 48},  {QStringLiteral("cups"), 48},  {QStringLiteral("pint"), 96},
        {QStringLiteral("pints"), 96}, {QStringLiteral("quart"), 192}, {QStringLiteral("quarts"), 192},
        {QStringLiteral("gallon"), 768}};
    int compared = 0;
    for (const QStringList& row : readConversionTable(file, QStringLiteral("Conversion_Equiv")).rows) {
        SCOPED_TRACE(row.join(QStringLiteral(" = ")).toStdString());
        QString left = row[0];
        double leftTsp = 0;
        // `measure` would stop at a "+", so the parts are summed here. One unreadable part makes
        // the whole sum NaN, and the row is then skipped.
        for (const QString& part : left.split(QStringLiteral(" + ")))
            leftTsp += measure(part, teaspoons);
        const double rightTsp = measure(row[1], teaspoons);
        if (std::isnan(leftTsp) || std::isnan(rightTsp))
            continue;
        // Equivalents must be exact apart from floating-point rounding: ⅓ cup is 16 tsp, as is 5
        // tbsp + 1 tsp.
        EXPECT_NEAR(leftTsp, rightTsp, 1e-9);
        ++compared;
    }
    // Without this minimum the check could pass with every row skipped.
    EXPECT_GE(compared, 12);

    const QRegularExpression degrees(QStringLiteral("^(\\d+) °([FC])$"));
    double lastFahrenheit = 0;
    // Starts below zero so that any first mark, a fraction included, counts as a rise.
    double lastGasMark = -1;
    for (const QStringList& row : readConversionTable(file, QStringLiteral("Conversion_Heat")).rows) {
        SCOPED_TRACE(row.join(QStringLiteral(" | ")).toStdString());
        const auto f = degrees.match(row[0]);
        const auto c = degrees.match(row[1]);
        ASSERT_TRUE(f.hasMatch() && f.captured(2) == u"F");
        ASSERT_TRUE(c.hasMatch() && c.captured(2) == u"C");
        const double fahrenheit = f.captured(1).toDouble();
        // Leaves room for rounded oven settings: 350 °F is 176.7 °C, so 175 passes.
        EXPECT_NEAR(c.captured(1).toDouble(), (fahrenheit - 32) * 5 / 9, 2.5);
        EXPECT_GT(fahrenheit, lastFahrenheit);
        lastFahrenheit = fahrenheit;
        // A row may have no gas mark; the last one seen is kept, so the marks must rise across
        // such gaps too.
        if (!row[2].isEmpty()) {
            EXPECT_GT(amount(row[2]), lastGasMark);
            lastGasMark = amount(row[2]);
        }
        EXPECT_FALSE(row[3].isEmpty());
    }
    EXPECT_EQ(lastGasMark, 10);
}

TEST_F(ConversionTablesTest, AMissingFileOrTableReadsEmpty)
{
    EXPECT_TRUE(readConversionTable(path(QStringLiteral("none.mdb")), QStringLiteral("Conversion_Terms")).isEmpty());
    const QString file = built();
    EXPECT_TRUE(readConversionTable(file, QStringLiteral("Conversion_Other")).isEmpty());
    QFile junk(path(QStringLiteral("junk.mdb")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database at all, just words that go on for a while........");
    // Closing flushes the bytes, so the reader meets the junk and not an empty file.
    junk.close();
    EXPECT_TRUE(readConversionTable(junk.fileName(), QStringLiteral("Conversion_Terms")).isEmpty());
    // A table is found by its short word or its full name, in either case, but a near miss such as
    // "Volumes" gives null.
    EXPECT_EQ(findConversionTable(QStringLiteral("heat"))->table(), QStringLiteral("Conversion_Heat"));
    EXPECT_EQ(findConversionTable(QStringLiteral("CONVERSION_TERMS"))->word, QStringLiteral("Terms"));
    EXPECT_EQ(findConversionTable(QStringLiteral("Volumes")), nullptr);
}

TEST_F(ConversionTablesTest, ABrokenSourceNamesItsLineAndLeavesNoFile)
{
    // The cases are a row with one cell under two columns, cells before any section, and a section
    // without a name. Comment lines count towards the line number, hence 5 in the first.
    const std::pair<QByteArray, const char*> cases[] = {
        {"# note\n[T]\nA\tB\nx\ty\nonly one\n", "line 5"},
        {"A\tB\n", "line 1"},
        {"[T]\nA\tB\n[]\n", "line 3"},
    };
    for (const auto& [text, line] : cases) {
        SCOPED_TRACE(text.toStdString());
        writeSource(text);
        const QString target = path(QStringLiteral("broken.mdb"));
        try {
            buildConversionDatabase(path(QStringLiteral("source.txt")), target);
            // Reached only when the build did not throw.
            ADD_FAILURE() << "no failure";
        } catch (const store::DbError& error) {
            EXPECT_TRUE(error.description().contains(QString::fromLatin1(line)))
                << error.description().toStdString();
        }
        // The target path is shared by all cases, so a file left by one would also disturb the
        // next.
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".new")));
    }
    EXPECT_THROW(buildConversionDatabase(path(QStringLiteral("absent.txt")), path(QStringLiteral("x.mdb"))),
                 store::DbError);
}
