#pragma once

#include "core/ErrorReport.h"

#include <QString>

namespace store {

// Numbers of the failures callers tell apart. Other failures carry the engine's
// own result code.
namespace dberr {
// The engine's general failure, given for a database file that does not exist.
inline constexpr long MissingFile = -2147467259;
// A database password that does not open the file.
inline constexpr long WrongPassword = -2147217843;
// A file that exists but is not a database this engine can read.
inline constexpr long NotADatabase = 26;
// A record set operation with no current row (before the first or after the last).
inline constexpr long NoCurrentRow = 3021;
// A field name or position the record set does not have.
inline constexpr long NoSuchField = 3265;
} // namespace dberr

// A failed database operation: a number and a description, as the error report shows them.
class DbError : public core::NumberedError
{
public:
    using core::NumberedError::NumberedError;

    bool isMissingFile() const { return number() == dberr::MissingFile; }
    // Another program held the database locked for longer than the connection
    // waits (see Connection); its description is core::kDatabaseInUse.
    bool isBusy() const { return isInUse(); }
};

} // namespace store
