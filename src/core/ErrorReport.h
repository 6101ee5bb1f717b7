#pragma once

#include <QString>

#include <stdexcept>

namespace core {

// What the user is told when another program holds the recipe database locked
// for longer than a write waits for it.
inline const QString kDatabaseInUse =
    QStringLiteral("The recipe database is in use by another program; try again.");

// A failure that carries a number and a description (database failures among
// them), as the error report shows them.
class NumberedError : public std::runtime_error
{
public:
    enum class Kind
    {
        Fault,
        // The database is locked by another program: an expected outcome, told
        // to the user (kDatabaseInUse), after which the program goes on.
        InUse,
    };

    NumberedError(long number, const QString& description, Kind kind = Kind::Fault);

    long number() const { return m_number; }
    const QString& description() const { return m_description; }
    Kind kind() const { return m_kind; }
    bool isInUse() const { return m_kind == Kind::InUse; }

private:
    long m_number;
    QString m_description;
    Kind m_kind;
};

// The one report of an unexpected failure, raised at a place label; whoever
// catches it shows errorReportText() and ends the program.
class FatalError : public NumberedError
{
public:
    FatalError(QString label, long number, const QString& description, Kind kind = Kind::Fault);

    const QString& label() const { return m_label; }
    // The error report; for a database in use by another program, kDatabaseInUse.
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
// True for a failure that is a database locked by another program (NumberedError::Kind::InUse).
bool isInUse(const std::exception& error);
// A failure told to the user: the message, a blank line, then "Error" with the
// number and description (the description alone for a failure without number,
// kDatabaseInUse alone for a database in use by another program).
QString failureMessage(const QString& message, const std::exception& error);

// Throws the FatalError of `error` at `label`; it keeps the failure's kind.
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
