#include "core/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// ZESTRA_INSTALLED_DATA and ZESTRA_INSTALLED_LIBS are the installed folders
// relative to the installed programs' folder; ZESTRA_BUILD_DATA and
// ZESTRA_BUILD_TREE are the source data folder and the build folder, for a
// program run where it was built.

namespace core {

namespace {

QString programFolder()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

// The first of `folders` that holds `marker`.
QString firstHolding(std::initializer_list<QString> folders, const QString& marker)
{
    for (const QString& folder : folders)
        if (!folder.isEmpty() && QFileInfo::exists(QDir(folder).filePath(marker)))
            return QDir::cleanPath(QDir(folder).absolutePath());
    return {};
}

// The build tree's places count for the programs built there only, not for
// test programs, which set up the files they need themselves.
QString inBuildTree(const char* path)
{
    const QString tree = QStringLiteral(ZESTRA_BUILD_TREE "/src/");
    return programFolder().startsWith(tree) ? QString::fromUtf8(path) : QString();
}

QString besideProgram(const char* relative)
{
    const QString folder = programFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + QLatin1String(relative);
}

} // namespace

QString programDataFolder()
{
    return firstHolding({besideProgram(ZESTRA_INSTALLED_DATA), inBuildTree(ZESTRA_BUILD_DATA)},
                        QStringLiteral("category.txt"));
}

QString programComponentsFolder()
{
    return firstHolding({besideProgram(ZESTRA_INSTALLED_LIBS), programFolder(),
                         inBuildTree(ZESTRA_BUILD_TREE "/src/app")},
                        QStringLiteral("adofiltr.so"));
}

QString nutritionBuilderProgram()
{
    const QString name = QStringLiteral("kalorix-builddb");
    const QString found =
        firstHolding({programFolder(), inBuildTree(ZESTRA_BUILD_TREE "/src/nutrition")}, name);
    return found.isEmpty() ? QString() : found + QLatin1Char('/') + name;
}

QString manualFile(const QString& installFolder)
{
    const QString name = QStringLiteral("companion.html");
    QString found = firstHolding({programDataFolder()}, name);
    if (found.isEmpty())
        found = installFolder;
    return QDir(found).filePath(name);
}

} // namespace core
