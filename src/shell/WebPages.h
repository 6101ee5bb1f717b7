#pragma once

#include "core/HandheldKind.h"

#include <QUrl>

namespace shell {

// Pages of the product web site; the site's address is a setting.
QUrl supportPage(const QString& site);
QUrl suggestionsPage(const QString& site);
QUrl registrationPage(const QString& site, core::HandheldKind kind);
// The page the update check sends the user to for a newer version.
QUrl downloadPage(const QString& site, core::HandheldKind kind);

} // namespace shell
