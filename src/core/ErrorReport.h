#pragma once

#include <QString>

#include <stdexcept>

namespace core {

// A failure that carries a number and a description (database failures among
// them), as the error report shows them.
class NumberedError : public std::runtime_error
{
public:
    NumberedError(long number, const QString& description);

    long number() const { return m_number; }
    const QString& description() const { return m_description; }

private:
    long m_number;
    QString m_description;
};

// The one report of an unexpected failure, raised at a place label; whoever
// catches it shows errorReportText() and ends the program.
class FatalError : public NumberedError
{
public:
    FatalError(QString label, long number, const QString& description);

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
