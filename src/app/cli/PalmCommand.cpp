// zestra-cli palm ...: the HotSync users, the conduit and the list import files.

#include "cli/CommandTable.h"
#include "cli/HandheldSupport.h"

#include "handheld/HandheldMessages.h"
#include "handheld/OdbcSource.h"
#include "core/ListFile.h"
#include "handheld/PalmSetup.h"

namespace cli {

namespace {

// Lists the HotSync users, sets up or removes the conduit, or writes the category and style import
// files, depending on the first word. One HandheldSession carries the Palm object, the prompter,
// the settings and the install folder through the run, and its installed() check comes before the
// work that uses them. The actions that take a user resolve the typed name through hotSyncUser
// first, so an unknown user ends the command before anything is changed. Wrong usage exits with 2,
// a failed step in the handheld work with 1.
int usage()
{
    err() << helpText(*findCommand(QStringLiteral("palm")));
    return 2;
}

// The HotSync user of that name as the user library spells it; says why not.
std::optional<QString> hotSyncUser(HandheldSession& session, const QString& name)
{
    QList<handheld::HotSyncUserEntry> users;
    // A library that can't be loaded and one without users get the same message; the caller can't
    // tell them apart.
    if (handheld::LoadHotSyncUsers(*session.palm, users) != 0 || users.isEmpty()) {
        session.prompter.inform(handheld::text::noHotSyncUsers);
        return std::nullopt;
    }
    // The match ignores case but the library's own spelling is returned: "KITCHEN" typed for a
    // stored "Kitchen" hands "Kitchen" on to the settings and the import files. If two entries
    // differ only in case, the first one wins.
    for (const handheld::HotSyncUserEntry& user : users)
        if (user.name.compare(name, Qt::CaseInsensitive) == 0)
            return user.name;
    session.prompter.inform(handheld::text::hotSyncUserNotFound);
    return std::nullopt;
}

int runPalm(const Args& args, core::Settings&)
{
    const QStringList& words = args.positional;
    const QString action = words.value(0);
    HandheldSession session;
    // With a second word, "users" skips this branch, goes through the user lookup below and ends
    // in the usage text.
    if (action == QLatin1String("users") && words.size() == 1) {
        if (!session.installed())
            return 1;
        QList<handheld::HotSyncUserEntry> users;
        if (handheld::LoadHotSyncUsers(*session.palm, users) != 0 || users.isEmpty()) {
            session.prompter.inform(handheld::text::noHotSyncUsers);
            return 1;
        }
        for (const handheld::HotSyncUserEntry& user : users)
            out() << user.id << "\t" << user.name << "\n";
        return 0;
    }
    // This check is what makes words[1] below valid; a bare "palm" has zero words and stops here
    // as well.
    if (words.size() != 2)
        return usage();
    if (!session.installed())
        return 1;
    const std::optional<QString> user = hotSyncUser(session, words[1]);
    if (!user)
        return 1;
    if (action == QLatin1String("add-conduit")) {
        // An existing data source of this name counts as a finished setup, so a repeated
        // add-conduit stops before AddConduit.
        if (handheld::odbc::dataSourceExists(handheld::kDataSourceName))
            return refuse(QStringLiteral("The Saporia Conduit is set up already."));
        if (!handheld::AddConduit(*session.palm))
            return 1;
        session.prompter.inform(handheld::text::conduitSetUp);
        // Stored after AddConduit has succeeded, so a failed setup leaves the previously stored
        // user in place.
        session.settings.setValue(core::keys::HotSyncUser, *user);
        return 0;
    }
    if (action == QLatin1String("remove-conduit")) {
        const bool removed = handheld::RemoveConduit(*session.palm);
        session.prompter.inform(removed ? handheld::text::conduitRemoved
                                        : handheld::text::conduitNotRemoved);
        return removed ? 0 : 1;
    }
    if (action == QLatin1String("cdi")) {
        if (session.kind != core::HandheldKind::Palm)
            return refuse(QStringLiteral("The handheld of this installation is not a Palm (PDA setting 1)."));
        for (const QString& list : {QStringLiteral("category"), QStringLiteral("style")}) {
            const qsizetype count = core::readListFile(
                core::joinPath(session.installFolder, list + QStringLiteral(".txt"))).size();
            // CreateCDI gets one more than the number of list entries: 12 entries in category.txt
            // pass 13, while the line printed below still reports 12. A failure at style comes
            // after the category step is done and reported.
            if (!handheld::CreateCDI(*session.palm, list, int(count) + 1, *user))
                return 1;
            out() << list << ".cdi: " << count << " records\n";
        }
        return 0;
    }
    return usage();
}

const Registration registered{{
    .name = QStringLiteral("palm"),
    .summary = QStringLiteral("HotSync users, the Saporia conduit and the list import files"),
    .forms = {QStringLiteral("users"), QStringLiteral("add-conduit USER"),
              QStringLiteral("remove-conduit USER"), QStringLiteral("cdi USER")},
    .positionals = {{QStringLiteral("ACTION"), QStringLiteral("users, add-conduit, remove-conduit or cdi"),
                     {QStringLiteral("users"), QStringLiteral("add-conduit"),
                      QStringLiteral("remove-conduit"), QStringLiteral("cdi")}},
                    {QStringLiteral("USER"), QStringLiteral("a HotSync user"), {}}},
    .run = runPalm,
}};

} // namespace
} // namespace cli
