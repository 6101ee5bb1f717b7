#pragma once

#include <QString>

namespace bench {

// Fills a new standard-layout recipe database at `path` with `count` generated
// recipes: varied titles, 10 to 15 ingredient lines and a paragraph of
// directions each. The same seed gives the same recipes.
void generateRecipeDatabase(const QString& path, const QString& password, int count,
                            unsigned seed = 1);

} // namespace bench
