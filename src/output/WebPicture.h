#pragma once

#include "exchange/WebFetch.h"
#include "output/PictureStore.h"

#include <QString>
#include <optional>

namespace output {

// Downloads the picture a web page names (with the page download's limits:
// HTTPS, timeout, size, redirects) and attaches it under `key`. A picture a
// saved page names as a file next to it is attached from there. The result
// says why nothing was attached: the address cannot be read, the download
// failed, or the bytes are no picture the program can show.
AttachResult attachWebPicture(PictureRecords& records, const QString& key,
                              const QString& address,
                              const exchange::web::FetchOptions& options = {});

// The picture of a recipe just imported from a web page, attached in the
// pictures database of the install folder under the recipe's key. Nothing
// when there is no picture to attach or it was attached; otherwise the line to
// show the user (the picture's address stays in the recipe's source line).
// Recipes of MyRecipes have no pictures: nothing is done for them.
std::optional<QString> attachImportedPicture(const QString& installFolder,
                                             const QString& databasePath, qint64 recipeId,
                                             const QString& address,
                                             const exchange::web::FetchOptions& options = {});

// The same on a pictures database already open.
std::optional<QString> attachImportedPicture(store::Connection& pictures,
                                             const QString& databasePath, qint64 recipeId,
                                             const QString& address,
                                             const exchange::web::FetchOptions& options = {});

} // namespace output
