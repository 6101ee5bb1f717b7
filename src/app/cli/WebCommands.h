#pragma once

#include "editor/RecipeCompress.h"

#include <QStringList>

class QTextStream;

namespace classify {
class ClassificationLists;
}
namespace store {
class Connection;
}

namespace app {

// The command's output and error streams.
struct CliStreams
{
    QTextStream& out;
    QTextStream& err;
};

// `zestra-cli import web (URL | FILE.html)...`: imports each page's recipe and
// tells per page, in order, what became of it: saved, no recipe found, or not
// imported and why. The picture a page names is attached in the pictures
// database of `installFolder`; a line says when it could not be. 0 when every
// page was saved.
int runImportWeb(const QStringList& sources, store::Connection& database,
                 const editor::SaveContext& context, const QString& installFolder,
                 const CliStreams& streams);

// `zestra-cli read web (URL | FILE.html)... [--json]`: prints what was read of
// each page, before anything is saved.
int runReadWeb(const QStringList& sources, bool json, const units::NotationSettings& notation,
               const classify::ClassificationLists& lists, const CliStreams& streams);

} // namespace app
