// The bytes as the list files of the install folder (category.txt, style.txt,
// units.txt), read as the program reads them at start-up, and every entry
// through the translations between names, item numbers and stored codes.

#include "classify/ClassificationLists.h"
#include "support/FuzzInput.h"
#include "units/UnitCode.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QTemporaryDir folder;
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    const QDir dir(folder.path());
    for (const QString& name : {QStringLiteral("category.txt"), QStringLiteral("style.txt"),
                               QStringLiteral("units.txt")})
        write(dir.filePath(name), bytes);

    units::loadUnitList(dir.filePath(QStringLiteral("units.txt")));
    classify::ClassificationLists lists;
    lists.load(folder.path());
    for (const auto kind : {classify::ListKind::Category, classify::ListKind::Style}) {
        const core::EntryList& entries = lists.mainWindowList(kind);
        lists.recipeFormList(kind);
        for (const core::ListEntry& entry : entries) {
            const QString code = lists.ConvertCat(entry.name, kind);
            classify::ExpandCode(code, entries);
            classify::ExpandCode(entry.name, entries);
            classify::itemNumberOf(entry.name);
            classify::codeFor(entry.itemNumber);
        }
    }
    // The same text as a list held in memory, from the other decodings.
    core::parseListText(fuzzing::textOf(data, size));
    return 0;
}
