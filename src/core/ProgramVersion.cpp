/*
 * Packs the version numbers fixed at compile time into a value with dotted text.
 */
#include "core/ProgramVersion.h"

namespace core {

QString ProgramVersion::text() const
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision);
}

ProgramVersion programVersion()
{
    return {ZESTRA_VERSION_MAJOR, ZESTRA_VERSION_MINOR, ZESTRA_VERSION_PATCH};
}

} // namespace core
