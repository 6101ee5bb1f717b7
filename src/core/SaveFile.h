#pragma once

#include <QString>

class QSaveFile;

namespace core {

// Puts a QSaveFile's new contents in place of the old file, or leaves the old
// file as it was and removes the temporary one. Unlike QSaveFile::commit alone,
// a write that failed while the last buffered bytes went out (a full disk) is a
// failure too, so a cut-off file never replaces a whole one. `reason` (when
// given) receives what went wrong.
bool commitSaveFile(QSaveFile& file, QString* reason = nullptr);

} // namespace core
