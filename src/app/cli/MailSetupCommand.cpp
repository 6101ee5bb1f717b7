// zestra-cli mail-setup: the mail settings the mail set-up window writes.

#include "cli/CommandTable.h"
#include "core/Settings.h"
#include "output/MailSettings.h"

#include <QFile>

#include <cstdio>

namespace cli {
namespace {

// Checks the mail server options, fills a MailSettings from them and saves it. The checks come
// first, so wrong usage returns 2 with nothing written. The HTML preference is a separate setting,
// stored after the mail settings and only if they were saved.
int runMailSetup(const Args& words, core::Settings& settings)
{
    // Starts as true because the default port involves no parsing; toInt sets it to false for text
    // such as "abc".
    bool ok = true;
    const int port = words.has(QStringLiteral("port"))
                         ? words.option(QStringLiteral("port")).toInt(&ok)
                         : output::kDefaultSmtpPort;
    const bool html = words.has(QStringLiteral("html"));
    const bool plain = words.has(QStringLiteral("plain"));
    // Server and sender are required, and the port must lie between 1 and 65535: "70000" parses
    // well but is turned away by the range test. The user name and password may be left out.
    if (words.option(QStringLiteral("server")).isEmpty() ||
        words.option(QStringLiteral("from")).isEmpty() || !ok || port < 1 || port > 65535 ||
        (html && plain)) {
        err() << "usage: mail-setup --server HOST --port N [--user NAME --password-stdin] "
                 "--from ADDR [--html|--plain]\n";
        return 2;
    }
    // The settings are built anew instead of being loaded and altered, so leaving out --user
    // passes an empty user name to the save.
    output::MailSettings mail;
    mail.server = words.option(QStringLiteral("server"));
    mail.port = port;
    mail.mailFrom = words.option(QStringLiteral("from"));
    mail.username = words.option(QStringLiteral("user"));
    if (words.has(QStringLiteral("password-stdin"))) {
        QFile input;
        // readLine keeps the line ending, so both its characters are removed: "abc\r\n" becomes
        // "abc". If standard input cannot be opened, the password stays empty and the command
        // carries on.
        if (input.open(stdin, QIODevice::ReadOnly))
            mail.password = QString::fromUtf8(input.readLine())
                                .remove(QLatin1Char('\n'))
                                .remove(QLatin1Char('\r'));
    }
    // A value here is the text of a failure; an empty optional means that the settings were saved.
    if (const auto failure = output::saveMailSettings(settings, mail)) {
        err() << *failure << "\n";
        return 1;
    }
    // With neither switch given, the stored preference is left as it is.
    if (html || plain)
        settings.setValue(core::keys::HTMLMail, html ? QStringLiteral("1") : QStringLiteral("0"));
    out() << "mail settings saved" << (mail.password.isEmpty() ? "" : " (password sealed)") << "\n";
    return 0;
}

// There is no dbOption() here, as runMailSetup works on the settings alone.
const Registration registered{{
    .name = QStringLiteral("mail-setup"),
    .summary = QStringLiteral("Saves the mail server settings; the password is sealed"),
    .forms = {QStringLiteral("--server HOST --port N [--user NAME --password-stdin] --from ADDR "
                             "[--html|--plain]")},
    .options = {{QStringLiteral("server"), QStringLiteral("HOST"),
                 QStringLiteral("the SMTP server")},
                {QStringLiteral("port"), QStringLiteral("N"),
                 QStringLiteral("its port (default 25)")},
                {QStringLiteral("user"), QStringLiteral("NAME"),
                 QStringLiteral("the user name to log in with")},
                {QStringLiteral("password-stdin"), {},
                 QStringLiteral("reads the password from the first line of standard input")},
                {QStringLiteral("from"), QStringLiteral("ADDR"),
                 QStringLiteral("the sender's address")},
                {QStringLiteral("html"), {}, QStringLiteral("sends recipes as HTML")},
                {QStringLiteral("plain"), {}, QStringLiteral("sends recipes as plain text")}},
    .run = runMailSetup,
}};

} // namespace
} // namespace cli
