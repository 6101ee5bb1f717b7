/*
 * Turns any standard exception into the number, kind and text that messages and reports need. The
 * query functions look for a NumberedError behind the reference and otherwise fall back to 0,
 * Unexpected and what(). raiseAt combines their answers to rethrow a failure under a place label.
 */
#include "core/ErrorReport.h"

namespace core {

// what() holds UTF-8 here, the encoding describeFailure reads back.
NumberedError::NumberedError(long number, const QString& description, FailureKind kind)
    : std::runtime_error(QStringLiteral("Error %1: %2").arg(number).arg(description).toStdString()),
      m_number(number), m_description(description), m_kind(kind)
{
}

FatalError::FatalError(QString label, long number, const QString& description, FailureKind kind)
    : NumberedError(number, description, kind), m_label(std::move(label))
{
}

QString FatalError::text() const
{
    return errorReportText(m_label, number(), description());
}

QString errorReportText(const QString& label, long number, const QString& description)
{
    const QString br = QStringLiteral("\r\n");
    return QStringLiteral("An error has occurred in ") + label + QLatin1Char(':') + br + br +
           QStringLiteral("Error ") + QString::number(number) + QStringLiteral(": ") +
           description + br + br + QStringLiteral("Please report this to Saporia Support");
}

QString describeFailure(const std::exception& error)
{
    const auto* numbered = dynamic_cast<const NumberedError*>(&error);
    // An empty description falls through to what(), so number 7 without a description reads "Error
    // 7: ".
    if (numbered && !numbered->description().isEmpty())
        return numbered->description();
    return QString::fromUtf8(error.what());
}

long failureNumber(const std::exception& error)
{
    const auto* numbered = dynamic_cast<const NumberedError*>(&error);
    return numbered ? numbered->number() : 0;
}

FailureKind failureKind(const std::exception& error)
{
    const auto* numbered = dynamic_cast<const NumberedError*>(&error);
    return numbered ? numbered->kind() : FailureKind::Unexpected;
}

std::optional<QString> expectedFailureMessage(const std::exception& error)
{
    if (failureKind(error) == FailureKind::Unexpected)
        return std::nullopt;
    return describeFailure(error);
}

QString failureMessage(const QString& message, const std::exception& error)
{
    const long number = failureNumber(error);
    // Number 70 of kind Unexpected gives "Error 70: " and the description; number 0, or a kind the
    // user can act on, gives the description alone.
    const QString detail = number != 0 && failureKind(error) == FailureKind::Unexpected
                               ? QStringLiteral("Error %1: %2").arg(number).arg(describeFailure(error))
                               : describeFailure(error);
    return message + QStringLiteral("\n\n") + detail;
}

void raiseAt(const QString& label, const std::exception& error)
{
    // The kind is carried over so that HandlerGuard::run can still tell a full disk from a failure
    // that ends the program.
    throw FatalError(label, failureNumber(error), describeFailure(error), failureKind(error));
}

} // namespace core
