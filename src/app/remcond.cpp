// remcond: removes a conduit's registration from the HotSync Manager.
//   remcond -CreatorID ID [-Silent]
// Exit code 0 when it was removed, 1 when it was not registered.

#include "handheld/PalmDesktop.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList words = QCoreApplication::arguments().mid(1);
    QString creatorId;
    bool silent = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words[i].compare(QLatin1String("-CreatorID"), Qt::CaseInsensitive) == 0)
            creatorId = words.value(++i);
        else if (words[i].compare(QLatin1String("-Silent"), Qt::CaseInsensitive) == 0)
            silent = true;
    }
    if (creatorId.isEmpty()) {
        std::fputs("usage: remcond -CreatorID ID [-Silent]\n", stderr);
        return 2;
    }
    if (!handheld::palm::removeConduit(handheld::palm::desktopFolder(), creatorId)) {
        if (!silent)
            std::fputs("remcond: no such conduit is registered\n", stderr);
        return 1;
    }
    return 0;
}
