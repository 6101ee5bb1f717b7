/*
 * Builds the fixed trees behind the menu bar and the grid's pop-up menu, and answers questions
 * about their entries by name. Each tree is built from nested item, sep and menu calls at its
 * first request and then kept for the rest of the program, so the pointers handed out by
 * findCommand stay valid. Two further tables, keyed by the same names, say which commands work and
 * which entries a handheld kind shows. Nothing here ties the tables together except the spelling,
 * so a renamed entry has to be changed in each list that names it.
 */
#include "shell/MenuTable.h"

#include <QStringList>

#include <algorithm>

namespace shell {

namespace {

// Makes a plain command: the empty child list is what keeps isSubMenu() false. Captions are read
// as UTF-8 and may hold accented letters, while names and shortcuts are read as Latin-1.
MenuItem item(const char* name, const char* caption, const char* shortcut = "")
{
    return MenuItem{QString::fromLatin1(name), QString::fromUtf8(caption), {},
                    QString::fromLatin1(shortcut)};
}

// The caption "-" alone makes the entry a separator. A name is needed only where menuEntryVisible
// has to hide the line; the unnamed ones share an empty name.
MenuItem sep(const char* name = "")
{
    return item(name, "-");
}

// The children must not be empty, because isSubMenu() looks at nothing else: a menu without
// children would pass for a command, and findIn would return it by its name.
MenuItem menu(const char* name, const char* caption, std::vector<MenuItem> children)
{
    return MenuItem{QString::fromLatin1(name), QString::fromUtf8(caption), std::move(children), {}};
}

// The order here is the order on screen. sep21 and sep31 carry names because the groups below them
// disappear for Standalone: of that stretch only the unnamed separator and mnuExportMC then
// remain, with no line left over for a hidden group.
std::vector<MenuItem> buildMenus()
{
    return {
        menu("mnuFile", "&File",
             {item("mnuNewdatabase", "&Create New Recipe Database"), sep(),
              item("mnuopen", "&Open a Recipe Database", "Ctrl+O"), item("mnuMYRecipes", "Open &MyRecipes"),
              item("mnuDefRec", "&Set Default Recipe Database"), sep(),
              item("mnunew", "&Add New Recipe", "Ctrl+N"), sep(),
              item("mnuUpdate", "&Check for New Saporia Version"),
              item("mnureg", "Register for Free Support (On-Line)"),
              item("mnunewversion", "Suggestions for New Versions (On-Line)"), sep(),
              item("mnuFileExit", "E&xit", "Ctrl+Q")}),
        menu("mnuDownload", "&Download",
             {item("mnuresync", "&Resync PC to Pocket PC"),
              item("mnuswpalm", "&Download Software to Palm"),
              item("mnuInstall_PPC", "&Re-Install Saporia to Pocket PC"),
              item("mnuInstall_PPC2003", "Re-Install Saporia to &Windows Mobile 2003")}),
        menu("mnuSetup", "&Setup",
             {item("mnucat", "Edit &Categories"), item("mnustyle", "Edit &Styles"),
              item("mnuSHingred", "Edit &Shopping List Database"), sep(),
              item("mnuToolsOptions", "&Options...")}),
        menu("mnuSelect", "Se&lect",
             {item("mnuselectall", "Select &All Displayed Recipes"),
              item("mnuselectdall", "&De-Select All Recipes in Database"),
              item("mnudownloadrnd", "Select Random Recipes")}),
        menu("mnuProcess", "&Process Recipes",
             {item("mnudeleteselected", "&Delete Selected Recipes"),
              item("mnuprintselected", "&Print Selected Recipes", "Ctrl+P"),
              item("mnumailselected", "&Email Selected Recipes"),
              item("mnusetcat", "Set Category for Selected Recipes"),
              item("mnusetstyle", "Set Style for Selected Recipes"), sep(),
              item("mnumoveselected", "&Move Selected Recipes to new Database"),
              item("mnucopyselected", "&Copy Selected Recipes to new Database"), sep("sep21"),
              item("mnumoveMY", "Move Selected Recipes to MyRecipes for Transfer to PDA"),
              item("mnucopyMY", "Copy Selected Recipes to MyRecipes for Transfer to PDA"), sep(),
              item("mnuExportMC", "Export Selected Recipes to MasterCook"), sep("sep31"),
              item("mnuIgnore", "&Ignore Duplicates on Copy/Move")}),
        menu("mnuTools", "&Tools",
             {item("mnuDSNDEL", "&Remove Saporia Conduit"),
              item("mnuCreateDSN", "&Add Saporia Conduit"),
              item("mnuConversion", "&Conversion Tables"), sep(),
              item("mnuHotUser", "&Change HotSync User"),
              menu("mnuMetricUS", "Convert Recipe &Database",
                   {item("mnuMetric", "&Metric Units"), item("mnuUS", "&US or Imperial units")}),
              menu("mnuImport", "&Import Recipes",
                   {item("mnuImportMM", "Meal-Master (mmf) Files"),
                    item("mnuImportMC", "MasterCook (mxp) Files"),
                    item("mnuImportWeb", "Web Page...")}),
              sep()}),
        menu("mnuHelp", "&Help",
             {item("mnuHelpContents", "&Display Help"), sep(),
              item("mnusupport", "View Saporia Support on the Web"),
              item("mnuHelpAbout", "&About ")}),
    };
}

// A flat list without sub-menus or separators. Its names share one lookup with those of the menu
// bar, so they must differ from them: findCommand would return the menu bar's entry for a name
// used in both.
std::vector<MenuItem> buildGridMenu()
{
    return {item("popview", "&View this recipe"),       item("popdelete", "&Delete this recipe"),
            item("popprint", "&Print this recipe"),     item("popmail", "&Email this recipe"),
            item("popMove", "&Move to another Database"), item("popcopy", "&Copy to another Database")};
}

// Searches depth first and returns the first command of that name. For "mnuMetric" it goes down
// through mnuTools and mnuMetricUS; for "mnuTools" itself it gives nullptr, since a sub-menu's own
// name is not compared.
const MenuItem* findIn(const std::vector<MenuItem>& items, const QString& name)
{
    for (const MenuItem& entry : items) {
        // A sub-menu without a match does not end the search; the loop goes on with the entry
        // after it.
        if (entry.isSubMenu()) {
            if (const MenuItem* found = findIn(entry.children, name))
                return found;
        } else if (!entry.isSeparator() && entry.name == name) {
            // The result points into the caller's vector and lives only as long as that does, so
            // findIn must be given the static tables and not a temporary copy.
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

const std::vector<MenuItem>& mainMenus()
{
    // Built once, at the first call; later calls return the same vector, which keeps earlier
    // pointers into it good.
    static const std::vector<MenuItem> menus = buildMenus();
    return menus;
}

const std::vector<MenuItem>& gridMenu()
{
    static const std::vector<MenuItem> menu = buildGridMenu();
    return menu;
}

const MenuItem* findCommand(const QString& name)
{
    // The menu bar is searched first and the pop-up menu only when that finds nothing.
    if (const MenuItem* found = findIn(mainMenus(), name))
        return found;
    return findIn(gridMenu(), name);
}

// Entries absent from this list, such as mnunew or popview, count as not working. The names must
// match the menu tables letter for letter, capitals included: "popMove" but "popcopy".
const std::vector<QString>& workingEntries()
{
    static const std::vector<QString> entries = {
        QStringLiteral("mnuFileExit"),       QStringLiteral("mnuHelpContents"),
        QStringLiteral("mnuNewdatabase"),    QStringLiteral("mnuopen"),
        QStringLiteral("mnuMYRecipes"),      QStringLiteral("mnuDefRec"),
        QStringLiteral("mnusupport"),        QStringLiteral("mnureg"),
        QStringLiteral("mnunewversion"),     QStringLiteral("mnuselectall"),
        QStringLiteral("mnuselectdall"),     QStringLiteral("mnudownloadrnd"),
        QStringLiteral("mnudeleteselected"), QStringLiteral("mnusetcat"),
        QStringLiteral("mnusetstyle"),       QStringLiteral("popdelete"),
        QStringLiteral("mnucopyselected"),   QStringLiteral("mnumoveselected"),
        QStringLiteral("mnucopyMY"),         QStringLiteral("mnumoveMY"),
        QStringLiteral("mnuIgnore"),         QStringLiteral("popcopy"),
        QStringLiteral("popMove"),           QStringLiteral("mnuImportMM"),
        QStringLiteral("mnuImportMC"),       QStringLiteral("mnuExportMC"),
        QStringLiteral("mnuMetric"),         QStringLiteral("mnuUS"),
        QStringLiteral("mnuImportWeb"),      QStringLiteral("mnuToolsOptions"),
        QStringLiteral("mnuHelpAbout"),      QStringLiteral("mnuConversion"),
        QStringLiteral("mnuUpdate"),
    };
    return entries;
}

bool menuEntryWorks(const QString& name)
{
    // A plain linear search, which is enough for a list this short. An unknown name gives false,
    // the same answer as a command that is known but not working.
    const std::vector<QString>& entries = workingEntries();
    return std::find(entries.begin(), entries.end(), name) != entries.end();
}

// Looks the name up in three lists that have no name in common, so the order of the tests does not
// affect the result. For Palm, mnuresync is false while mnuswpalm and mnuMYRecipes are true; for
// Standalone all three are false.
bool menuEntryVisible(const QString& name, core::HandheldKind kind)
{
    using core::HandheldKind;
    // Shown for Pocket PC only.
    static const QStringList pocketOnly = {QStringLiteral("mnuresync"),
                                           QStringLiteral("mnuInstall_PPC"),
                                           QStringLiteral("mnuInstall_PPC2003")};
    // mnuMetricUS is a whole sub-menu. The answer covers just the name asked for: with Pocket PC
    // it is false, yet its child mnuMetric is true and goes out of sight only with its parent.
    static const QStringList palmOnly = {QStringLiteral("mnuswpalm"),   QStringLiteral("mnuSHingred"),
                                         QStringLiteral("mnuMetricUS"), QStringLiteral("mnuDSNDEL"),
                                         QStringLiteral("mnuCreateDSN"), QStringLiteral("mnuHotUser")};
    // Shown for Palm and Pocket PC alike. mnuDownload must be here as well as its entries in the
    // lists above, or Standalone would keep an empty menu.
    static const QStringList handheldOnly = {
        QStringLiteral("mnuDownload"), QStringLiteral("mnumoveMY"),   QStringLiteral("mnucopyMY"),
        QStringLiteral("mnuMYRecipes"), QStringLiteral("mnuIgnore"), QStringLiteral("sep21"),
        QStringLiteral("sep31")};
    if (pocketOnly.contains(name))
        return kind == HandheldKind::PocketPC;
    if (palmOnly.contains(name))
        return kind == HandheldKind::Palm;
    if (handheldOnly.contains(name))
        return kind != HandheldKind::Standalone;
    // A misspelt name ends here too and counts as visible.
    return true;
}

} // namespace shell
