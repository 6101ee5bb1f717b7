#include "core/ErrorReport.h"

namespace core {

NumberedError::NumberedError(long number, const QString& description)
    : std::runtime_error(QStringLiteral("Error %1: %2").arg(number).arg(description).toStdString()),
      m_number(number), m_description(description)
{
}

FatalError::FatalError(QString label, long number, const QString& description)
    : NumberedError(number, description), m_label(std::move(label))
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

void raiseAt(const QString& label, const std::exception& error)
{
    if (const auto* numbered = dynamic_cast<const NumberedError*>(&error))
        throw FatalError(label, numbered->number(), numbered->description());
    throw FatalError(label, 0, QString::fromLocal8Bit(error.what()));
}

} // namespace core
