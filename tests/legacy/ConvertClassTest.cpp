/*
 * Converts version-4 recipe databases and reads the results back to compare them with what went
 * in. A test writes a source with writeSource, alters it or the settings if need be, calls
 * ConvertFile, and looks at the prompter's messages and at the database of the same name in the
 * version-5 folder. The folders, the converter and the prompter belong to the fixture, so a test
 * that converts in a loop has to clear them between rounds: a target left over would itself be a
 * reason to refuse.
 */
#include "LegacyFixture.h"
#include "store/Catalog.h"

#include "legacy/Compression.h"
#include "legacy/Messages.h"
#include "store/Connection.h"
#include "store/DbError.h"
#include "store/RecipeDatabase.h"
#include "support/RecipeRows.h"
#include "units/IngredientText.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

using legacy::PlainRecipe;

namespace {

// A file that cannot be opened gives an empty array, which no SHA-256 result equals.
QByteArray fileChecksum(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
               : QByteArray();
}

// The rows of a converted database, by recipe number, as named columns.
QList<QVariantMap> targetRows(const QString& path)
{
    // The connection is a temporary that ends with this statement, so the file is not held open
    // when a test goes on to remove or convert it.
    return storedRecipeRows(store::Connection::open(path, QStringLiteral("quince")));
}

// Numbers run from 1 to count without gaps, so recipe 5 is also the fifth record. The failure
// tests rely on that.
QList<PlainRecipe> recipes(int count)
{
    QList<PlainRecipe> list;
    for (int i = 1; i <= count; ++i)
        list << plainRecipe(i, QStringLiteral("Recipe %1").arg(i));
    return list;
}

// Builds the directions a conversion should store: the marker !! followed by the text in sentence
// case. The casing works on code-page bytes, so the text goes there and back. The result of
// toCodePage is dereferenced unchecked, hence the directions must consist of characters the code
// page has.
QString sentenceCased(const QString& directions)
{
    return QStringLiteral("!!") +
           legacy::fromCodePage(
               legacy::Compression::SentenceCase(*legacy::toCodePage(directions), 0));
}

// The sample recipes the installer puts into Recipes.mdb.
QList<PlainRecipe> sampleRecipes()
{
    // If the file cannot be read the list is empty, and the test that uses it stops there instead
    // of passing with nothing compared. A key absent from an entry gives 0 or an empty text.
    QFile file(QStringLiteral(ZESTRA_DATA_DIR "/samples/recipes.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<PlainRecipe> list;
    for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject r = value.toObject();
        PlainRecipe recipe;
        recipe.recipeId = r[QStringLiteral("id")].toInt();
        recipe.title = r[QStringLiteral("title")].toString();
        recipe.category = r[QStringLiteral("category")].toString();
        recipe.style = r[QStringLiteral("style")].toString();
        recipe.servings = r[QStringLiteral("servings")].toInt();
        recipe.ingredients = r[QStringLiteral("ingredients")].toString();
        recipe.directions = r[QStringLiteral("directions")].toString();
        list << recipe;
    }
    return list;
}

// Recipes as imported files bring them: headings, commas in phrases, accented
// and one-letter words, a long line, punctuation, blank directions.
QList<PlainRecipe> awkwardRecipes()
{
    // The numbers 101 to 104 must not occur among the samples, because both lists go into one
    // database and rows are matched by number.
    PlainRecipe a = plainRecipe(101, QStringLiteral("Crème brûlée"));
    // An entry is a quantity in twentieths, a tilde, two characters of unit, the words and a
    // closing tilde. So 10 is a half, 8000~g is 400 g, and a quantity of 0 with a blank unit is a
    // heading or a line without an amount.
    a.ingredients = QStringLiteral(
        "0~  ----- FOR THE CUSTARD -----~10~x Egg, beaten, at room temperature~"
        "20~c Crème fraîche~5~tsÉclair glaze~40~ozA~15~tbOlive oil, extra virgin~"
        "8000~g Canned tomatoes~3~pnSalt~") +
                    QStringLiteral("10~  ") + QString(200, QLatin1Char('w')) + QStringLiteral("~");
    // Has the marker !! in the middle of the text, where it must be treated as plain punctuation,
    // along with a degree sign, dots without blanks and an empty line.
    a.directions = QStringLiteral(
        "Preheat the oven to 325°F.\r\nWhisk the eggs; then add sugar!! Is it smooth? "
        "Pour into 6 ramekins...and bake 40 minutes.\r\n\r\nChill, then caramelise the top.");
    PlainRecipe b = plainRecipe(102, QStringLiteral("Plain"));
    b.ingredients.clear();
    b.directions.clear();
    PlainRecipe c = plainRecipe(103, QStringLiteral("Marked"));
    // The text begins with the same marker that the conversion puts in front, so the two must not
    // be mixed up. Onions and onion test words of which one is the start of the other.
    c.directions = QStringLiteral("!!starts with the marker. stir the onions and the onion");
    PlainRecipe d = plainRecipe(104, QStringLiteral("Long"));
    // 200 times 50 characters makes directions of 10,000 characters.
    for (int i = 0; i < 200; ++i)
        d.directions += QStringLiteral("Stir the sauce and season it, then simmer gently. ");
    return {a, b, c, d};
}

} // namespace

// Adds nothing to the fixture; it names the suite and gives the prepare functions below a type to
// take.
class ConvertClassTest : public ConverterFixture
{
};

// Runs a table of sources that must not be converted. For each, ConvertFile must return false,
// leave the version-5 folder empty and show either nothing or exactly one message.
TEST_F(ConvertClassTest, RefusalsAndFailures)
{
    struct Case
    {
        const char* name;
        std::function<QString(ConvertClassTest&)> prepare; // gives the path to convert
        QString message; // empty: no message; a text ending in "*": the message starts with it
        // Compared only where a message is expected; in the silent cases the value has no effect.
        core::Icon icon;
    };
    // A source that would convert. Cases start from it and spoil one thing, so the refusal can
    // have no other cause.
    const auto good = [](ConvertClassTest& t) {
        return t.writeSource(QStringLiteral("Party.mdb"), recipes(2));
    };
    const Case cases[] = {
        {"no version-4 installation",
         [&](ConvertClassTest& t) {
             // Clearing the setting stands for a missing installation. The loop sets both install
             // folders again before the next case.
             legacy::setLegacySetting(core::keys::Install, QString());
             return good(t);
         },
         legacy::kVersion4Missing, core::Icon::None},
        {"no version-5 installation",
         [&](ConvertClassTest& t) {
             core::Settings().setValue(core::keys::Install, QString());
             return good(t);
         },
         legacy::kVersion5Missing, core::Icon::None},
        {"not an .mdb path",
         [&](ConvertClassTest& t) { return good(t) + QStringLiteral(".bak"); }, {},
         core::Icon::None},
        {"MyRecipes in any letter case",
         [](ConvertClassTest& t) { return t.writeSource(QStringLiteral("myrecipes.MDB"), recipes(1)); },
         legacy::kMyRecipesRefused, core::Icon::Critical},
        {"no CRecipe table",
         [](ConvertClassTest& t) {
             // The database opens with the right password but holds a single table, spelled
             // crecipe, with one text column x. It is passed over without a message.
             const QString file = t.m_sources + QStringLiteral("/Other.mdb");
             store::createDatabaseFile(file, kPassword);
             store::Connection made = store::Connection::open(file, kPassword);
             store::Catalog(made).createTable(store::TableDef{QStringLiteral("crecipe"),
                                              {{QStringLiteral("x"), store::ColumnType::Text}},
                                              {}});
             return file;
         },
         {}, core::Icon::None},
        {"a version-5 database",
         [](ConvertClassTest& t) {
             // Made with the store's own functions, this file has the version-5 recipe table, and
             // the user is told so instead of the file being skipped silently.
             const QString file = t.m_sources + QStringLiteral("/New.mdb");
             store::CreateDatabaseFile(file, kPassword);
             store::CreateRecipeTable(file, core::HandheldKind::Standalone, kPassword);
             return file;
         },
         legacy::kAlreadyVersion5, core::Icon::Critical},
        {"a word list missing",
         [&](ConvertClassTest& t) {
             const QString file = good(t);
             // The list is taken from the version-4 folder. The loop clears the source and
             // version-5 folders but not this one, so it does not undo the removal for the cases
             // that follow.
             QFile::remove(t.m_v4 + QStringLiteral("/prep.txt"));
             return file;
         },
         legacy::kCannotInitialise, core::Icon::Critical},
        {"the source cannot be opened",
         [](ConvertClassTest& t) { return t.m_sources + QStringLiteral("/Missing.mdb"); },
         QStringLiteral("Could not find file*"), core::Icon::None},
        {"a wrong password",
         [](ConvertClassTest& t) {
             // The file is written with a password other than the fixture's, so it exists and is
             // well formed but cannot be opened.
             const QString file = t.m_sources + QStringLiteral("/Locked.mdb");
             legacy::writeLegacyDatabase(file, QStringLiteral("other"), recipes(1),
                                         legacy::buildDictionaries({}));
             return file;
         },
         QStringLiteral("Not a valid password.*"), core::Icon::None},
        {"no companion data file",
         [&](ConvertClassTest& t) {
             const QString file = good(t);
             // The recipe texts lie outside the database, in a file named C plus the database
             // name: CParty.dat for Party.mdb. Here the database is intact and only that companion
             // is gone.
             QFile::remove(t.m_sources + QStringLiteral("/CParty.dat"));
             return file;
         },
         QStringLiteral("The recipe data file cannot be opened*"), core::Icon::None},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty folders, restored settings and no recorded messages. All
        // this comes before prepare, which may itself clear a setting or remove a file.
        QDir(m_sources).removeRecursively();
        QDir().mkpath(m_sources);
        QDir(m_v5).removeRecursively();
        QDir().mkpath(m_v5);
        legacy::setLegacySetting(core::keys::Install, m_v4);
        core::Settings().setValue(core::keys::Install, m_v5);
        m_prompter.shown.clear();

        const QString file = c.prepare(*this);
        EXPECT_FALSE(m_converter.ConvertFile(file));
        EXPECT_TRUE(QDir(m_v5).isEmpty()) << "a refused conversion writes nothing";
        if (c.message.isEmpty()) {
            EXPECT_TRUE(m_prompter.shown.empty());
            continue;
        }
        // An assertion that ends the test, since front() below needs an element.
        ASSERT_EQ(m_prompter.shown.size(), 1u);
        const auto& shown = m_prompter.shown.front();
        // Texts ending in a star come from a failure while opening or reading, and only their
        // start is fixed: "Could not find file*" is compared as "Could not find file".
        if (c.message.endsWith(QLatin1Char('*'))) {
            EXPECT_TRUE(shown.text.startsWith(c.message.chopped(1))) << shown.text.toStdString();
            // The trap names the data file and the database.
            EXPECT_TRUE(shown.text.endsWith(QStringLiteral("  ") +
                                            legacy::splitLegacyPath(file).dataFile() +
                                            QStringLiteral("  ") + file))
                << shown.text.toStdString();
        } else {
            EXPECT_EQ(shown.text, c.message);
        }
        EXPECT_EQ(shown.icon, c.icon);
    }
}

// The existing target is not even a database, so its name alone must be enough to refuse.
// Comparing the bytes afterwards shows that it was neither replaced nor opened for writing.
TEST_F(ConvertClassTest, AnExistingTargetIsNamedAndLeftAlone)
{
    const QString file = writeSource(QStringLiteral("Recipes.mdb"), recipes(3));
    QFile existing(target(QStringLiteral("Recipes")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("the user's own database");
    existing.close();

    EXPECT_FALSE(m_converter.ConvertFile(file));
    EXPECT_EQ(informed(), QStringList{legacy::targetExistsText(target(QStringLiteral("Recipes")))});
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("the user's own database"));
}

// With no rows to copy, what remains to check is the table itself. The extension in capitals must
// be accepted as well.
TEST_F(ConvertClassTest, AnEmptySourceGivesAnEmptyTableWithFourIndexesAndThePassword)
{
    const QString file = writeSource(QStringLiteral("Empty.MDB"), {});
    EXPECT_TRUE(m_converter.ConvertFile(file));
    EXPECT_TRUE(m_prompter.shown.empty());

    const QString converted = target(QStringLiteral("Empty"));
    // Opening without a password must throw; the next line shows that the right one works.
    // Together they prove that the password was set on the new file.
    EXPECT_THROW(store::Connection::open(converted), store::DbError);
    store::Connection db = store::Connection::open(converted, kPassword);
    EXPECT_EQ(store::Catalog(db).tables(), QStringList{QStringLiteral("CRecipe")});
    const store::TableDef table = store::Catalog(db).tableDef(QStringLiteral("CRecipe"));
    const store::TableDef standard = store::recipeTableDef(store::RecipeLayout::Standard);
    EXPECT_EQ(table.columns, standard.columns);
    QStringList indexes;
    for (const store::IndexDef& index : table.indexes) {
        indexes << index.name;
        EXPECT_TRUE(index.ignoreNulls) << index.name.toStdString();
        // idxRecipeID must be the primary key and the other three must not be, while all four
        // ignore nulls.
        EXPECT_EQ(index.primaryKey, index.name == QLatin1String("idxRecipeID"));
    }
    // The comparison covers the order of the indexes as well as their names.
    EXPECT_EQ(indexes, (QStringList{QStringLiteral("idxRecipeID"), QStringLiteral("idxCategory"),
                                    QStringLiteral("idxStyle"), QStringLiteral("idxDL")}));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM CRecipe")).toInt(), 0);
}

// The folder setting may or may not end in a slash. Both forms must give one file, Party.mdb,
// directly in that folder.
TEST_F(ConvertClassTest, TheInstallFolderWithOrWithoutItsSeparatorGivesOneTarget)
{
    for (const QString& folder : {m_v5, m_v5 + QLatin1Char('/')}) {
        // Without this the second round would find the target of the first and be refused.
        QDir(m_v5).removeRecursively();
        QDir().mkpath(m_v5);
        QDir(m_sources).removeRecursively();
        QDir().mkpath(m_sources);
        core::Settings().setValue(core::keys::Install, folder);
        EXPECT_TRUE(m_converter.ConvertFile(writeSource(QStringLiteral("Party.mdb"), recipes(1))));
        EXPECT_EQ(QDir(m_v5).entryList(QDir::Files), QStringList{QStringLiteral("Party.mdb")});
    }
}

TEST_F(ConvertClassTest, RowsAreMappedAsTheVersion5LayoutWants)
{
    PlainRecipe recipe = plainRecipe(42, QStringLiteral("Apple pie"));
    recipe.category = QStringLiteral("23");
    recipe.style = QStringLiteral("31");
    recipe.servings = 8;
    const QString file = writeSource(QStringLiteral("Pies.mdb"), {recipe});
    // Taken before the conversion, to be compared with the file as it is afterwards.
    const QByteArray source = fileChecksum(file);
    ASSERT_TRUE(m_converter.ConvertFile(file));
    // The version-4 file is only read: not a byte of it changes.
    EXPECT_EQ(fileChecksum(file), source);

    const auto rows = targetRows(target(QStringLiteral("Pies")));
    ASSERT_EQ(rows.size(), 1);
    const QVariantMap& row = rows[0];
    EXPECT_EQ(row[QStringLiteral("RecipeID")].toInt(), 42);
    EXPECT_EQ(row[QStringLiteral("Category")].toString(), QStringLiteral("23"));
    EXPECT_EQ(row[QStringLiteral("Title")].toString(), QStringLiteral("Apple pie"));
    EXPECT_EQ(row[QStringLiteral("Servings")].toInt(), 8);
    EXPECT_EQ(row[QStringLiteral("Oven")].toInt(), 0);
    EXPECT_EQ(row[QStringLiteral("PrepTime")].toString(), QString());
    EXPECT_EQ(row[QStringLiteral("Style")].toString(), QStringLiteral("31"));
    // Quantities are in twentieths: 30 is 1 1/2 cups, 20 is one tablespoon, and 0 with two blanks
    // for the unit is salt without an amount.
    EXPECT_EQ(row[QStringLiteral("Ingredients")].toString(),
              QStringLiteral("30~c Flour~20~tbSugar, sifted~0~  Salt~"));
    EXPECT_EQ(row[QStringLiteral("Directions")].toString(),
              QStringLiteral("!! Mix the flour and the sugar. Bake until golden. "));
    // DL and Fav hold one blank, not an empty text, and Ignore holds the character 0. A comparison
    // with an empty text would fail here.
    EXPECT_EQ(row[QStringLiteral("DL")].toString(), QStringLiteral(" "));
    EXPECT_EQ(row[QStringLiteral("Fav")].toString(), QStringLiteral(" "));
    EXPECT_EQ(row[QStringLiteral("Ignore")].toString(), QStringLiteral("0"));
    // The names are in the order of the values in recipe.nutrition, as the loop pairs them by
    // index. A name moved here would compare a different value.
    const QStringList nutrition{"ENERG_KCAL", "PROTEIN", "TOT_LIPID", "FA_SAT",
                                "carbohydrt", "FIBER_TD", "SODIUM",   "CHOLESTRL"};
    for (int i = 0; i < nutrition.size(); ++i)
        EXPECT_EQ(row[nutrition[i]].toLongLong(), recipe.nutrition[size_t(i)])
            << nutrition[i].toStdString();
}

// Covers both ways a source can lack a value, a null and an empty text; each must arrive as the
// number 0.
TEST_F(ConvertClassTest, EmptyNutritionBecomesZero)
{
    const QString file = writeSource(QStringLiteral("Bare.mdb"), recipes(1));
    store::Connection::open(file, kPassword)
        .execute(QStringLiteral("UPDATE CRecipe SET ENERG_KCAL = NULL, PROTEIN = ''"));
    ASSERT_TRUE(m_converter.ConvertFile(file));
    const auto rows = targetRows(target(QStringLiteral("Bare")));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][QStringLiteral("ENERG_KCAL")], QVariant(qlonglong(0)));
    EXPECT_EQ(rows[0][QStringLiteral("PROTEIN")], QVariant(qlonglong(0)));
}

// Seven recipes are written and the fifth is damaged in a different way each time. The conversion
// must stop there: rows 1 to 4 stay in the target, and 6 and 7 are not tried although they are
// sound.
TEST_F(ConvertClassTest, AFailureAtTheFifthRecordKeepsTheFourBefore)
{
    const struct
    {
        const char* name;
        QStringList damage;
    } cases[] = {
        {"texts past the end of the data file",
         {"UPDATE CRecipe SET Position = 99999 WHERE recipeid = 5"}},
        {"a value the number column cannot take",
         {"UPDATE CRecipe SET SODIUM = 'lots' WHERE recipeid = 5"}},
        {"servings that are not a number",
         {"UPDATE CRecipe SET SERVINGS = 'many' WHERE recipeid = 5"}},
        {"a recipe number the target has already: the save fails",
         {"DROP INDEX \"CRecipe__idxrecipeid\"",
          "UPDATE CRecipe SET recipeid = 2 WHERE recipeid = 5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(m_v5).removeRecursively();
        QDir().mkpath(m_v5);
        QDir(m_sources).removeRecursively();
        QDir().mkpath(m_sources);
        m_prompter.shown.clear();

        const QString file = writeSource(QStringLiteral("Broken.mdb"), recipes(7));
        store::Connection db = store::Connection::open(file, kPassword);
        for (const QString& statement : c.damage)
            db.execute(statement);
        // Closed before the conversion opens the same file, so the damage is in place and nothing
        // holds the source.
        db.close();
        EXPECT_FALSE(m_converter.ConvertFile(file));
        // The number in the message counts records. In the last case the fifth record carries
        // recipe number 2, and the message still says 5.
        EXPECT_EQ(informed(), QStringList{QStringLiteral(
                                  "Error in copying Recipe 5\r\nPlease amend or delete this recipe "
                                  "and try again.")});
        EXPECT_EQ(m_prompter.shown.front().icon, core::Icon::None);
        const auto rows = targetRows(target(QStringLiteral("Broken")));
        QList<int> ids;
        for (const QVariantMap& row : rows)
            ids << row[QStringLiteral("RecipeID")].toInt();
        EXPECT_EQ(ids, (QList<int>{1, 2, 3, 4}));
    }
}

// One converter object runs twice, first into a failure, then through a sound source. Nothing of
// the first run may stay behind: no open file, no message and no row.
TEST_F(ConvertClassTest, ASecondConversionStartsClean)
{
    const QString broken = writeSource(QStringLiteral("Broken.mdb"), recipes(6));
    store::Connection::open(broken, kPassword)
        .execute(QStringLiteral("UPDATE CRecipe SET Position = 99999 WHERE recipeid = 5"));
    EXPECT_FALSE(m_converter.ConvertFile(broken));

    // The first conversion closed its files: they can be replaced at once.
    EXPECT_TRUE(QFile::remove(target(QStringLiteral("Broken"))));
    m_prompter.shown.clear();
    QList<PlainRecipe> others = recipes(3);
    // Shifted to 101 to 103, the numbers differ from those of the first source, so a row left from
    // it would show in the list.
    for (PlainRecipe& recipe : others)
        recipe.recipeId += 100;
    const QString good = writeSource(QStringLiteral("Good.mdb"), others);
    EXPECT_TRUE(m_converter.ConvertFile(good));
    EXPECT_TRUE(m_prompter.shown.empty());
    QList<int> ids;
    for (const QVariantMap& row : targetRows(target(QStringLiteral("Good"))))
        ids << row[QStringLiteral("RecipeID")].toInt();
    EXPECT_EQ(ids, (QList<int>{101, 102, 103}));
    // The first target was removed above and must not come back during the second conversion.
    EXPECT_FALSE(QFileInfo::exists(target(QStringLiteral("Broken"))));
}

TEST_F(ConvertClassTest, AMetricVersion4UserGetsMetricUnits)
{
    PlainRecipe recipe = plainRecipe(1, QStringLiteral("Milk pudding"));
    // In twentieths this is 1 pt of milk, 2 lb of rice and 1 cup of sugar.
    recipe.ingredients = QStringLiteral("20~pt Milk~40~lbRice~20~c Sugar~");
    const QString file = writeSource(QStringLiteral("Metric.mdb"), {recipe});
    // Set after the source is written and before ConvertFile, which has to find it. With this
    // value the pint and the pound are converted; other tests leave the setting alone and get US
    // units.
    legacy::setLegacySetting(core::keys::Units, QStringLiteral("2"));
    ASSERT_TRUE(m_converter.ConvertFile(file));
    const auto rows = targetRows(target(QStringLiteral("Metric")));
    ASSERT_EQ(rows.size(), 1);
    // 1 pt is 0.57 l (11 twentieths); 2 lb 0.9 kg; cups stay.
    EXPECT_EQ(rows[0][QStringLiteral("Ingredients")].toString(),
              QStringLiteral("11~l Milk~18~kgRice~20~c Sugar~"));
}

// Sends the samples and the awkward recipes through the version-4 format and back, and compares
// field by field. Titles, categories, styles and servings must be unchanged; ingredients and
// directions must equal what the matching conversion gives for the original text.
TEST_F(ConvertClassTest, RecipesComeBackThroughTheVersion4Format)
{
    QList<PlainRecipe> all = sampleRecipes();
    ASSERT_FALSE(all.isEmpty());
    all += awkwardRecipes();
    const QString file = writeSource(QStringLiteral("Samples.mdb"), all);
    ASSERT_TRUE(m_converter.ConvertFile(file));
    EXPECT_TRUE(m_prompter.shown.empty()) << informed().join('\n').toStdString();

    const auto rows = targetRows(target(QStringLiteral("Samples")));
    // Has to hold before the loop, which reads rows with the index of the recipe list.
    ASSERT_EQ(rows.size(), all.size());
    // The rows come back by recipe number while the list is in the order of writing, so it is
    // sorted the same way to pair them by index.
    std::sort(all.begin(), all.end(),
              [](const PlainRecipe& a, const PlainRecipe& b) { return a.recipeId < b.recipeId; });
    for (int i = 0; i < all.size(); ++i) {
        const PlainRecipe& recipe = all[i];
        const QVariantMap& row = rows[i];
        SCOPED_TRACE(recipe.title.toStdString());
        EXPECT_EQ(row[QStringLiteral("RecipeID")].toLongLong(), recipe.recipeId);
        EXPECT_EQ(row[QStringLiteral("Title")].toString(), recipe.title);
        EXPECT_EQ(row[QStringLiteral("Category")].toString(), recipe.category);
        EXPECT_EQ(row[QStringLiteral("Style")].toString(), recipe.style);
        EXPECT_EQ(row[QStringLiteral("Servings")].toInt(), recipe.servings);
        // A version-4 user works in US units by default: metric lines come back
        // converted, the rest as they were.
        EXPECT_EQ(row[QStringLiteral("Ingredients")].toString(),
                  *units::convertIngredientText(recipe.ingredients, units::UnitTarget::US));
        EXPECT_EQ(row[QStringLiteral("Directions")].toString(), sentenceCased(recipe.directions));
    }
}
