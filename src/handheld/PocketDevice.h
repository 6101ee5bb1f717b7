#pragma once

#include "handheld/DeviceRegistry.h"

#include <QString>

#include <optional>

namespace handheld {

// Settings of this implementation that stand for the handheld software's own
// registry entries.
namespace keys {
// The folder on this computer that stands for the Pocket PC's storage.
inline const QString PocketPCDevice = QStringLiteral("PocketPCDevice");
// The Palm desktop folder (users file, conduit registrations, install queues).
inline const QString PalmDesktop = QStringLiteral("PalmDesktop");
} // namespace keys

// The link to a Pocket PC: a folder on this computer standing for the device's
// storage, with the device registry in its file registry.reg. The device is
// connected while the folder exists. Device paths ("\Program Files\Saporia")
// name files under the folder. Results follow the device link's convention:
// 0 is success.
class PocketDevice
{
public:
    explicit PocketDevice(QString folder) : m_folder(std::move(folder)) {}

    // The device the settings name; no folder when none is set.
    static PocketDevice fromSettings();

    // Starts the link; 0 when the device is connected.
    int initialize();
    // Ends the link; 0: nothing is kept open between uses.
    int uninitialize();

    // The value of a key under the local-machine root; nullopt when the device
    // is not connected or the key is not there. A key without that value gives
    // a value of type 0.
    std::optional<RegistryValue> queryValue(const QString& key, const QString& name) const;

    // Deletes a file of the device; a missing file is no error. 0 on success.
    int deleteFile(const QString& devicePath) const;

    // The file on this computer a device path names.
    QString hostPath(const QString& devicePath) const;
    bool connected() const;
    const QString& folder() const { return m_folder; }

private:
    QString m_folder;
    bool m_started = false;
};

} // namespace handheld
