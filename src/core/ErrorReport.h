#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

namespace core {

// What the user is told when another program holds the recipe database locked
// for longer than a write waits for it.
inline const QString kDatabaseInUse =
    QStringLiteral("The recipe database is in use by another program; try again.");

// What kind of failure a person can act on: the disk is full, the file cannot
// be changed, the file or its folder is no longer there, the file is damaged
// or not a database at all, another program holds the file locked. Such a
// failure is told with its clear description and the program goes on; every
// other failure is Unexpected and becomes the error report.
enum class FailureKind
{
    Unexpected,
    DiskFull,
    ReadOnly,
    Unreachable,
    Damaged,
    InUse // described by kDatabaseInUse
};

// A failure that carries a number and a description (database failures among
// them), as the error report shows them.
class NumberedError : public std::runtime_error
{
public:
    NumberedError(long number, const QString& description,
                  FailureKind kind = FailureKind::Unexpected);

    long number() const { return m_number; }
    const QString& description() const { return m_description; }
    FailureKind kind() const { return m_kind; }

private:
    long m_number;
    QString m_description;
    FailureKind m_kind;
};

// The one report of an unexpected failure, raised at a place label; whoever
// catches it shows errorReportText() and ends the program.
class FatalError : public NumberedError
{
public:
    FatalError(QString label, long number, const QString& description,
               FailureKind kind = FailureKind::Unexpected);

    const QString& label() const { return m_label; }
    QString text() const;

private:
    QString m_label;
};

// "An error has occurred in <label>:" ... "Please report this to Saporia Support".
QString errorReportText(const QString& label, long number, const QString& description);

// What a failure says, for a message: the description of a numbered failure,
// the text of any other (read as UTF-8, as the standard library and this
// program write it).
QString describeFailure(const std::exception& error);
// The number of a numbered failure, 0 for any other.
long failureNumber(const std::exception& error);
// The kind of a numbered failure, Unexpected for any other.
FailureKind failureKind(const std::exception& error);
// The message for a failure a person can act on (a full disk, a read-only or
// vanished file): its description, which says what happened and what to do.
// Nothing for an unexpected failure, which stays the error report's.
std::optional<QString> expectedFailureMessage(const std::exception& error);
// A failure told to the user: the message, a blank line, then "Error" with the
// number and description (the description alone for a failure without number).
QString failureMessage(const QString& message, const std::exception& error);

[[noreturn]] void raiseAt(const QString& label, const std::exception& error);

// Runs `step`; any failure escaping it becomes a FatalError with `label`.
template <typename Step>
auto atLabel(const QString& label, Step&& step) -> decltype(step())
{
    try {
        return step();
    } catch (const FatalError&) {
        throw;
    } catch (const std::exception& error) {
        raiseAt(label, error);
    }
}

} // namespace core
