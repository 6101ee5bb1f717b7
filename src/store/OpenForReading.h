#pragma once

#include "store/Connection.h"

#include <QString>
#include <optional>

namespace store {

// Opens an existing database only to read it (a file to convert or copy from,
// a version-4 file): the engine opens it read-only, so nothing converts its
// collations or gives its recipe table title keys, and the file stays byte for
// byte as it was. Statements that write fail. A file of the earlier build reads
// as it is (the program's collation is there for it); a recipe table without
// keys is listed by the program's collation (store/TitleKeys.h). A file that
// a program killed while writing left with its journal is first put back to its
// last commit (which only a connection that may write can do), as any opening
// would. Failures as Connection::open.
Connection openForReading(const QString& path, const std::optional<QString>& password = {});

} // namespace store
