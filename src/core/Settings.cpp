#include "core/Settings.h"

#include "core/HandheldKind.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QThread>

namespace core {

namespace {

// The settings file is written whole (a temporary file renamed over it) under a
// lock file that names the writing process; a lock whose process is gone is
// taken over at once. A program killed between creating the lock file and
// writing its name into it leaves it empty, and every later write would wait
// 30 seconds for it to age. A live writer fills its lock file at once, so one
// still empty after a moment is such a leftover, and is removed.
void removeAbandonedLock(const QString& settingsFile)
{
    constexpr qint64 kFillingMs = 200;
    const QString lock = settingsFile + QStringLiteral(".lock");
    for (int look = 0; look < 2; ++look) {
        const QFileInfo info(lock);
        if (!info.exists() || info.size() != 0)
            return;
        const qint64 age = info.lastModified().msecsTo(QDateTime::currentDateTime());
        if (age >= kFillingMs || age < 0) {
            QFile::remove(lock);
            return;
        }
        QThread::msleep(static_cast<unsigned long>(kFillingMs - age));
    }
}

const char kSection[] = "Settings/";

struct Default
{
    const QString& key;
    const char* value;
};

const Default kDefaults[] = {
    {keys::PDA, "2"},          {keys::FirstTime, "0"},     {keys::LastValue, "0"},
    {keys::Units, "1"},        {keys::Servings, "0"},      {keys::NutriTrace, "0"},
    {keys::HTMLMail, "1"},     {keys::IngredCap, "1"},     {keys::MainLeft, "5265"},
    {keys::MainTop, "2760"},   {keys::MainWidth, "8625"},  {keys::MainHeight, "8000"},
    {keys::HotSyncUser, "Invalid"}, {keys::RecipePassword, "quince"},
    {keys::NutritionPassword, "b4sils"}, {keys::WebSite, "https://www.saporia.example/"},
    {keys::UpdateBase, "https://www.saporia.example/dist/UpgradePatch/R50"},
};

} // namespace

HandheldKind handheldKindFromSetting(const QString& value)
{
    // An unset PDA setting arrives as "2" from kDefaults and so gives PocketPC. Palm results from
    // other text, including an empty value.
    const QString v = value.trimmed();
    if (v == QLatin1String("2"))
        return HandheldKind::PocketPC;
    if (v == QLatin1String("3"))
        return HandheldKind::Standalone;
    return HandheldKind::Palm;
}

QString joinPath(const QString& folder, const QString& name)
{
    // Separators at the joint are stripped from both sides and one is put back: "C:/App/" and
    // "/units.txt" give "C:/App/units.txt". An empty folder gives a path starting with a slash.
    QString f = folder;
    while (f.endsWith(QLatin1Char('/')) || f.endsWith(QLatin1Char('\\')))
        f.chop(1);
    qsizetype start = 0;
    while (start < name.size() && (name[start] == QLatin1Char('/') || name[start] == QLatin1Char('\\')))
        ++start;
    return f + QLatin1Char('/') + name.mid(start);
}

Settings::Settings()
    : m_store(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                          kSettingsName, kSettingsName))
{
    removeAbandonedLock(m_store->fileName());
}

namespace {

// The settings file and its folder are the user's only: the file holds the
// sealed mail password and the database passwords a user may have set.
void restrictToOwner(const QSettings& store)
{
    const QFileInfo file(store.fileName());
    if (file.exists())
        QFile::setPermissions(file.filePath(), QFile::ReadOwner | QFile::WriteOwner);
    if (file.dir().exists())
        QFile::setPermissions(file.absolutePath(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

Settings::~Settings()
{
    sync();
}

QString builtInDefault(const QString& key)
{
    for (const Default& d : kDefaults) {
        if (d.key == key)
            return QString::fromLatin1(d.value);
    }
    return {};
}

QString Settings::defaultValue(const QString& key) const
{
    // installPath() calls value() and so comes back here for keys::Install. That second call takes
    // the table lookup below, which ends the recursion.
    if (key == keys::DefaultDatabase)
        return installPath(QStringLiteral("Recipes.mdb"));
    return builtInDefault(key);
}

QString Settings::value(const QString& key) const
{
    return value(key, defaultValue(key));
}

QString Settings::value(const QString& key, const QString& fallback) const
{
    // The fallback applies to a missing key; a value stored as empty text comes back empty.
    return m_store->value(QLatin1String(kSection) + key, fallback).toString();
}

int Settings::intValue(const QString& key) const
{
    // Takes the leading sign and digits and ignores the rest: "12abc" gives 12. Empty text, a sign
    // alone or a number too large for int gives 0.
    const QString text = value(key).trimmed();
    qsizetype end = 0;
    if (end < text.size() && (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')))
        ++end;
    while (end < text.size() && text[end].isDigit())
        ++end;
    return text.left(end).toInt();
}

void Settings::setValue(const QString& key, const QString& value)
{
    m_store->setValue(QLatin1String(kSection) + key, value);
}

bool Settings::contains(const QString& key) const
{
    return m_store->contains(QLatin1String(kSection) + key);
}

void Settings::sync()
{
    removeAbandonedLock(m_store->fileName());
    m_store->sync();
    restrictToOwner(*m_store);
}

QString Settings::installPath(const QString& name) const
{
    return joinPath(value(keys::Install), name);
}

} // namespace core
