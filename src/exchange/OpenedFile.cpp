#include "exchange/OpenedFile.h"

#include <QFile>
#include <QFileInfo>

namespace exchange {

namespace {

// Recipe files often start with blank lines, a title or a form feed before the
// first header: the first few KB are looked at.
constexpr qint64 kHeadBytes = 4096;

// A header line as the Meal-Master reader takes it: "MMMMM" or "-----" and the
// program's name ("MMMMM----- Recipe via Meal-Master (tm) v8.05",
// "------------- Recipe Extracted from Meal-Master (tm) Database ----").
bool hasMealMasterHeader(const QByteArray& head)
{
    for (const QByteArray& line : head.split('\n')) {
        const QByteArray text = line.trimmed();
        if ((text.startsWith("MMMMM") || text.startsWith("-----")) && text.contains("Meal-Master"))
            return true;
    }
    return false;
}

} // namespace

OpenedFileKind openedFileKind(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return OpenedFileKind::Unknown;
    const QString suffix = QFileInfo(path).suffix().toLower();
    // A saved page may quote any header in its text.
    if (suffix == u"html" || suffix == u"htm")
        return OpenedFileKind::WebPage;
    const QByteArray head = file.read(kHeadBytes);
    if (head.startsWith(QByteArrayLiteral("SQLite format 3")))
        return OpenedFileKind::RecipeDatabase;
    if (hasMealMasterHeader(head))
        return OpenedFileKind::MealMaster;
    if (head.contains("Exported from") && head.contains("MasterCook"))
        return OpenedFileKind::MasterCook;

    if (suffix == u"mmf" || suffix == u"mm")
        return OpenedFileKind::MealMaster;
    if (suffix == u"mxp")
        return OpenedFileKind::MasterCook;
    if (suffix == u"mdb")
        return OpenedFileKind::RecipeDatabase;
    return OpenedFileKind::Unknown;
}

} // namespace exchange
