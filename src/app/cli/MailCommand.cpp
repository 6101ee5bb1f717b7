// zestra-cli mail: sends recipes by mail as the mail window does.

#include "browser/Messages.h"
#include "cli/CommandTable.h"
#include "editor/RecipeView.h"
#include "output/MailBody.h"
#include "output/MailSender.h"
#include "output/MailSettings.h"
#include "store/Connection.h"

namespace cli {
namespace {

// Builds one mail from the recipes named on the command line and sends it through the saved mail
// settings. The settings and recipient are checked before the database is opened, and each recipe
// is loaded and added to the body before the connection is made, so an unknown number means that
// nothing is sent. Progress and errors go to the error stream, leaving standard output for the
// final confirmation. The exit code is 2 for wrong usage, 1 for a refusal or failure and 0 once
// the mail is sent.
int runMail(const Args& words, core::Settings& settings)
{
    const bool html = words.has(QStringLiteral("html"));
    const bool plain = words.has(QStringLiteral("plain"));
    if (words.positional.isEmpty() || (html && plain)) {
        err() << "usage: mail ID... --to ADDR [--subject TEXT] [--message TEXT] [--html|--plain] "
                 "[--db PATH]\n";
        return 2;
    }
    const auto state = loadState(settings);
    QString failure;
    const output::MailSettings mail = output::loadMailSettings(settings, &failure);
    // A failure while loading the settings is reported but does not end the command; sendRefusal
    // decides whether what was loaded is enough to send with.
    if (!failure.isEmpty())
        err() << failure << "\n";
    const QString sendTo = words.option(QStringLiteral("to"));
    if (const auto refusal = output::sendRefusal(mail, sendTo)) {
        err() << *refusal << "\n";
        return 1;
    }
    // A switch on the command line overrides the display setting: --plain gives plain text even
    // when htmlMail is 1, and without a switch only the value 1 selects HTML.
    const bool asHtml = html ? true : plain ? false : state->app.display.htmlMail == 1;
    store::Connection database = openDatabase(words, settings);
    output::MailBodyBuilder builder;
    // The flag is 1 from two recipes upwards and has to be set before the first add() call.
    builder.setBatchFlag(words.positional.size() > 1 ? 1 : 0);
    for (const QString& word : words.positional) {
        const auto id = recipeNumber(word);
        // A word that is not a number and a number without a recipe both leave this empty, so they
        // share the message below.
        const auto recipe = id ? loadRecipe(database, *id, *state) : std::nullopt;
        if (!recipe) {
            err() << browser::text::kRecipeNotFound << ": " << word << "\n";
            return 1;
        }
        builder.add(*recipe, asHtml);
    }
    const output::MailMessage message{sendTo, words.option(QStringLiteral("subject")),
                                      words.option(QStringLiteral("message")), builder.body(),
                                      asHtml};
    err() << output::mailtext::Connecting << "\n";
    // Each line is flushed at once, so progress shows while sendMail is still running.
    const output::SendResult result = output::sendMail(mail, message, [](const QString& line) {
        err() << line << "\n";
        err().flush();
    });
    if (!result.sent) {
        err() << "Error " << result.error << ": " << result.description << "\n";
        return 1;
    }
    out() << output::mailtext::Sent << "\n";
    return 0;
}

// The first entry of each option is the word runMail asks for with has() or option(), so both
// places must change together.
const Registration registered{{
    .name = QStringLiteral("mail"),
    .summary = QStringLiteral("Sends recipes by mail through the saved mail settings"),
    .forms = {QStringLiteral("ID... --to ADDR [--subject TEXT] [--message TEXT] [--html|--plain] "
                             "[--db PATH]")},
    .options = {dbOption(),
                {QStringLiteral("to"), QStringLiteral("ADDR"), QStringLiteral("the recipient")},
                {QStringLiteral("subject"), QStringLiteral("TEXT"), QStringLiteral("the subject")},
                {QStringLiteral("message"), QStringLiteral("TEXT"),
                 QStringLiteral("a message before the recipes")},
                {QStringLiteral("html"), {}, QStringLiteral("sends the recipes as HTML")},
                {QStringLiteral("plain"), {}, QStringLiteral("sends the recipes as plain text")}},
    .positionals = {{QStringLiteral("ID"), QStringLiteral("the numbers of the recipes"), {}}},
    .run = runMail,
}};

} // namespace
} // namespace cli
