/*
 * Replaces a file in two steps, flush then commit, each reporting its own failure.
 */
#include "core/SaveFile.h"

#include <QSaveFile>

namespace core {

bool commitSaveFile(QSaveFile& file, QString* reason)
{
    if (!file.flush()) {
        if (reason)
            *reason = file.errorString();
        // Without this the commit below could still replace the old file.
        file.cancelWriting();
        file.commit(); // removes the temporary file
        return false;
    }
    if (file.commit())
        return true;
    if (reason)
        *reason = file.errorString();
    return false;
}

} // namespace core
