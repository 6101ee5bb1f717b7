// handheld-launcher: opens the handheld recipe program's file, saporia.vb, in
// the folder the device registry names, through the desktop's opener, so that
// the file's registered interpreter runs it. No window, no messages.
// Exit code: 1 when the file was opened, 0 when nothing was started or the
// opener failed.

#include "handheld/DeviceRegistry.h"
#include "handheld/PocketDevice.h"

#include <QCoreApplication>
#include <QProcess>

namespace {

// The registry read buffer: 255 bytes of UTF-16 text with its terminating NUL.
constexpr int kBufferBytes = 255;

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const handheld::PocketDevice device = handheld::PocketDevice::fromSettings();
    const std::optional<handheld::RegistryValue> value =
        device.queryValue(handheld::kProgramKey, handheld::kInstallDirValue);
    // The value's type is not checked, but a value without text cannot be read.
    if (!value || !value->text || (value->text->size() + 1) * 2 > kBufferBytes)
        return 0;
    const QString devicePath = *value->text + QStringLiteral("\\saporia.vb");
    const int opened = QProcess::execute(QStringLiteral("xdg-open"), {device.hostPath(devicePath)});
    return opened == 0 ? 1 : 0;
}
