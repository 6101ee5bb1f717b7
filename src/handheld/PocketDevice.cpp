/*
 * Carries out device operations on a host folder; queries and deletions test the folder afresh
 * each time, so they do not depend on an earlier initialize().
 */
#include "handheld/PocketDevice.h"

#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace handheld {

PocketDevice PocketDevice::fromSettings()
{
    return PocketDevice(core::Settings().value(keys::PocketPCDevice));
}

bool PocketDevice::connected() const
{
    return !m_folder.isEmpty() && QFileInfo(m_folder).isDir();
}

int PocketDevice::initialize()
{
    m_started = connected();
    return m_started ? 0 : 1;
}

int PocketDevice::uninitialize()
{
    m_started = false;
    return 0;
}

std::optional<RegistryValue> PocketDevice::queryValue(const QString& key, const QString& name) const
{
    DeviceRegistry registry;
    if (!connected() || !registry.load(DeviceRegistry::filePath(m_folder)) || !registry.hasKey(key))
        return std::nullopt;
    // A key without the named value gives a default RegistryValue, so callers can tell it from
    // nullopt, which means no device, registry or key.
    return registry.value(key, name).value_or(RegistryValue{});
}

QString PocketDevice::hostPath(const QString& devicePath) const
{
    QString relative = devicePath;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return core::joinPath(m_folder, relative);
}

int PocketDevice::deleteFile(const QString& devicePath) const
{
    if (!connected())
        return 1;
    const QString path = hostPath(devicePath);
    // The conditional applies to the whole "missing or removed" test, so an absent file also gives
    // 0.
    return !QFileInfo::exists(path) || QFile::remove(path) ? 0 : 1;
}

} // namespace handheld
