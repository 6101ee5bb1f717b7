/*
 * Checks three small parts of the shell that need no window: running a program to its end,
 * building web addresses from the site setting, and the table that describes the main menu.
 */
#include "shell/MenuTable.h"
#include "shell/RunAndWait.h"
#include "shell/WebPages.h"

#include <gtest/gtest.h>

using namespace shell;

TEST(RunAndWait, ExitCodesAndAProgramThatCannotStart)
{
    EXPECT_EQ(RunAndWait(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")}), 3);
    EXPECT_EQ(RunAndWait(QStringLiteral("/bin/true")), 0);
    // -1 stands apart from real results, since a POSIX exit status lies between 0 and 255.
    EXPECT_EQ(RunAndWait(QStringLiteral("/no/such/program")), -1);
}

TEST(WebPages, AddressesFromTheSiteSetting)
{
    // The site has no slash at its end; the page functions put one in.
    const QString site = QStringLiteral("https://example.org/saporia");
    EXPECT_EQ(supportPage(site).toString(), QStringLiteral("https://example.org/saporia/support.htm"));
    EXPECT_EQ(suggestionsPage(site).toString(), QStringLiteral("https://example.org/saporia/suggest.htm"));
    const std::pair<core::HandheldKind, const char*> forms[] = {
        {core::HandheldKind::Standalone, "3"},
        {core::HandheldKind::PocketPC, "2"},
        {core::HandheldKind::Palm, "1"}};
    for (const auto& [kind, type] : forms)
        EXPECT_EQ(registrationPage(site, kind).toString(),
                  QStringLiteral("https://example.org/saporia/forum/registration_rules_2803.asp?FormType=") +
                      QString::fromLatin1(type));
}

TEST(MenuTable, SeparatorsAndNamedEntries)
{
    const auto& menus = mainMenus();
    // An ASSERT, because menus[0] is read next and must exist.
    ASSERT_EQ(menus.size(), 7u);
    QStringList file;
    // Separators are written as "-", so the joined text checks their places as well as the order
    // of the names.
    for (const MenuItem& item : menus[0].children)
        file << (item.isSeparator() ? QStringLiteral("-") : item.name);
    EXPECT_EQ(file.join(QLatin1Char(' ')),
              QStringLiteral("mnuNewdatabase - mnuopen mnuMYRecipes mnuDefRec - mnunew - mnuUpdate "
                             "mnureg mnunewversion - mnuFileExit"));
}
