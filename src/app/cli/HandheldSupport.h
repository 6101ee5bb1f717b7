#pragma once

#include "cli/CliSupport.h"
#include "core/HandheldKind.h"
#include "core/Settings.h"
#include "handheld/PalmSetup.h"

#include <memory>

namespace cli {

// What the handheld commands share: the settings, the install folder, the
// handheld kind and the console prompter, with the Palm context over them.
struct HandheldSession
{
    core::Settings settings;
    ConsolePrompter console;
    core::Prompter& prompter = console;
    QString installFolder;
    core::HandheldKind kind = core::HandheldKind::Standalone;
    std::unique_ptr<handheld::PalmContext> palm;

    HandheldSession();
    // False (after saying so) when the program has not been installed.
    bool installed();
};

// Prints a refusal that no window message covers and answers exit code 1.
int refuse(const QString& text);

} // namespace cli
