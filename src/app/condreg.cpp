// condreg: registers a conduit with the HotSync Manager of the Palm desktop.
//   condreg FOLDER -AppName NAME -CreatorID ID -Directory DIR
// Exit code 0 when the conduit was registered.

#include "handheld/PalmDesktop.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList words = QCoreApplication::arguments().mid(1);
    handheld::palm::ConduitEntry entry;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        const QString value = words.value(i + 1);
        if (word.compare(QLatin1String("-AppName"), Qt::CaseInsensitive) == 0)
            entry.appName = value, ++i;
        else if (word.compare(QLatin1String("-CreatorID"), Qt::CaseInsensitive) == 0)
            entry.creatorId = value, ++i;
        else if (word.compare(QLatin1String("-Directory"), Qt::CaseInsensitive) == 0)
            entry.directory = value, ++i;
        else if (entry.folder.isEmpty())
            entry.folder = word;
    }
    if (entry.creatorId.isEmpty() || entry.appName.isEmpty()) {
        std::fputs("usage: condreg FOLDER -AppName NAME -CreatorID ID -Directory DIR\n", stderr);
        return 2;
    }
    if (!handheld::palm::registerConduit(handheld::palm::desktopFolder(), entry)) {
        std::fputs("condreg: the Palm desktop folder is not set or cannot be written\n", stderr);
        return 1;
    }
    return 0;
}
