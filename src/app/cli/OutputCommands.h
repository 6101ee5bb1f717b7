#pragma once

#include <QStringList>

#include <functional>
#include <memory>

class QCoreApplication;

namespace cli {

// The application object zestra-cli needs: commands that lay out pages get a
// GUI application (offscreen when there is no display), the others a core one.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv);

// The pictures, printing and mail commands: picture, print, mail-setup, mail.
// Nothing for another command.
using OutputCommand = std::function<int(const QStringList& words)>;
OutputCommand outputCommand(const QString& command);

// Their lines of the usage text.
extern const char* const kOutputUsage;

} // namespace cli
