/*
 * Runs handheld::Transfer against a device that is an ordinary host folder, whose registry is a
 * text file and whose database lies under the install folder named there. The fixture supplies the
 * installation, the settings and a prompter that records the messages. A test first prepares the
 * registry and folders, then calls transfer(), then compares the recorded messages, the FirstTime
 * setting and the files on the device. FirstTime tells the outcomes apart: it reads "1" after a
 * finished transfer and "0" after a refused one. The last tests call the lookup table and
 * installer helpers directly.
 */
#include "HandheldFixture.h"

#include "handheld/DeviceRegistry.h"
#include "handheld/HandheldMessages.h"
#include "handheld/PocketTransfer.h"
#include "store/Catalog.h"
#include "store/Connection.h"
#include "support/RecipeRows.h"

namespace {

using handheld::DeviceRegistry;

class PocketTransferTest : public HandheldFixture
{
protected:
    // The base SetUp is not called from here; install() prepares the folders and settings for a
    // Pocket PC instead.
    void SetUp() override { install(core::HandheldKind::PocketPC); }

    // The device registry with the program's key and these value lines.
    void writeRegistry(const QStringList& valueLines)
    {
        // The parts are joined with CRLF in this order: header, blank line, key line, then the
        // values. A value line belongs to the key above it, so the key has to come before them.
        QStringList lines{QStringLiteral("Windows Registry Editor Version 5.00"), QString(),
                          DeviceRegistry::keyLine(handheld::kProgramKey)};
        lines += valueLines;
        writeFile(DeviceRegistry::filePath(deviceFolder()), lines.join(QStringLiteral("\r\n")).toUtf8());
    }

    // Naming the folder in the registry is not enough for a transfer to succeed. It must exist on
    // the device too, which is why it is created here; ConversionErrorIsShownWithItsCode leaves
    // that step out.
    void installOnDevice(const QString& folder)
    {
        writeRegistry({DeviceRegistry::stringLine(handheld::kInstallDirValue, folder)});
        QDir().mkpath(device().hostPath(folder));
    }

    // Makes a new link each time. What the tests prepare is kept in files below deviceFolder(), so
    // each link finds the same device.
    handheld::PocketDevice device() const { return handheld::PocketDevice(deviceFolder()); }

    bool transfer()
    {
        handheld::PocketDevice link = device();
        return handheld::Transfer(installFolder(), link, prompter, settings);
    }

    // The folder is a device path with backslashes; hostPath() turns it into the place on the host
    // where the test can read or write the file.
    QString hostDatabase(const QString& folder) const
    {
        return device().hostPath(folder + QStringLiteral("\\recipes.cdb"));
    }
};

TEST_F(PocketTransferTest, WithoutDeviceNothingHappens)
{
    // Without its folder the device cannot be reached. The failed start does not end the attempt:
    // the registry is still looked up, so two messages come in this order.
    QDir(deviceFolder()).removeRecursively();
    EXPECT_FALSE(transfer());
    EXPECT_EQ(prompter.texts(),
              (QStringList{handheld::text::rapiInitFailed, handheld::text::noDeviceRegistry}));
    EXPECT_EQ(settings.value(core::keys::FirstTime), QStringLiteral("0"));
}

TEST_F(PocketTransferTest, LookupOutcomes)
{
    struct Case
    {
        const char* name;
        QStringList registry; // value lines; empty list: no key at all
        QStringList shown;
    };
    // Two rows fail without a message: a key that lacks InstallDir, and a value of one character,
    // here a lone backslash. The unreadable value has no closing quote. A dword is shown as its
    // decimal number, so 0000002a gives "42", and the transfer still stops.
    const QList<Case> cases = {
        {"no key", {}, {handheld::text::noDeviceRegistry}},
        {"key without InstallDir", {QStringLiteral("\"Other\"=\"x\"")}, {}},
        {"unreadable InstallDir", {QStringLiteral("\"InstallDir\"=\"\\\\Program Files")},
         {handheld::text::notInstalledOnDevice}},
        {"number", {QStringLiteral("\"InstallDir\"=dword:0000002a")}, {QStringLiteral("42")}},
        {"one character", {DeviceRegistry::stringLine(handheld::kInstallDirValue, QStringLiteral("\\"))}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one prompter, so without this a row would also see the messages of the
        // rows before it.
        prompter.shown.clear();
        // An empty list writes a registry file with no key in it, which differs from a key that
        // has no InstallDir.
        if (c.registry.isEmpty())
            writeFile(DeviceRegistry::filePath(deviceFolder()), "");
        else
            writeRegistry(c.registry);
        EXPECT_FALSE(transfer());
        EXPECT_EQ(prompter.texts(), c.shown);
        EXPECT_EQ(settings.value(core::keys::FirstTime), QStringLiteral("0"));
    }
}

TEST_F(PocketTransferTest, InstallDirIsReadUpToNul)
{
    // The text after the NUL must not reach the path, or the folder would be looked for under a
    // name ending in "junk".
    writeRegistry({DeviceRegistry::stringLine(handheld::kInstallDirValue,
                                              QStringLiteral("\\Apps\\Saporia") + QChar(0) + QStringLiteral("junk"))});
    handheld::PocketDevice link = device();
    EXPECT_EQ(handheld::GetDeviceInstallDir(link, prompter), QStringLiteral("\\Apps\\Saporia"));
}

TEST_F(PocketTransferTest, SuccessWritesTheThreeTablesAndSetsFirstTime)
{
    {
        // The block closes this connection before the transfer works on the same database.
        store::Connection db = store::Connection::open(myRecipes());
        insertRecipe(db, {{QStringLiteral("RecipeID"), 1001},
                          {QStringLiteral("Title"), QStringLiteral("Pea soup")},
                          {QStringLiteral("Category"), QStringLiteral("41")}});
    }
    installOnDevice(QStringLiteral("\\Program Files\\Saporia"));
    // These bytes are no database, so the later open succeeds only if the transfer has replaced
    // the file.
    writeFile(hostDatabase(QStringLiteral("\\Program Files\\Saporia")), "old device database");

    ASSERT_TRUE(transfer());
    EXPECT_EQ(prompter.texts(), QStringList{handheld::text::resyncFinished});
    EXPECT_EQ(prompter.shown.back().title, handheld::text::resyncFinishedTitle);
    EXPECT_EQ(settings.value(core::keys::FirstTime), QStringLiteral("1"));

    store::Connection onDevice =
        store::Connection::open(hostDatabase(QStringLiteral("\\Program Files\\Saporia")));
    // The whole list is compared, so any further table carried over to the device would fail here
    // as well.
    EXPECT_EQ(store::Catalog(onDevice).tables(),
              (QStringList{QStringLiteral("CRecipe"), QStringLiteral("category"), QStringLiteral("style")}));
    EXPECT_EQ(onDevice.scalar(QStringLiteral("SELECT Title FROM CRecipe")).toString(),
              QStringLiteral("Pea soup"));
    EXPECT_EQ(onDevice.scalar(QStringLiteral("SELECT itemid FROM category WHERE item = 'Desserts'")).toInt(),
              7);
}

TEST_F(PocketTransferTest, ConversionErrorIsShownWithItsCode)
{
    // The folder the registry names is missing on the device.
    writeRegistry({DeviceRegistry::stringLine(handheld::kInstallDirValue, QStringLiteral("\\Gone"))});
    EXPECT_FALSE(transfer());
    ASSERT_EQ(prompter.shown.size(), 2u);
    // The code appears as a signed decimal: 0x80070003 does not fit a positive int and becomes
    // -2147024893.
    EXPECT_EQ(prompter.shown[0].text,
              QString::number(int(0x80070003u)) + handheld::text::transferErrorLine +
                  QStringLiteral("\r\n") + handheld::text::transferErrorAdvice);
    EXPECT_TRUE(prompter.shown[0].text.startsWith(QLatin1Char('-')));
    EXPECT_EQ(prompter.shown[0].title, handheld::text::transferErrorTitle);
    EXPECT_EQ(prompter.shown[0].icon, core::Icon::Critical);
    EXPECT_EQ(prompter.shown[1].text, handheld::text::syncSoftwareNote);
    EXPECT_EQ(settings.value(core::keys::FirstTime), QStringLiteral("0"));
}

// The device is fully prepared here, so the removed library is the one reason to stop. The old
// database keeps its bytes, which shows that nothing on the device was overwritten first.
TEST_F(PocketTransferTest, MissingConversionComponentStopsBeforeTheDevice)
{
    installOnDevice(QStringLiteral("\\Saporia"));
    writeFile(hostDatabase(QStringLiteral("\\Saporia")), "kept");
    QFile::remove(core::joinPath(installFolder(), handheld::kConversionLibrary));
    EXPECT_FALSE(transfer());
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Unable to locate or open adofiltr.so")});
    EXPECT_EQ(readFile(hostDatabase(QStringLiteral("\\Saporia"))), QByteArray("kept"));
}

TEST_F(PocketTransferTest, RebuildLookupTableReplacesAnyLetterCase)
{
    {
        // Leaves two starting points for the rebuild: a table whose name differs only in its
        // capital and has a foreign column, and no style table at all.
        store::Connection db = store::Connection::open(myRecipes());
        store::Catalog catalog(db);
        catalog.dropTable(QStringLiteral("category"));
        catalog.createTable({QStringLiteral("Category"),
                             {{QStringLiteral("x"), store::ColumnType::Text, 0, true}}, {}});
        catalog.dropTable(QStringLiteral("style"));
    }
    handheld::RebuildLookupTable(installFolder(), QStringLiteral("category"));
    handheld::RebuildLookupTable(installFolder(), QStringLiteral("style"));
    store::Connection db = store::Connection::open(myRecipes());
    store::Catalog catalog(db);
    EXPECT_TRUE(catalog.hasTable(QStringLiteral("category")));
    // hasTable() tells letter case apart, so this proves that the old table went and was not
    // merely joined by a new one.
    EXPECT_FALSE(catalog.hasTable(QStringLiteral("Category")));
    EXPECT_TRUE(catalog.hasTable(QStringLiteral("style")));
    EXPECT_EQ(catalog.tableDef(QStringLiteral("category")).columns,
              store::lookupTableDef(QStringLiteral("category")).columns);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM category")).toInt(), 0);
}

TEST_F(PocketTransferTest, InstallersRunOnlyWhenPresent)
{
    QStringList ran;
    // Records the program instead of starting it, so the file written below needs no real
    // installer in it.
    const handheld::RunProgram run = [&](const QString& program, const QStringList&) {
        ran << program;
        return 0;
    };
    EXPECT_FALSE(handheld::runInstaller(installFolder(), handheld::kInstallerPocketPC, run));
    writeFile(core::joinPath(installFolder(), handheld::kInstallerWM2003), "installer");
    EXPECT_TRUE(handheld::runInstaller(installFolder(), handheld::kInstallerWM2003, run));
    // Only the second call is in the list: the first returned false without running anything, and
    // no message was shown for it.
    EXPECT_EQ(ran, QStringList{core::joinPath(installFolder(), handheld::kInstallerWM2003)});
    EXPECT_TRUE(prompter.shown.empty());
}

} // namespace
