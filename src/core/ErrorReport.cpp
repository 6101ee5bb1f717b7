#include "core/ErrorReport.h"

#include "store/DbError.h"

namespace core {

FatalError::FatalError(QString label, long number, QString description)
    : std::runtime_error(errorReportText(label, number, description).toStdString()),
      m_label(std::move(label)), m_number(number), m_description(std::move(description))
{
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
    if (const auto* db = dynamic_cast<const store::DbError*>(&error))
        throw FatalError(label, db->number(), db->description());
    throw FatalError(label, 0, QString::fromLocal8Bit(error.what()));
}

} // namespace core
