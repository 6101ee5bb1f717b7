/*
 * Holds the wording that the web import shows to the user, as shared constants whose %1 and %2 are
 * places for QString::arg, so a changed text must keep its markers and their meaning.
 */
#pragma once

#include <QString>

namespace exchange::web::messages {

// Menu entry and its prompt.
inline const QString MenuEntry = QStringLiteral("Web Page...");
// Also titles the file chooser and the closing report, so the wording has to suit all three.
inline const QString PromptTitle = QStringLiteral("Import a Recipe from a Web Page");
inline const QString Prompt =
    QStringLiteral("Address of the recipe page (https://...), or a saved .html file:");
// Qt parts the filters at ";;" and takes the patterns from the brackets.
inline const QString FileFilter = QStringLiteral("Web pages (*.html *.htm);;All files (*)");
inline const QString Reading = QStringLiteral("Reading %1 ...");

// Outcomes, one per page.
inline const QString Saved = QStringLiteral("Saved \"%1\" as recipe %2.");
inline const QString NoRecipe = QStringLiteral("No recipe was found on %1. Nothing was saved.");
// The reasons below start in lower case and have no full stop, which fits their place after this
// colon.
inline const QString Failed = QStringLiteral("%1 could not be imported: %2");

// Why a page could not be had.
inline const QString NotSecure =
    QStringLiteral("only https addresses are read (%1)");
inline const QString NotAnAddress = QStringLiteral("%1 is not a web address");
inline const QString TooLarge = QStringLiteral("the page is larger than %1 MB");
inline const QString TimedOut = QStringLiteral("no complete answer within %1 seconds");
inline const QString RedirectRefused =
    QStringLiteral("the page redirects to an address that is not https (%1)");
inline const QString TooManyRedirects = QStringLiteral("the page redirects more than %1 times");
inline const QString ServerAnswered = QStringLiteral("the server answered %1 %2");
inline const QString CannotReadFile = QStringLiteral("the file cannot be read");

} // namespace exchange::web::messages
