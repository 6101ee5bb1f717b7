/*
 * Formats what() as "Error 26: text", keeping number and description separately for callers.
 */
#include "store/DbError.h"

namespace store {

DbError::DbError(long number, const QString& description)
    : std::runtime_error(QStringLiteral("Error %1: %2").arg(number).arg(description).toStdString()),
      m_number(number), m_description(description)
{
}

} // namespace store
