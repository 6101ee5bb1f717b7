#pragma once

#include "core/ErrorReport.h"

#include <QString>
#include <optional>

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

// A failure of the engine that a person can act on: what it is and the message
// that says so, naming the file (empty `path`: "the database").
struct EngineFailure
{
    core::FailureKind kind;
    QString description;
};

// The one mapping of the engine's result codes (extended or primary) to the
// failures a person can act on: a full disk, a read-only file, folder or disk,
// a file that vanished while open or cannot be reached, a damaged file or one
// that is no database, a file another program holds locked. Nothing for any other
// code, which stays an unexpected failure with the engine's own text.
std::optional<EngineFailure> describeEngineFailure(int code, const QString& path);

// A failed database operation: a number and a description, as the error report shows them.
class DbError : public core::NumberedError
{
public:
    using core::NumberedError::NumberedError;

    bool isMissingFile() const { return number() == dberr::MissingFile; }
    // Another program held the database locked for longer than the connection
    // waits (see Connection); its description is core::kDatabaseInUse.
    bool isBusy() const { return kind() == core::FailureKind::InUse; }
    // A failure of the file as a whole (full disk, read-only, gone, damaged,
    // held by another program), which no single recipe causes: a batch that
    // goes recipe by recipe stops at it instead of skipping every recipe.
    bool isOfTheWholeFile() const { return kind() != core::FailureKind::Unexpected; }
};

} // namespace store
