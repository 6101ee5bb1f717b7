#pragma once

#include <QString>

namespace bench {

// Fills a new standard-layout recipe database at `path` with `count` generated
// recipes: varied titles, 10 to 15 ingredient lines and a paragraph of
// directions each. The same seed gives the same recipes.
void generateRecipeDatabase(const QString& path, const QString& password, int count,
                            unsigned seed = 1);

// The password of the generated databases.
inline const QString kBenchPassword = QStringLiteral("quince");

// Generates `count` recipes into Recipes.mdb in `folder` with kBenchPassword and
// prints how long that took; gives the file's path.
QString generateReportedDatabase(const QString& folder, int count);

} // namespace bench
