#pragma once

#include "editor/RecipeCompress.h"

#include <QStringList>

namespace classify {
class ClassificationLists;
}
namespace store {
class Connection;
}

namespace app {

// `zestra-cli import web (URL | FILE.html)...`: imports each page's recipe and
// tells per page what became of it. 0 when every page was saved.
int runImportWeb(const QStringList& sources, store::Connection& database,
                 const editor::SaveContext& context);

// `zestra-cli read web (URL | FILE.html)... [--json]`: prints what was read of
// each page, before anything is saved.
int runReadWeb(const QStringList& sources, bool json, const units::NotationSettings& notation,
               const classify::ClassificationLists& lists);

} // namespace app
