// Feeds arbitrary bytes to the version-4 decompression and the ingredient
// record decoder, and reads them as a companion data file whose two texts go
// the same way. The first byte picks the word-list sizes, so that codes both
// inside and outside the lists are reached.

#include "core/ErrorReport.h"
#include "legacy/CompanionFile.h"
#include "legacy/Compression.h"
#include "legacy/IngredientRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

legacy::Dictionaries wordLists(quint8 sizes)
{
    legacy::Dictionaries d;
    const int words = sizes & 0x0F;
    const int phrases = (sizes >> 4) & 0x07;
    for (int i = 0; i < words; ++i)
        d.words << QByteArray("word") + QByteArray::number(i);
    for (int i = 0; i < phrases; ++i)
        d.prep << QByteArray("phrase") + QByteArray::number(i);
    d.units = {"c ", "tb", "g ", "pt", "oz", "ml"};
    d.unitsSetting = (sizes & 0x80) ? 2 : 1;
    return d;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const legacy::Dictionaries d = wordLists(data[0]);
    const QByteArray input(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    legacy::Compression compression(d);
    int reports = 0;
    const legacy::FailureReport report = [&reports](const QString&, long, const QString&) {
        ++reports;
    };
    const auto expand = [&](const QByteArray& ingredients, const QByteArray& directions) {
        legacy::ExpandText(compression, directions, 0, report);
        legacy::ExpandText(compression, ingredients, 1, report);
        try {
            legacy::buildIngredientText(ingredients, compression, QLatin1Char('.'), report);
        } catch (const core::NumberedError&) {
            // A damaged record is refused, never read past.
        }
    };
    expand(input, input);

    static const QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Recipes.dat"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(input);
    }
    legacy::CompanionFile dataFile;
    if (!dataFile.open(path))
        return 0;
    try {
        const legacy::RecordTexts texts = dataFile.readTexts(1);
        expand(texts.ingredients, texts.directions);
    } catch (const core::NumberedError&) {
        // A value past the end or of another type is refused.
    }
    return 0;
}
