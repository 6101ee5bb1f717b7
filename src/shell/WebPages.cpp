/*
 * Builds the web site's page addresses by joining fixed relative paths to the configured site,
 * adding the handheld kind as a query for the forum pages.
 */
#include "shell/WebPages.h"

#include <QUrlQuery>

namespace shell {

namespace {

// Resolving replaces whatever follows the last slash of the base. A site ending in "/shop" would
// lose that part and give "/support.htm"; with the slash added it gives "/shop/support.htm".
QUrl page(const QString& site, const QString& path)
{
    QString base = site;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return QUrl(base).resolved(QUrl(path));
}

// A page of the site with the query key FormType telling the handheld kind.
QUrl formPage(const QString& site, const QString& path, core::HandheldKind kind)
{
    QUrl url = page(site, path);
    // Kinds other than these two fall through to 1; PocketPC, for example, yields "FormType=2".
    const int formType = kind == core::HandheldKind::Standalone ? 3
                         : kind == core::HandheldKind::PocketPC ? 2
                                                                : 1;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("FormType"), QString::number(formType));
    url.setQuery(query);
    return url;
}

} // namespace

QUrl supportPage(const QString& site)
{
    return page(site, QStringLiteral("support.htm"));
}

QUrl suggestionsPage(const QString& site)
{
    return page(site, QStringLiteral("suggest.htm"));
}

QUrl registrationPage(const QString& site, core::HandheldKind kind)
{
    return formPage(site, QStringLiteral("forum/registration_rules_2803.asp"), kind);
}

QUrl downloadPage(const QString& site, core::HandheldKind kind)
{
    return formPage(site, QStringLiteral("forum/login_user_2803.asp"), kind);
}

} // namespace shell
