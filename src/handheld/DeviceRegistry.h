#pragma once

#include <QString>

#include <optional>

namespace handheld {

// Value types of the device registry, numbered as the device numbers them.
enum RegistryType : int
{
    RegString = 1,
    RegBinary = 3,
    RegNumber = 4
};

// One value of the device registry. A value whose text cannot be read (a string
// that is not closed) keeps its type and has no text.
struct RegistryValue
{
    int type = 0;
    std::optional<QString> text;
    quint32 number = 0;
};

// The key of the handheld program on the device, under the local-machine root.
inline const QString kProgramKey = QStringLiteral("SOFTWARE\\Apps\\Quillmoor Ltd Saporia V5");
inline const QString kInstallDirValue = QStringLiteral("InstallDir");

// The device's registry as a text file in the registry-export layout:
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Apps\Quillmoor Ltd Saporia V5]
//   "InstallDir"="\\Program Files\\Saporia"
//   "Version"=dword:00000005
// Key names compare without regard to letter case, as the device compares them.
class DeviceRegistry
{
public:
    // The registry file of a device folder.
    static QString filePath(const QString& deviceFolder);

    // Reads the file; false when there is none or it cannot be read.
    bool load(const QString& path);
    void parse(const QString& text);

    bool hasKey(const QString& key) const; // under HKEY_LOCAL_MACHINE
    std::optional<RegistryValue> value(const QString& key, const QString& name) const;

    // A key's line and a string value's line as the file writes them.
    static QString keyLine(const QString& key);
    static QString stringLine(const QString& name, const QString& text);

private:
    QString m_text;
};

} // namespace handheld
