#pragma once

#include <QString>

#include <stdexcept>

namespace core {

// The one report of an unexpected failure, raised at a place label; whoever
// catches it shows errorReportText() and ends the program.
class FatalError : public std::runtime_error
{
public:
    FatalError(QString label, long number, QString description);

    const QString& label() const { return m_label; }
    long number() const { return m_number; }
    const QString& description() const { return m_description; }

private:
    QString m_label;
    long m_number;
    QString m_description;
};

// "An error has occurred in <label>:" ... "Please report this to Saporia Support".
QString errorReportText(const QString& label, long number, const QString& description);

// Runs `step`; a store::DbError escaping it becomes a FatalError with `label`.
template <typename Step>
auto atLabel(const QString& label, Step&& step) -> decltype(step());

[[noreturn]] void raiseAt(const QString& label, const std::exception& error);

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
