#pragma once

#include <QString>

namespace core {

// The running program's version, as the build names it: major, minor and
// revision ("5.1.178").
struct ProgramVersion
{
    int major = 0;
    int minor = 0;
    int revision = 0;

    QString text() const; // "5.1.178"
};

ProgramVersion programVersion();

} // namespace core
