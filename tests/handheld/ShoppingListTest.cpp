/*
 * Checks the shopping list from typed fields to the exported file. Checkfields is tested alone
 * with a table of inputs, while the other tests work on a password-protected database that SetUp
 * creates from the starter list. They change it through ShoppingDatabase or plain SQL, then export
 * it with CreateShingredCDI and compare the bytes. The database is opened anew for many checks, so
 * these see what was stored and not what an object still holds.
 */
#include "HandheldFixture.h"

#include "handheld/ShoppingList.h"
#include "store/Connection.h"

namespace {

using handheld::Checkfields;
using handheld::ShoppingField;
using handheld::ShoppingFields;

TEST(Checkfields, NormalisesAndRefuses)
{
    struct Case
    {
        // The values stand in the order name, aisle, price, type, factor.
        ShoppingFields typed;
        ShoppingField failed;
        ShoppingFields saved; // checked only when nothing failed
    };
    // A name needs three characters after trimming, so "Tea" passes and " ab " fails. An aisle has
    // at most two: "7" is padded to "07", "b" becomes "B", and an empty one stays empty. An empty
    // price or factor becomes "0", and a factor is rounded, 12.7 to 13. The type is cut to its
    // capital first letter, which must be L or S.
    const QList<Case> cases = {
        {{" olive oil ", "", "", "l", ""}, ShoppingField::None, {"Olive oil", "", "0", "L", "0"}},
        {{"Flour", "7", "1.5", "s", "12.7"}, ShoppingField::None, {"Flour", "07", "1.5", "S", "13"}},
        {{"Flour", " b ", " 2 ", "Solid", "125"}, ShoppingField::None, {"Flour", "B", "2", "S", "125"}},
        {{"Milk", "99", "1", "liquid", ""}, ShoppingField::None, {"Milk", "99", "1", "L", "0"}},
        {{"Tea", "123", "1", "L", "0"}, ShoppingField::Aisle, {}},
        {{" ab ", "1", "1", "L", "0"}, ShoppingField::Name, {}},
        {{"Salt", "1", "cheap", "S", "0"}, ShoppingField::Price, {}},
        {{"Salt", "1", "1", "S", "heavy"}, ShoppingField::Factor, {}},
        {{"Salt", "1", "1", "x", "0"}, ShoppingField::Type, {}},
        {{"Salt", "1", "1", "", "0"}, ShoppingField::Type, {}},
        // The name is checked first, the type last.
        {{"ab", "123", "x", "x", "x"}, ShoppingField::Name, {}},
        {{"Salt", "123", "1", "x", "0"}, ShoppingField::Aisle, {}},
    };
    for (const Case& c : cases) {
        // Checkfields rewrites the fields it is given, so it gets a copy and the table row stays
        // as typed.
        ShoppingFields fields = c.typed;
        SCOPED_TRACE(c.typed.name.toStdString() + "/" + c.typed.aisle.toStdString());
        EXPECT_EQ(Checkfields(fields), c.failed);
        if (c.failed == ShoppingField::None) {
            EXPECT_EQ(fields, c.saved);
        }
    }
}

class ShoppingListTest : public HandheldFixture
{
protected:
    void SetUp() override
    {
        // file() lies in the install folder, so the base has to set that up before the database
        // can be created.
        HandheldFixture::SetUp();
        handheld::ShoppingDatabase::create(file(), QStringLiteral("quince"),
                                           QStringLiteral(ZESTRA_DATA_DIR "/shopping.txt"));
    }

    QString file() const { return core::joinPath(installFolder(), handheld::kShoppingFile); }
    // Opens the file again on each call. The database is moved out of the local optional, so the
    // caller owns the connection.
    handheld::ShoppingDatabase open() const
    {
        auto database = handheld::ShoppingDatabase::open(file(), QStringLiteral("quince"));
        EXPECT_TRUE(database);
        return std::move(*database);
    }
    QString cdi() const { return core::joinPath(caslFolder(), handheld::kShoppingCdi); }
};

TEST_F(ShoppingListTest, StarterListAndPassword)
{
    EXPECT_GE(open().names().size(), 20);
    EXPECT_EQ(open().names().first(), QStringLiteral("Flour"));
    // A wrong password gives an empty result, not an exception.
    EXPECT_FALSE(handheld::ShoppingDatabase::open(file(), QStringLiteral("wrong")));
}

TEST_F(ShoppingListTest, SaveUpdateAndDelete)
{
    handheld::ShoppingDatabase database = open();
    ShoppingFields fields{"Saffron", "B", "12.5", "S", "80"};
    // No original name means a new ingredient, which is added at the end of the list.
    ASSERT_TRUE(database.save(fields, std::nullopt));
    EXPECT_EQ(database.names().last(), QStringLiteral("Saffron"));
    // A new ingredient under a name that is taken is not saved.
    EXPECT_FALSE(database.save({"saffron", "01", "1", "L", "0"}, std::nullopt));

    // An edit keeps the name it was opened under.
    ASSERT_TRUE(database.save({"Other", "05", "1.1", "L", "0"}, QStringLiteral("saffron")));
    EXPECT_EQ(database.find(QStringLiteral("SAFFRON")),
              (ShoppingFields{"Saffron", "05", "1.1", "L", "0"}));

    EXPECT_TRUE(database.remove(QStringLiteral("Saffron")));
    EXPECT_FALSE(database.find(QStringLiteral("Saffron")));
}

TEST_F(ShoppingListTest, ExportFillsMissingValuesAndStoresThem)
{
    {
        // The SQL leaves columns unset on purpose: Basil has no aisle and no type, Cumin no price
        // and no factor. The block closes the connection before the export opens the file.
        store::Connection db = store::Connection::open(file(), QStringLiteral("quince"));
        db.execute(QStringLiteral("DELETE FROM ShIngred"));
        db.execute(QStringLiteral("INSERT INTO ShIngred (SHingred, price, factor) VALUES ('Basil', 1.5, 250)"));
        db.execute(QStringLiteral("INSERT INTO ShIngred (SHingred, aisle, Type) VALUES ('Cumin', '07', 'S')"));
    }
    ASSERT_TRUE(handheld::CreateShingredCDI(context()));
    // Unset values go out as aisle 99, price 0, type L and factor 0, while set ones are kept.
    // RECCNT has to match the two records that follow the header.
    EXPECT_EQ(readFile(cdi()),
              QByteArray("#CDBID: CASL\r\n#MAJREV: 2\r\n#MINREV: 0\r\n#FLDCNT: 5\r\n#RECCNT: 2\r\n"
                         "#SYNCMODE: NO_SYNC\r\n#FLDNUM:1 TYPE:S SIZE:0\r\n#FLDNUM:2 TYPE:S SIZE:0\r\n"
                         "#FLDNUM:3 TYPE:S SIZE:0\r\n#FLDNUM:4 TYPE:S SIZE:0\r\n#FLDNUM:5 TYPE:S SIZE:0\r\n"
                         "0x00000000,0x0000,\"Basil\",\"99\",\"1.5\",\"L\",\"250\"\r\n"
                         "0x00000000,0x0000,\"Cumin\",\"07\",\"0\",\"S\",\"0\"\r\n"));
    // The filled-in values are also written back to the database, so Basil now has its aisle and
    // type there.
    EXPECT_EQ(open().find(QStringLiteral("Basil")), (ShoppingFields{"Basil", "99", "1.5", "L", "250"}));

    // A deleted ingredient is gone from the next export.
    open().remove(QStringLiteral("Basil"));
    ASSERT_TRUE(handheld::CreateShingredCDI(context()));
    EXPECT_FALSE(readFile(cdi()).contains("Basil"));
    EXPECT_TRUE(readFile(cdi()).contains("#RECCNT: 1\r\n"));
}

TEST_F(ShoppingListTest, ExportWithoutUserKeepsTheDatabase)
{
    // "Invalid" as the user name counts as no user: the export asks for one and writes no file.
    settings.setValue(core::keys::HotSyncUser, QStringLiteral("Invalid"));
    EXPECT_FALSE(handheld::CreateShingredCDI(context()));
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("Please set up a HotSync user with the Tools menu option.")});
    EXPECT_FALSE(QFileInfo::exists(cdi()));
    EXPECT_GE(open().names().size(), 20);
}

} // namespace
