/*
 * Checks how the options travel: readOptions turns stored settings into form values, checkOptions
 * refuses a bad servings text, displayFrom turns the values into numbers, and applyOptions puts
 * those into both the settings and the program state. The About tests cover the texts for two
 * handheld kinds and the search for a system information tool in given folders.
 */
#include "core/AppState.h"
#include "core/Settings.h"
#include "shell/About.h"
#include "shell/Options.h"
#include "support/IsolatedSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace shell;

TEST(Options, ReadFromTheSettings)
{
    // Must stand before core::Settings, so that the isolation is in place when the settings are
    // opened and ends after they are gone.
    IsolatedSettings isolated;
    core::Settings settings;
    // Nothing has been stored yet, so these are the defaults. The servings text is "4" even though
    // asPerRecipe is on.
    const OptionsValues fresh = readOptions(settings);
    EXPECT_FALSE(fresh.metric);
    EXPECT_TRUE(fresh.asPerRecipe);
    EXPECT_EQ(fresh.servingsText, QStringLiteral("4"));
    EXPECT_FALSE(fresh.nutriTrace);
    EXPECT_TRUE(fresh.htmlMail);
    EXPECT_TRUE(fresh.ingredCap);
    EXPECT_EQ(fresh.kind, core::HandheldKind::PocketPC);
    EXPECT_EQ(fresh.pcNumber, 0);

    using namespace core::keys;
    // Only the first entry spells out std::pair; the list takes its element type from it. A stored
    // number of servings, here 6, also turns asPerRecipe off.
    for (const auto& [key, value] : {std::pair{Units, "2"}, {Servings, "6"}, {NutriTrace, "1"},
                                     {HTMLMail, "0"}, {IngredCap, "7"}, {PDA, "3"}, {LastValue, "2"}})
        settings.setValue(key, QString::fromLatin1(value));
    const OptionsValues set = readOptions(settings);
    EXPECT_TRUE(set.metric);
    EXPECT_FALSE(set.asPerRecipe);
    EXPECT_EQ(set.servingsText, QStringLiteral("6"));
    EXPECT_TRUE(set.nutriTrace);
    EXPECT_FALSE(set.htmlMail);
    EXPECT_TRUE(set.ingredCap); // any value but 0 is on
    EXPECT_EQ(set.kind, core::HandheldKind::Standalone);
    EXPECT_EQ(set.pcNumber, 2);
}

TEST(Options, ServingsMustBeAWholeNumberUnlessAsPerRecipe)
{
    OptionsValues values;
    values.asPerRecipe = false;
    // Spaces around the number are accepted, and the range runs from 1 to 999: 0 and 1000 are
    // refused below.
    for (const char* good : {"1", "4", " 12 ", "999"}) {
        values.servingsText = QString::fromLatin1(good);
        EXPECT_FALSE(checkOptions(values).has_value()) << good;
    }
    for (const char* bad : {"", "0", "2.5", "4 servings", "-3", "1000", "abc", "½"}) {
        // "½" lies outside ASCII, so this list is decoded as UTF-8 while the one above can use
        // Latin-1.
        values.servingsText = QString::fromUtf8(bad);
        const auto refusal = checkOptions(values);
        ASSERT_TRUE(refusal.has_value()) << bad;
        EXPECT_TRUE(refusal->contains(QStringLiteral("whole number")));
    }
    // With asPerRecipe on, the text is not checked at all: "2.5" passes, and servings becomes 0,
    // the number that stands for "as per recipe".
    values.asPerRecipe = true;
    values.servingsText = QStringLiteral("2.5");
    EXPECT_FALSE(checkOptions(values).has_value());
    EXPECT_EQ(displayFrom(values).servings, 0);
}

TEST(Options, ApplyWritesTheFiveSettingsInOrderAndTheProgramStateAtOnce)
{
    IsolatedSettings isolated;
    core::Settings settings;
    core::AppState state;
    OptionsValues values;
    values.metric = true;
    values.asPerRecipe = false;
    // The leading space must be gone from what is written: " 8" becomes the number 8 and the
    // setting "8".
    values.servingsText = QStringLiteral(" 8");
    values.nutriTrace = true;
    values.htmlMail = false;
    values.ingredCap = false;
    const core::DisplaySettings display = displayFrom(values);

    using namespace core::keys;
    // Comparing vectors checks the order as well as the values. Metric is written as "2", the
    // switches as "1" or "0".
    const std::vector<std::pair<QString, QString>> expected = {
        {Units, QStringLiteral("2")},      {Servings, QStringLiteral("8")},
        {NutriTrace, QStringLiteral("1")}, {HTMLMail, QStringLiteral("0")},
        {IngredCap, QStringLiteral("0")}};
    EXPECT_EQ(optionWrites(display), expected);

    applyOptions(settings, state, display);
    EXPECT_EQ(state.display.units, 2);
    EXPECT_EQ(state.display.servings, 8);
    EXPECT_EQ(state.display.nutriTrace, 1);
    EXPECT_EQ(state.display.htmlMail, 0);
    EXPECT_EQ(state.display.ingredCap, 0);
    // A second Settings object shows that the values were really stored and are not just held by
    // the first one.
    const core::Settings reread;
    for (const auto& [key, value] : expected)
        EXPECT_EQ(reread.value(key), value) << key.toStdString();
    EXPECT_EQ(core::loadDisplaySettings(reread).servings, 8);

    storePcNumber(settings, state, 3);
    EXPECT_EQ(state.pcNumber, 3);
    EXPECT_EQ(core::Settings().value(LastValue), QStringLiteral("3"));
}

TEST(About, TextsForEachHandheldKind)
{
    const AboutText pocket = aboutText(core::HandheldKind::PocketPC, 21);
    EXPECT_EQ(pocket.title, QStringLiteral("Saporia Zestra v5"));
    EXPECT_EQ(pocket.version, QStringLiteral("Version 5.1.178"));
    EXPECT_TRUE(pocket.showDescription);
    EXPECT_TRUE(pocket.description.startsWith(QStringLiteral("Saporia Companion supports both")));
    EXPECT_EQ(pocket.recipeCount, QStringLiteral("There are 21 recipes in the database."));
    EXPECT_FALSE(pocket.disclaimer.isEmpty());
    // The standalone kind has its own title and hides the description. The count keeps its plural
    // wording for 0 as well.
    const AboutText alone = aboutText(core::HandheldKind::Standalone, 0);
    EXPECT_EQ(alone.title, QStringLiteral("Saporia for Windows v5"));
    EXPECT_FALSE(alone.showDescription);
    EXPECT_EQ(alone.recipeCount, QStringLiteral("There are 0 recipes in the database."));
}

TEST(About, TheSystemInformationToolIsLookedForByName)
{
    QTemporaryDir empty;
    EXPECT_FALSE(findSystemInfoTool({empty.path()}).has_value());

    QTemporaryDir tools;
    for (const char* name : {"kinfocenter", "gnome-control-center"}) {
        QFile program(tools.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\n");
        program.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    // Both tools are in the folder, and kinfocenter comes first. Once it is removed,
    // gnome-control-center is found instead, which needs the argument "info-overview" to open the
    // right page.
    const auto found = findSystemInfoTool({tools.path()});
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->program, tools.filePath(QStringLiteral("kinfocenter")));
    EXPECT_TRUE(found->arguments.isEmpty());
    QFile::remove(tools.filePath(QStringLiteral("kinfocenter")));
    const auto gnome = findSystemInfoTool({tools.path()});
    ASSERT_TRUE(gnome.has_value());
    EXPECT_EQ(gnome->arguments, QStringList{QStringLiteral("info-overview")});
}
